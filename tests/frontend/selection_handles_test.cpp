// The handle zones of a resizable box: which handle a point stands on.
#include <gtest/gtest.h>

#include "engine/base/bounding_box.h"
#include "frontend/selection_move_entries.h"

namespace engine {
namespace {
namespace selection_handles_test {

TEST(SelectionHandles, ZoneWidthsFollowTheToleranceAndTheHalfSize) {
  const struct {
    float tolerance, half, width;
  } cases[] = {
      {2.0f, 50.0f, 1.5f},   // four tolerances fit: 0.75 tolerance
      {2.0f, 8.0f, 1.5f},    // exactly four
      {2.0f, 6.0f, 1.0f},    // between: 0.25 (6 - 4) + 0.5
      {2.0f, 4.0f, 0.5f},    // two tolerances just fit: 0.25 (4 - 4) + 0.5
      {2.0f, 3.0f, 0.375f},  // two tolerances exceed it: an eighth
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(handleZoneWidth(c.tolerance, c.half), c.width) << c.half;
}

TEST(SelectionHandles, SidesCornersInsideAndOutsideOfABox) {
  BoundingBox box{0.0f, 100.0f, 0.0f, 50.0f};  // zones 1.5 wide with tolerance 2
  const struct {
    float x, y;
    int handle;
  } cases[] = {
      {50, 25, kHandleInside},
      {-1, 25, 2},
      {101, 25, 3},
      {50, 51, 4},
      {50, -1, 5},
      {0, 0, 6},
      {100, 0, 7},
      {0, 50, 8},
      {100, 50, 9},
      {1.4f, 25, 2},
      {1.6f, 25, kHandleInside},
      {-2.5f, 25, kHandleNone},
      {50, 52.5f, kHandleNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(handleOfBox(box, Point2D{c.x, c.y}, 2.0f, false), c.handle) << c.x << "," << c.y;
  EXPECT_EQ(handleOfBox(box, Point2D{50, 25}, 2.0f, true), kHandleNone) << "inside, on an item";
  EXPECT_EQ(handleOfBox(box, Point2D{-1, 25}, 2.0f, true), 2) << "a side zone wins over the item";
}

}  // namespace selection_handles_test
}  // namespace
}  // namespace engine
