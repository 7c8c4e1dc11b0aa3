/*
 * Checks the small point and angle constructions: directions, line crossings, feet of
 * perpendiculars, tangent points and points at given offsets. Lines are given as a point and an
 * angle in radians. Several routines share a ConstructionSlots object, through which they report a
 * failure and, for circlePointTowards, a second point. A construction without a solution still
 * returns a usable point, so the tests look at both the point and the failure flag.
 */
#include "engine/geometry/construction_routines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace construction_routines_test {

constexpr float kPi = 3.14159265f;

class ConstructionRoutines : public ::testing::Test {
 protected:
  // Reads the flag and clears it, so a failure already seen cannot satisfy a later check.
  bool takeFailure() {
    const bool failed = slots.failed;
    slots.failed = false;
    return failed;
  }
  // Shared by the calls within one test; the fixture builds a new one for the next test.
  ConstructionSlots slots;
};

// Angles run from 0 up to a full turn, so (-1, -1) gives 5 pi / 4 where atan2 would give -3 pi /
// 4. A tiny slope such as 1e-8 snaps to the axis.
TEST_F(ConstructionRoutines, DirectionsLieInAFullTurnWithAxesSnapped) {
  struct Case {
    Point2D from, to;
    float expected;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, kPi / 2},          // coinciding points: up
      {{0, 0}, {-1, -1}, 5 * kPi / 4},
      {{0, 0}, {1, 1e-8f}, 0},
      {{0, 0}, {-3, 0}, kPi},
      {{0, 0}, {0, -2}, 3 * kPi / 2},
      {{1, 1}, {1 + std::cos(2.0f), 1 + std::sin(2.0f)}, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(directionAngle(c.from, c.to), c.expected, 1e-5f) << c.to.x << "," << c.to.y;
}

TEST_F(ConstructionRoutines, LinesCrossOrAreParallel) {
  testkit::expectNear(lineIntersection(slots, {2, 0}, kPi / 2, {0, 3}, 0), {2, 3},
                      testkit::kComputedTolerance, "vertical and horizontal");
  // The lines are y = x and y = 10 - x, which cross at (5, 5).
  testkit::expectNear(lineIntersection(slots, {0, 0}, kPi / 4, {10, 0}, 3 * kPi / 4), {5, 5},
                      testkit::kComputedTolerance, "two slopes");
  EXPECT_FALSE(takeFailure());
  // Angles 0 and pi differ as numbers but describe parallel lines, so the call must set the
  // failure flag as well as fall back to the first point.
  testkit::expectNear(lineIntersection(slots, {0, 0}, 0, {5, 5}, kPi), {0, 0}, testkit::kComputedTolerance,
                      "parallel gives the first point");
  EXPECT_TRUE(takeFailure());
  testkit::expectNear(perpendicularFoot(slots, {3, 4}, {0, 1}, 0), {3, 1}, testkit::kComputedTolerance,
                      "foot on a horizontal line");
  testkit::expectNear(perpendicularFoot(slots, {3, 4}, {1, 0}, kPi / 2), {1, 4}, testkit::kComputedTolerance,
                      "foot on a vertical line");
  testkit::expectNear(perpendicularFoot(slots, {0, 2}, {0, 0}, kPi / 4), {1, 1}, testkit::kComputedTolerance,
                      "foot on a slope");
  float parameter = 0;
  int side = 0;
  // The foot is returned as the point and its distance along the line as the parameter. The offset
  // of 3.7 arrives in an int as 3, cut off and not rounded.
  testkit::expectNear(projectOntoLine({0, 0}, {10, 0}, {4, 3.7f}, &parameter, &side), {4, 0},
                      testkit::kComputedTolerance, "projection");
  EXPECT_FLOAT_EQ(parameter, 4);
  EXPECT_EQ(side, 3);
  // the centre of the circle through (0,0) and (10,0) whose radius at (0,0) points up
  testkit::expectNear(bisectorPoint(slots, {0, 0}, kPi / 2, {10, 0}), {0, 0}, testkit::kComputedTolerance,
                      "bisector parallel to the line");
  EXPECT_TRUE(takeFailure());
  testkit::expectNear(bisectorPoint(slots, {0, 0}, kPi / 4, {10, 0}), {5, 5}, testkit::kComputedTolerance,
                      "bisector point");
}

TEST_F(ConstructionRoutines, SidesOfADirection) {
  EXPECT_EQ(sideOfDirection(1, 0, {5, 2}, {0, 0}), 1);    // left
  EXPECT_EQ(sideOfDirection(1, 0, {5, -2}, {0, 0}), -1);  // right
  EXPECT_EQ(sideOfDirection(1, 0, {5, 0.3f}, {0, 0}), 1);
  // A point slightly to the right still counts as left: -0.3 gives 1, where -2 gives -1. Callers
  // cannot use the result to tell apart points close to the line.
  EXPECT_EQ(sideOfDirection(1, 0, {5, -0.3f}, {0, 0}), 1);  // within the band either way
}

TEST_F(ConstructionRoutines, TangentPointsOnCircles) {
  // from (10,0) to the circle of radius 5 about the origin: touching points
  // at (2.5, +-4.33); a positive radius takes the tangent right of F->C
  testkit::expectNear(tangentPointFrom(slots, {10, 0}, {0, 0}, 5), {2.5f, 4.330127f},
                      testkit::kComputedTolerance, "positive radius");
  testkit::expectNear(tangentPointFrom(slots, {10, 0}, {0, 0}, -5), {2.5f, -4.330127f},
                      testkit::kComputedTolerance, "negative radius");
  EXPECT_FALSE(takeFailure());
  // No tangent exists from inside the circle, so the starting point comes back and the failure
  // flag is set.
  testkit::expectNear(tangentPointFrom(slots, {1, 0}, {0, 0}, 5), {1, 0}, testkit::kComputedTolerance,
                      "from inside");
  EXPECT_TRUE(takeFailure());
  testkit::expectNear(tangentPointFrom(slots, {10, 0}, {0, 0}, 0.001f), {0, 0}, testkit::kComputedTolerance,
                      "a point circle");
  // inside: the nearer rim point, the second point off it by the distance
  testkit::expectNear(circlePointTowards(slots, {0, 0}, 5, {3, 0}), {5, 0}, testkit::kComputedTolerance,
                      "rim point towards p");
  // The point is 5 - 3 = 2 inside the rim, and that distance is laid off at right angles to the
  // radius from (5, 0).
  testkit::expectNear(slots.secondPoint, {5, -2}, testkit::kComputedTolerance, "second point");
  testkit::expectNear(circlePointTowards(slots, {0, 0}, 5, {10, 0}), {2.5f, 4.330127f},
                      testkit::kComputedTolerance, "outside: the tangent point");
}

TEST_F(ConstructionRoutines, PointsAtOffsets) {
  // The candidates are (5, 0) and (-5, 0); the one nearer to the last argument is returned.
  testkit::expectNear(nearerPointAlong({0, 0}, 0, 5, {4, 1}), {5, 0}, testkit::kComputedTolerance,
                      "towards q");
  testkit::expectNear(nearerPointAlong({0, 0}, 0, 5, {-4, 1}), {-5, 0}, testkit::kComputedTolerance, "away");
  testkit::expectNear(pointAtOffsetY({1, 1}, kPi / 4, 3), {4, 4}, testkit::kComputedTolerance, "slope by dy");
  // A horizontal line never rises by 3, so the offset has no solution and p is returned unchanged.
  // The vertical line below is the same case for dx.
  testkit::expectNear(pointAtOffsetY({1, 1}, 0, 3), {1, 1}, testkit::kComputedTolerance,
                      "horizontal line keeps p");
  testkit::expectNear(pointAtOffsetX({1, 1}, kPi / 4, 3), {4, 4}, testkit::kComputedTolerance, "slope by dx");
  testkit::expectNear(pointAtOffsetX({1, 1}, kPi / 2, 3), {1, 1}, testkit::kComputedTolerance,
                      "vertical line keeps p");
  // At dy = 3 the circle has x = -4 and x = 4, from sqrt(25 - 9). The sign of the last argument
  // picks the side.
  testkit::expectNear(circlePointAtDy({0, 0}, 5, 3, -1), {-4, 3}, testkit::kComputedTolerance,
                      "circle at dy, left");
  // An offset longer than the radius is cut back to the rim, so -7 acts as -5 and no square root
  // of a negative number arises.
  testkit::expectNear(circlePointAtDy({0, 0}, 5, -7, 1), {0, -5}, testkit::kComputedTolerance,
                      "beyond the radius: the bottom");
  testkit::expectNear(circlePointAtDx({0, 0}, 5, 3, 1), {3, 4}, testkit::kComputedTolerance,
                      "circle at dx, upper");
  testkit::expectNear(circlePointAtDx({0, 0}, 5, 6, 1), {5, 0}, testkit::kComputedTolerance,
                      "beyond the radius: the right point");
}

}  // namespace construction_routines_test
}  // namespace
}  // namespace engine
