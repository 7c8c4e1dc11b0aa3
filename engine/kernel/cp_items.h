#pragma once
// Small shorthands the counter-plate steps share on their lists of lines
// and arcs (every item of a CP list is a LineItem).
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"

namespace engine::cp_items {

inline constexpr float kTol = kPointTolerance;  // points coincide within it
inline constexpr float kFar = 1e10f;   // no distance found
inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831853f;

// Where a point falls on a segment: its distance along it and its signed
// offset (positive to the left of a line).
struct OnSegment {
  float along = 0.0f;
  float offset = 0.0f;
};
OnSegment projectOn(Point2D q, const SegmentGeom& s);

inline SegmentGeom& geo(Item* i) {
  return asLine(i)->geometry;
}
inline const SegmentGeom& geo(const Item* i) {
  return asLine(i)->geometry;
}
inline float len(const Item* i) {
  return geo(i).length;
}
inline Point2D along(Point2D p, Point2D v, float t) {
  return Point2D{p.x + v.x * t, p.y + v.y * t};
}

inline Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The point at distance d along the segment.
Point2D pointOn(const SegmentGeom& s, float d);
// An arc that sweeps more than three quarter turns becomes straight.
void straightenWide(SegmentGeom& s);
// The items of a list in order, and a list linked from them again (null
// entries left out).
std::vector<Item*> itemsOf(Item* list);
ItemListPtr relink(const std::vector<Item*>& items);

}  // namespace engine::cp_items
