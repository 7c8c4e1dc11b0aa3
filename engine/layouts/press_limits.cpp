#include "engine/layouts/press_limits.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"

namespace engine {
namespace {

constexpr float kSmallestSheet = kPointTolerance;
constexpr double kChordRounding = 0.95;

Point2D rotateAbout(Point2D p, Point2D centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = static_cast<double>(p.x) - centre.x, dy = static_cast<double>(p.y) - centre.y;
  return {static_cast<float>(centre.x + c * dx - s * dy), static_cast<float>(centre.y + s * dx + c * dy)};
}

LineItem* chord(const LineItem& arc, Point2D a, Point2D b) {
  LineItem* line = makeLine(a, b);
  line->typeCode = arc.typeCode;
  line->number = arc.number;
  line->pointage = arc.pointage;
  line->subtype = arc.subtype;
  return line;
}

}  // namespace

bool readPressSheetLimits(EngineContext* layout, PressLimits* limits) {
  if (!layout || !limits) return false;
  static constexpr const char* kMembers[] = {"MAXW", "MAXH", "TOP", "LEFT", "BOTTOM", "RIGHT"};
  float die[6] = {}, print[6] = {};
  for (int i = 0; i < 6; ++i)
    if (getPrefixedNumber(layout, "DPRS.", kMembers[i], die[i]) != 1) return false;
  for (int i = 0; i < 6; ++i) (void)getPrefixedNumber(layout, "PPRS.", kMembers[i], print[i]);
  const float s = layout->unitFactor;
  limits->maxWidth = std::min(die[0], print[0]) * s;
  limits->maxHeight = std::min(die[1], print[1]) * s;
  limits->top = std::max(die[2], print[2]) * s;
  limits->left = std::max(die[3], print[3]) * s;
  limits->bottom = std::max(die[4], print[4]) * s;
  limits->right = std::max(die[5], print[5]) * s;
  return limits->maxWidth > kSmallestSheet && limits->maxHeight > kSmallestSheet;
}

void flattenArcs(float tolerance, Item** list) {
  if (!list) return;
  Item* result = nullptr;
  for (Item* item = *list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    LineItem* arc = item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
    const SegmentGeom* s = arc ? &arc->geometry : nullptr;
    if (!s || s->radius <= 0.0f) {
      appendItem(&result, item);
      item = next;
      continue;
    }
    int n = 1;
    if (tolerance < s->radius) {
      const double step = 2.0 * std::acos(1.0 - static_cast<double>(tolerance) / s->radius);
      n = static_cast<int>(std::trunc(std::fabs(static_cast<double>(s->sweep)) / step + kChordRounding));
    }
    if (n <= 1) {
      appendItem(&result, chord(*arc, s->start, s->end));
    } else {
      Point2D from = s->start;
      for (int i = 1; i <= n; ++i) {
        const Point2D to =
            i == n ? s->end : rotateAbout(s->start, s->centre, static_cast<double>(s->sweep) * i / n);
        appendItem(&result, chord(*arc, from, to));
        from = to;
      }
    }
    freeItem(&item);
    item = next;
  }
  *list = result;
}

void appendLine(float x1, float y1, float x2, float y2, Item** list) {
  if (!list) return;
  LineItem* line = makeLineXY(x1, y1, x2, y2);
  line->typeCode = 1;
  line->pointage = 2;
  appendItem(list, line);
}

}  // namespace engine
