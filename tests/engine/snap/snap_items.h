#pragma once
// Items for the snap tests: straight lines and counterclockwise arcs.
#include <cmath>

#include "engine/base/item.h"

namespace engine::snap_testing {

inline LineItem* straight(int16_t number, Point2D a, Point2D b) {
  auto* line = newItemOf<LineItem>();
  line->number = number;
  line->geometry = SegmentGeom{std::hypot(b.x - a.x, b.y - a.y), -1.0f, a, b, {}, 0.0f};
  return line;
}

// A counterclockwise arc about the centre from angle a0 through the sweep.
inline LineItem* arc(int16_t number, Point2D centre, float radius, float a0, float sweep) {
  auto* line = newItemOf<LineItem>();
  line->number = number;
  const Point2D s{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
  const Point2D e{centre.x + radius * std::cos(a0 + sweep), centre.y + radius * std::sin(a0 + sweep)};
  line->geometry = SegmentGeom{radius * sweep, radius, s, e, centre, sweep};
  return line;
}

}  // namespace engine::snap_testing
