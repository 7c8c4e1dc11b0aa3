/*
 * Carries a section's items through a transform by taking them out, changing them and filing them
 * again under new numbers. Nested sections are handled first by recursion, then the section's own
 * items are strung into one run in entry order. Arcs are replaced by curves before the transform
 * is applied, and the signed area of the finished run decides whether a closed outline must be
 * turned round. Node boxes are refreshed once, after the whole recursion.
 */
#include "render/pictures/section_transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace render {

namespace {

constexpr float kTolerance = engine::kPointTolerance;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr std::int16_t kNumberLimit = 29900;

using engine::Point2D;

Point2D pointAt(Point2D centre, double radius, double angle) {
  return {static_cast<float>(centre.x + radius * std::cos(angle)),
          static_cast<float>(centre.y + radius * std::sin(angle))};
}

// The distance of p from the line through a and b (from a when they meet).
float offChord(Point2D p, Point2D a, Point2D b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  // When a and b coincide there is no direction to measure across, and dividing by the length
  // would fail.
  if (length < 1e-9f) return engine::hypotLength(p - a);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

void copyHeader(const engine::Item& from, engine::Item* to) {
  to->number = from.number;
  to->typeCode = from.typeCode;
  to->subtype = from.subtype;
  to->pen = from.pen;
}

bool isArc(const engine::Item* item) {
  // A sweep of zero is not an arc here even when the radius is set, so arcAsBeziers never divides
  // such an item into pieces.
  if (!item || item->kind != engine::ItemKind::Line) return false;
  const engine::SegmentGeom& g = static_cast<const engine::LineItem*>(item)->geometry;
  return g.radius >= 0.0f && g.sweep != 0.0f;
}

// Gives one coordinate of the cubic at t, y when the flag is set and x otherwise.
float bezierPointX(const engine::BezierItem& b, float t, bool y) {
  const float s = 1.0f - t;
  const auto c = [y](const Point2D& p) { return y ? p.y : p.x; };
  return s * s * s * c(b.start) + 3 * s * s * t * c(b.control1) + 3 * s * t * t * c(b.control2) + t * t * t * c(b.end);
}

// The points of the run: each line's start and end, 16 steps of a Bezier.
void appendRunPoints(const engine::Item* item, std::vector<Point2D>& points) {
  if (item->kind == engine::ItemKind::Line) {
    const engine::SegmentGeom& g = static_cast<const engine::LineItem*>(item)->geometry;
    if (g.radius >= 0.0f && g.sweep != 0.0f) {
      // The sweep is signed, so the 17 points follow the arc in its own direction from start to
      // end.
      const double start = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
      for (int k = 0; k <= 16; ++k) points.push_back(pointAt(g.centre, g.radius, start + g.sweep * k / 16.0));
    } else {
      points.push_back(g.start);
      points.push_back(g.end);
    }
  } else if (item->kind == engine::ItemKind::Bezier) {
    const auto& b = *static_cast<const engine::BezierItem*>(item);
    for (int k = 0; k <= 16; ++k) {
      const float t = static_cast<float>(k) / 16.0f;
      points.push_back({bezierPointX(b, t, false), bezierPointX(b, t, true)});
    }
  }
}

// A text through three points: the reference point, one along the baseline
// and one up the text along its slant.
void transformText(const engine::Transform2D& t, engine::TextItem& text) {
  engine::TextPlacement& p = text.placement;
  const float widthFactor = text.widthScale > 0.0f ? text.widthScale : 1.0f;
  const float along = p.size * widthFactor;
  const Point2D p0 = p.position;
  const Point2D p1{p0.x + along * std::cos(p.angle), p0.y + along * std::sin(p.angle)};
  // The up direction is a quarter turn from the baseline less the slant: an upright text at angle
  // 0 points up at 90 degrees.
  const float up = p.angle + static_cast<float>(kQuarterTurn) - p.slant;
  const Point2D p2{p0.x + p.size * std::cos(up), p0.y + p.size * std::sin(up)};
  Point2D q0, q1, q2;
  engine::transformPoint(p0, t, q0);
  engine::transformPoint(p1, t, q1);
  engine::transformPoint(p2, t, q2);
  const float bx = q1.x - q0.x;
  const float by = q1.y - q0.y;
  const float baseline = std::hypot(bx, by);
  // A baseline shrunk to nothing, or an up vector lying along it as tested below, would lead to a
  // division by zero. Both returns come before anything is written, so the text then stays wholly
  // as it was.
  if (baseline < 1e-9f) return;
  const float ex = bx / baseline;
  const float ey = by / baseline;
  const float ux = q2.x - q0.x;
  const float uy = q2.y - q0.y;
  // The up vector is split into its part along the new baseline and its part across it; height and
  // slant both come from this pair.
  const float upAlong = ux * ex + uy * ey;
  const float across = ex * uy - ey * ux;
  if (std::fabs(across) < 1e-9f) return;
  const float oldSize = p.size;
  p.position = q0;
  p.angle = std::atan2(by, bx);
  p.size = across;
  p.slant = std::atan2(upAlong, across);
  // An upright text of size 10 and width factor 1, stretched to twice its width, has a baseline of
  // 20 and an across part of 10: the size stays 10 and the width factor becomes 2.
  text.widthScale = baseline / across;
  if (std::fabs(oldSize) > 1e-9f) text.expand *= across / oldSize;
}

// Reverses the run: the items' order and each one's direction.
engine::Item* reverseRun(engine::Item* list) {
  // Each item is moved to the front of the new list, which reverses the order, and its ends are
  // swapped so that neighbours still join. Kinds other than lines and Beziers only change place.
  // The old head is the tail afterwards, so callers must use the returned pointer.
  engine::Item* reversed = nullptr;
  while (list) {
    engine::Item* next = list->next;
    if (list->kind == engine::ItemKind::Line) {
      engine::reverseSegment(static_cast<engine::LineItem*>(list)->geometry);
    } else if (list->kind == engine::ItemKind::Bezier) {
      auto* b = static_cast<engine::BezierItem*>(list);
      std::swap(b->start, b->end);
      std::swap(b->control1, b->control2);
    }
    list->next = reversed;
    reversed = list;
    list = next;
  }
  return reversed;
}

bool closedOutlineClass(std::int16_t sectionClass) {
  return sectionClass == 991 || (sectionClass >= 1001 && sectionClass <= 1999);
}

// The items of one section: transformed, arcs as curves, a closed outline
// kept counter-clockwise, numbered again after the section's last entry.
void transformOneSection(engine::EngineContext* workspace, const engine::Transform2D& t,
                         engine::ItemTreeNode* section) {
  // Numbers and nested sections are noted first, because taking items out while walking the
  // entries would change what is being walked.
  std::vector<std::int16_t> numbers;
  std::vector<engine::ItemTreeNode*> nested;
  bool closedOutline = section->record && closedOutlineClass(section->record->sectionClass);
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.section) {
      if (entry.section->kind == engine::kSectionNode) nested.push_back(entry.section);
      return;
    }
    const int kind = static_cast<int>(entry.item->kind);
    // One item of these kinds is enough to rule out the turning round below, whatever the
    // section's class says.
    if ((kind >= 3 && kind <= 8) || kind >= 12) closedOutline = false;
    numbers.push_back(entry.item->number);
  });
  for (engine::ItemTreeNode* child : nested) transformOneSection(workspace, t, child);
  if (numbers.empty()) return;

  // Taken out in order; a picture keeps its pixel data and its use.
  engine::Item* run = nullptr;
  // The tail always points at the link to fill next, so one item or several arc pieces are
  // appended in the same way.
  engine::Item** tail = &run;
  for (std::int16_t number : numbers) {
    engine::Item* item = engine::detachItem(section, number);
    if (!item) continue;
    item->next = nullptr;
    engine::Item* pieces = item;
    // An arc has to become curves before the transform: unequal scaling turns a circle into an
    // ellipse, which a single radius cannot hold, whereas a cubic Bezier is transformed exactly by
    // its control points. The pieces are new items, so the arc itself is freed.
    if (isArc(item)) {
      pieces = arcAsBeziers(item);
      engine::freeItem(&item);
    }
    for (engine::Item* piece = pieces; piece; piece = piece->next) {
      if (piece->kind == engine::ItemKind::Text)
        transformText(t, *static_cast<engine::TextItem*>(piece));
      else
        engine::transformItem(t, piece);
    }
    *tail = pieces;
    while (*tail) tail = &(*tail)->next;
  }
  // A mirroring transform flips the sign of the area, so a counter-clockwise outline arrives here
  // clockwise and is turned back.
  if (closedOutline && signedItemArea(run) < 0.0f) run = reverseRun(run);

  int count = 0;
  for (engine::Item* item = run; item; item = item->next) ++count;
  // Read after the items were taken out, so only the entries left in the section count.
  const int last = engine::lastEntryNumber(section);
  // The step is chosen so that count items fit between the last entry and the limit, and is at
  // least 1. With 300 as the last number and a step of 100 the items become 400, 500 and so on.
  int step = engine::chooseStepForRoom(last, kNumberLimit, count);
  if (step < 1) step = 1;
  int number = last;
  while (run) {
    engine::Item* item = run;
    run = run->next;
    item->next = nullptr;
    number = std::min<int>(number + step, engine::kLastItemNumber);
    item->number = static_cast<std::int16_t>(number);
    engine::insertItemInSection(workspace, item, section, nullptr);
  }
}

}  // namespace

engine::Item* arcAsBeziers(const engine::Item* arc) {
  if (!isArc(arc)) return nullptr;
  const auto& line = *static_cast<const engine::LineItem*>(arc);
  const engine::SegmentGeom& g = line.geometry;
  const double sweep = g.sweep;
  const double turns = std::fabs(sweep) / kQuarterTurn;
  // A half circle is 2 quarter turns, and 2.95 cut to a whole number gives 2 pieces; 2.1 quarter
  // turns give 3.05 and so 3 pieces.
  const int n = turns < 1.05 ? 1 : static_cast<int>(turns + 0.95);
  const double step = sweep / n;
  // The length of the control arms as a share of the radius, about 0.5523 for a quarter turn. It
  // takes the sign of the sweep, so the arms of a clockwise arc point the other way without a
  // separate case.
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  const double r = g.radius;
  double angle = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  engine::Item* first = nullptr;
  engine::Item** slot = &first;
  for (int i = 0; i < n; ++i, angle += step) {
    // The outer ends are the arc's stored points rather than computed ones, so the pieces still
    // meet the neighbouring items exactly.
    const Point2D p0 = i == 0 ? g.start : pointAt(g.centre, r, angle);
    const Point2D p3 = i == n - 1 ? g.end : pointAt(g.centre, r, angle + step);
    const Point2D p1{static_cast<float>(p0.x - k * r * std::sin(angle)),
                     static_cast<float>(p0.y + k * r * std::cos(angle))};
    const Point2D p2{static_cast<float>(p3.x + k * r * std::sin(angle + step)),
                     static_cast<float>(p3.y - k * r * std::cos(angle + step))};
    engine::Item* piece = nullptr;
    // A quarter turn of radius 0.01 has a chord of about 0.014, but its control points lie only
    // about 0.004 off it, so it becomes a line.
    const bool straight = engine::hypotLength(p3 - p0) < kTolerance ||
                          (offChord(p1, p0, p3) <= kTolerance && offChord(p2, p0, p3) <= kTolerance);
    if (straight) {
      engine::LineItem* segment = engine::makeLine(p0, p3);
      segment->pointage = line.pointage;
      piece = segment;
    } else {
      auto* curve = engine::newItemOf<engine::BezierItem>();
      curve->pointage = line.pointage;
      curve->start = p0;
      curve->control1 = p1;
      curve->control2 = p2;
      curve->end = p3;
      piece = curve;
    }
    copyHeader(line, piece);
    *slot = piece;
    slot = &piece->next;
  }
  return first;
}

float signedItemArea(const engine::Item* list) {
  // Sums the cross products of successive points, with the last joined to the first. A
  // counter-clockwise unit square sums to 2 and gives 1; an empty list gives 0. Repeated points
  // where items meet add nothing, and curves count as 16 chords, so their area is approximate.
  std::vector<Point2D> points;
  for (const engine::Item* item = list; item; item = item->next) appendRunPoints(item, points);
  double twice = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point2D& a = points[i];
    const Point2D& b = points[(i + 1) % points.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice / 2.0);
}

void transformSectionItems(engine::EngineContext* workspace, const engine::Transform2D& transform,
                           engine::ItemTreeNode* section) {
  if (!section) return;
  transformOneSection(workspace, transform, section);
  engine::refreshNodePath(section);
}

}  // namespace render
