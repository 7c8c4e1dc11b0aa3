#include "engine/geometry/construction_routines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {
namespace construction_routines_test {

constexpr float kPi = 3.14159265f;

class ConstructionRoutines : public ::testing::Test {
 protected:
  bool takeFailure() {
    const bool failed = slots.failed;
    slots.failed = false;
    return failed;
  }
  ConstructionSlots slots;
};

void expectPoint(Point2D p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-4f) << what;
  EXPECT_NEAR(p.y, y, 1e-4f) << what;
}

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
  expectPoint(lineIntersection(slots, {2, 0}, kPi / 2, {0, 3}, 0), 2, 3, "vertical and horizontal");
  expectPoint(lineIntersection(slots, {0, 0}, kPi / 4, {10, 0}, 3 * kPi / 4), 5, 5, "two slopes");
  EXPECT_FALSE(takeFailure());
  expectPoint(lineIntersection(slots, {0, 0}, 0, {5, 5}, kPi), 0, 0, "parallel gives the first point");
  EXPECT_TRUE(takeFailure());
  expectPoint(perpendicularFoot(slots, {3, 4}, {0, 1}, 0), 3, 1, "foot on a horizontal line");
  expectPoint(perpendicularFoot(slots, {3, 4}, {1, 0}, kPi / 2), 1, 4, "foot on a vertical line");
  expectPoint(perpendicularFoot(slots, {0, 2}, {0, 0}, kPi / 4), 1, 1, "foot on a slope");
  float parameter = 0;
  int side = 0;
  expectPoint(projectOntoLine({0, 0}, {10, 0}, {4, 3.7f}, &parameter, &side), 4, 0, "projection");
  EXPECT_FLOAT_EQ(parameter, 4);
  EXPECT_EQ(side, 3);
  // the centre of the circle through (0,0) and (10,0) whose radius at (0,0) points up
  expectPoint(bisectorPoint(slots, {0, 0}, kPi / 2, {10, 0}), 0, 0, "bisector parallel to the line");
  EXPECT_TRUE(takeFailure());
  expectPoint(bisectorPoint(slots, {0, 0}, kPi / 4, {10, 0}), 5, 5, "bisector point");
}

TEST_F(ConstructionRoutines, SidesOfADirection) {
  EXPECT_EQ(sideOfDirection(1, 0, {5, 2}, {0, 0}), 1);    // left
  EXPECT_EQ(sideOfDirection(1, 0, {5, -2}, {0, 0}), -1);  // right
  EXPECT_EQ(sideOfDirection(1, 0, {5, 0.3f}, {0, 0}), 1);
  EXPECT_EQ(sideOfDirection(1, 0, {5, -0.3f}, {0, 0}), 1);  // within the band either way
}

TEST_F(ConstructionRoutines, TangentPointsOnCircles) {
  // from (10,0) to the circle of radius 5 about the origin: touching points
  // at (2.5, +-4.33); a positive radius takes the tangent right of F->C
  expectPoint(tangentPointFrom(slots, {10, 0}, {0, 0}, 5), 2.5f, 4.330127f, "positive radius");
  expectPoint(tangentPointFrom(slots, {10, 0}, {0, 0}, -5), 2.5f, -4.330127f, "negative radius");
  EXPECT_FALSE(takeFailure());
  expectPoint(tangentPointFrom(slots, {1, 0}, {0, 0}, 5), 1, 0, "from inside");
  EXPECT_TRUE(takeFailure());
  expectPoint(tangentPointFrom(slots, {10, 0}, {0, 0}, 0.001f), 0, 0, "a point circle");
  // inside: the nearer rim point, the second point off it by the distance
  expectPoint(circlePointTowards(slots, {0, 0}, 5, {3, 0}), 5, 0, "rim point towards p");
  expectPoint(slots.secondPoint, 5, -2, "second point");
  expectPoint(circlePointTowards(slots, {0, 0}, 5, {10, 0}), 2.5f, 4.330127f, "outside: the tangent point");
}

TEST_F(ConstructionRoutines, PointsAtOffsets) {
  expectPoint(nearerPointAlong({0, 0}, 0, 5, {4, 1}), 5, 0, "towards q");
  expectPoint(nearerPointAlong({0, 0}, 0, 5, {-4, 1}), -5, 0, "away");
  expectPoint(pointAtOffsetY({1, 1}, kPi / 4, 3), 4, 4, "slope by dy");
  expectPoint(pointAtOffsetY({1, 1}, 0, 3), 1, 1, "horizontal line keeps p");
  expectPoint(pointAtOffsetX({1, 1}, kPi / 4, 3), 4, 4, "slope by dx");
  expectPoint(pointAtOffsetX({1, 1}, kPi / 2, 3), 1, 1, "vertical line keeps p");
  expectPoint(circlePointAtDy({0, 0}, 5, 3, -1), -4, 3, "circle at dy, left");
  expectPoint(circlePointAtDy({0, 0}, 5, -7, 1), 0, -5, "beyond the radius: the bottom");
  expectPoint(circlePointAtDx({0, 0}, 5, 3, 1), 3, 4, "circle at dx, upper");
  expectPoint(circlePointAtDx({0, 0}, 5, 6, 1), 5, 0, "beyond the radius: the right point");
}

}  // namespace construction_routines_test
}  // namespace
}  // namespace engine
