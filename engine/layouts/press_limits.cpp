/*
 * Works out the sheet size and margins that suit two presses at once, and prepares outlines as
 * item lists. The list functions take the caller's list by address and replace or extend it in
 * place, so old item pointers may be dead afterwards. Arcs give way to chords that carry their
 * attributes, and separate bleed loops are merged through temporary section trees with an inset of
 * the design outline. Those trees are freed before the new list is handed back.
 */
#include "engine/layouts/press_limits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/section_chains.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"

namespace engine {
namespace {

constexpr float kSmallestSheet = kPointTolerance;
// Added before truncation, this rounds up unless the excess is tiny: 3.2 gives 4, but 3.04 gives
// 3.
constexpr double kChordRounding = 0.95;
constexpr float kFirstInset = 12.5f;
constexpr float kInsetStep = 2.0f;
constexpr float kJoinGap = 0.01f;
constexpr int16_t kInsideClass = 1;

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

// The limits are filled in even when the final size check fails, but stay untouched when a die
// press member is missing. With maximum widths of 1000 and 700 the result is 700; with top margins
// of 10 and 15 it is 15, each times the unit factor.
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
    // The item is cut from the old chain before it is appended, which is why next was saved first.
    item->next = nullptr;
    LineItem* arc = item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
    const SegmentGeom* s = arc ? &arc->geometry : nullptr;
    if (!s || s->radius <= 0.0f) {
      appendItem(&result, item);
      item = next;
      continue;
    }
    int n = 1;
    // The guard keeps the acos argument between 0 and 1. The tolerance must be above 0, since the
    // step is a divisor. Tolerance 0.1, radius 10 and a quarter circle give a step of about 0.283,
    // so 5.55 + 0.95 truncates to 6 chords.
    if (tolerance < s->radius) {
      const double step = 2.0 * std::acos(1.0 - static_cast<double>(tolerance) / s->radius);
      n = static_cast<int>(std::trunc(std::fabs(static_cast<double>(s->sweep)) / step + kChordRounding));
    }
    if (n <= 1) {
      appendItem(&result, chord(*arc, s->start, s->end));
    } else {
      Point2D from = s->start;
      for (int i = 1; i <= n; ++i) {
        // Each point is turned from the arc's start, so rounding does not add up, and the last
        // chord takes the stored end so that it meets the next item exactly.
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

void makeBleedRegion(EngineContext* workspace, const Item* designOutline, Item** loops) {
  if (!loops || !*loops) return;
  if (pointsCoincide(itemListStart(*loops), itemListEnd(*loops))) {
    if (itemListSignedArea(*loops) < 0.0) reverseItemList(loops);
    return;
  }
  const int16_t lineType = (*loops)->typeCode;
  // The chains are built from a copy, so the early return for fewer than two chains leaves the
  // caller's list as it was.
  Chain* chains = collectSectionChains(workspace, copyItemList(*loops), kChainAnyNeighbour, 0.0f, kPointTolerance);
  if (!chains || !chains->next) {
    freeChainList(chains);
    return;
  }
  ItemTreeNode* bleed = newNamedSectionNode("BLEED");
  std::vector<Point2D> inside;
  int16_t number = 0;
  for (Chain* chain = chains; chain; chain = chain->next) {
    Item* items = chain->items;
    // The items are detached because they are freed here, ahead of freeChainList.
    chain->items = nullptr;
    if (!items) continue;
    if (itemListSignedArea(items) < 0.0) reverseItemList(&items);
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, &items, 0, &tree);
    freeItemList(&items);
    if (!tree) continue;
    Point2D p;
    interiorPointOfSection(tree, &p);
    inside.push_back(p);
    ++number;
    const std::string name = "S" + std::to_string(number);
    (void)defineSection(tree, name.c_str(), number, bleed);
  }
  freeChainList(chains);
  Item* inset = nullptr;
  // Seven insets are tried, from 12.5 down to 0.5. An inset that vanishes counts as a failure,
  // just like one that misses a loop's inner point.
  for (float d = kFirstInset; d > 0.0f; d -= kInsetStep) {
    Item* copy = copyItemList(designOutline);
    offsetClosedList(-d, 0, &copy);
    bool holds = copy != nullptr;
    for (const Point2D& p : inside) holds = holds && classifyPointInList(p, copy, kPointTolerance) == kInsideClass;
    if (holds) {
      inset = copy;
      break;
    }
    freeItemList(&copy);
  }
  if (!inset) inset = copyItemList(designOutline);
  ItemTreeNode* insetTree = nullptr;
  buildItemTreeIn(workspace, &inset, 0, &insetTree);
  freeItemList(&inset);
  if (insetTree) combineSectionLoops(kJoinGap, insetTree, bleed);
  Item* region = nullptr;
  // The lines are copied because the tree that owns them is freed next; items of other kinds are
  // left out.
  forEachItemBelow(bleed, [&](const Item* item) {
    if (!item || item->kind != ItemKind::Line) return;
    Item* copy = copyItem(item);
    copy->typeCode = lineType;
    appendItem(&region, copy);
  });
  freeItemTree(&insetTree);
  freeItemTree(&bleed);
  freeItemList(loops);
  *loops = region;
}

void appendLine(float x1, float y1, float x2, float y2, Item** list) {
  if (!list) return;
  LineItem* line = makeLineXY(x1, y1, x2, y2);
  line->typeCode = 1;
  line->pointage = 2;
  appendItem(list, line);
}

}  // namespace engine
