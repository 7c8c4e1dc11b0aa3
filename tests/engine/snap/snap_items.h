#pragma once
// Items for the snap tests: straight lines and counterclockwise arcs.
#include <cmath>

#include "engine/base/item.h"
#include "testkit/geometry_kit.h"

namespace engine::snap_testing {

inline LineItem* straight(int16_t number, Point2D a, Point2D b) {
  return testkit::line(a, b, {.type = 0, .number = number});
}

// A counterclockwise arc about the centre from angle a0 through the sweep.
inline LineItem* arc(int16_t number, Point2D centre, float radius, float a0, float sweep) {
  return testkit::arc(centre, radius, a0, sweep, {.type = 0, .number = number});
}

}  // namespace engine::snap_testing
