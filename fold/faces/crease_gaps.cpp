/*
 * Tests whether a short straight piece is crossed by lines or arcs of a section, and lengthens an
 * open chain at both ends. The crossing test sorts items out by box first, then intersects and
 * measures each hit along the piece. The lengthening follows each end item's own line or circle,
 * so the shape does not bend at the old end.
 */
#include "fold/faces/crease_gaps.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kShortest = 0.005f;
constexpr float kMargin = 0.02f;
constexpr float kClosed = 0.005f;

// The point reached from an end of the item by the distance beyond it, along
// its line or circle: ahead of the end (forward) or behind the start.
Point2D pointBeyond(const engine::LineItem& line, bool atEnd, float distance) {
  const engine::SegmentGeom& g = line.geometry;
  const Point2D from = atEnd ? g.end : g.start;
  Point2D tangent;
  engine::itemTangentAt(line, atEnd ? 1.0f : 0.0f, tangent);
  // The tangent points along the item's direction, so going back from the start needs a negative
  // step.
  const float step = atEnd ? distance : -distance;
  if (g.radius <= 0.0f) return {from.x + step * tangent.x, from.y + step * tangent.y};
  const Point2D r{from.x - g.centre.x, from.y - g.centre.y};
  // The cross product of radius and tangent is positive when the arc runs counterclockwise. With
  // centre (0, 0), radius 10, end (10, 0) and tangent (0, 1), a distance of 1 turns by 0.1 to
  // about (9.95, 1.00).
  const float turning = r.x * tangent.y - r.y * tangent.x > 0.0f ? 1.0f : -1.0f;
  const float angle = turning * step / g.radius;
  const float c = std::cos(angle), s = std::sin(angle);
  return {g.centre.x + c * r.x - s * r.y, g.centre.y + s * r.x + c * r.y};
}

}  // namespace

bool segmentCrossesItems(Point2D p, Point2D q, const Item* sectionItems) {
  const float length = engine::pointDistance(p, q);
  if (length < kShortest) return false;
  const engine::SegmentGeom segment = engine::straightSegment(p, q);
  engine::BoundingBox box, grown;
  engine::boxFromPoints(p, q, &box);
  engine::growBox(box, kMargin, &grown);
  for (const Item* i = sectionItems; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto& line = static_cast<const engine::LineItem&>(*i);
    engine::BoundingBox itemBox;
    engine::segmentBox(line.geometry, &itemBox);
    if (!engine::boxesOverlap(grown, itemBox)) continue;
    Point2D hits[2];
    const int n = engine::intersectSegmentsEx(segment, line.geometry, kShortest, kMargin, false, hits[0], hits[1]);
    for (int h = 0; h < n; ++h) {
      Point2D foot;
      float along = 0.0f, across = 0.0f;
      engine::projectPointOnSegment(hits[h], segment, foot, along, across);
      // The range is uneven on purpose of position: for a length of 10 a hit counts from -0.02 to
      // 9.98, so one at p counts and one at q does not.
      if (along >= -kMargin && along <= length - kMargin) return true;
    }
  }
  return false;
}

void extendChainEnds(float distance, Item* first) {
  if (!first) return;
  Item* last = first;
  while (last->next) last = last->next;
  if (engine::pointDistance(engine::pathStart(*first), engine::pathEnd(*last)) <= kClosed) return;
  if (first->kind == engine::ItemKind::Line) {
    const auto& line = static_cast<const engine::LineItem&>(*first);
    engine::moveItemEnd(engine::kMoveStart, pointBeyond(line, false, distance), *first);
  }
  // In a chain of one item this is the item whose start has just moved, so its geometry is read
  // again here. A Bezier at either end stays as it is.
  if (last->kind == engine::ItemKind::Line) {
    const auto& line = static_cast<const engine::LineItem&>(*last);
    engine::moveItemEnd(engine::kMoveEnd, pointBeyond(line, true, distance), *last);
  }
}

}  // namespace fold
