/*
 * Pins down the point, vector and angle helpers at the edges of their tolerances and ranges. Most
 * checks pass literal points and compare with values worked out by hand, using exact equality
 * where a short cut or a snap must leave no rounding behind. The view tolerance is shared state
 * that outlives a test, so the test that changes it also sets it back.
 */
#include "engine/geometry/points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/view_tolerance.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace points_test {

TEST(Points, CoincidenceIsStrictOnBothAxes) {
  // Each axis is compared on its own: these points are about 0.00707 apart and still coincide.
  // pointsWithin below measures the true distance instead, and its limit is strict too.
  EXPECT_TRUE(pointsCoincide({0, 0}, {0.004999f, 0.004999f}));
  EXPECT_FALSE(pointsCoincide({0, 0}, {0.005f, 0}));
  EXPECT_FALSE(pointsCoincide({0, 0}, {0, -0.005f}));
  EXPECT_TRUE(pointsCoincideValue({1, 1}, {1.004f, 0.996f}));
  EXPECT_TRUE(pointsWithin({0, 0}, {3, 4}, 5.001f));
  EXPECT_FALSE(pointsWithin({0, 0}, {3, 4}, 5.0f));
}

TEST(Points, DistanceTakesShortCutsWhenOneAxisIsNegligible) {
  EXPECT_EQ(pointDistance({0, 0}, {3, 4}), 5.0f);
  EXPECT_EQ(pointDistance({0, 0}, {0, 7}), 7.0f);
  EXPECT_EQ(pointDistance({0, 0}, {0.00005f, 100}), 100.0f);
  EXPECT_EQ(pointDistance({-2, 0}, {3, 0}), 5.0f);
}

TEST(Points, VectorArithmetic) {
  Point2D out;
  // The difference is second minus first, (3, 5), and the return value is its x. offsetPoint
  // returns the y of its result instead: 1 + 2 * 3 = 7.
  EXPECT_EQ(subtractPoints({1, 2}, {4, 7}, out), 3.0f);
  EXPECT_EQ(out.y, 5.0f);
  EXPECT_EQ(offsetPoint({1, 1}, {2, 3}, 2.0f, out), 7.0f);
  EXPECT_EQ(out.x, 5.0f);
  EXPECT_EQ(crossProduct({1, 0}, {0, 1}), 1.0f);  // counterclockwise is positive
  EXPECT_EQ(dotProduct({1, 2}, {3, 4}), 11.0f);
  const Point2D m = midPoint({0, 0}, {3, -1});
  EXPECT_EQ(m.x, 1.5f);
  EXPECT_EQ(m.y, -0.5f);
  const Point2D r = rotateVector({1, 0}, kQuarterTurn);
  EXPECT_NEAR(r.x, 0.0f, 1e-6);
  EXPECT_NEAR(r.y, 1.0f, 1e-6);
  polarPoint({1, 1}, 2.0f, kHalfTurn, out);
  EXPECT_NEAR(out.x, -1.0f, 1e-6);
  EXPECT_NEAR(out.y, 1.0f, 1e-6);
}

TEST(Points, PolarAnglesLieInOneTurn) {
  struct Case {
    double x, y;
    float angle;
  };
  // The zero vector has no direction and gets a quarter turn by convention. So does (1e-7, 1e-7),
  // whose true angle would be an eighth of a turn; its length is still reported.
  const Case cases[] = {
      {0, 0, kQuarterTurn},        {-1, 0, kHalfTurn},
      {0, -1, 3 * kHalfTurn / 2},  {1, 0, 0.0f},
      {1e-7, 1e-7, kQuarterTurn},  // below the polar cut-off
  };
  for (const Case& c : cases) {
    float length = -1.0f;
    float angle = -1.0f;
    vectorToPolar(c.x, c.y, length, angle);
    EXPECT_NEAR(angle, c.angle, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(length, std::sqrt(c.x * c.x + c.y * c.y), 1e-7);
  }
}

TEST(Points, NormalizeAngleExcludesTheLowerBound) {
  EXPECT_NEAR(normalizeAngle(3 * M_PI / 2), -M_PI / 2, 1e-6);
  // As a double, 3.1415927f lies slightly above pi. The upper bound must therefore admit the
  // rounded float value, or the next check would wrap to the negative side.
  EXPECT_EQ(normalizeAngle(static_cast<double>(-3.1415927f)), 3.1415927f);
  EXPECT_EQ(normalizeAngle(static_cast<double>(3.1415927f)), 3.1415927f);
  EXPECT_NEAR(normalizeAngle(7.0), 7.0 - 2 * M_PI, 1e-6);
  EXPECT_NEAR(normalizeAngle(-20.0), -20.0 + 3 * 2 * M_PI, testkit::kRoundingTolerance);
}

TEST(Points, AngleEqualityWrapsAtAFullTurn) {
  EXPECT_TRUE(anglesEqual(0.0f, 6.2831855f));
  EXPECT_TRUE(anglesEqual(1.0f, 1.000005f));
  EXPECT_FALSE(anglesEqual(1.0f, 1.0001f));
  EXPECT_TRUE(anglesEqualDegrees(359.95f, 0.0f));
  EXPECT_TRUE(anglesEqualDegrees(-359.95f, 0.0f));
  EXPECT_FALSE(anglesEqualDegrees(10.0f, 10.2f));
}

TEST(Points, QuadrantOfAngle) {
  // The angle is rounded to the nearest quarter turn, so 44 gives 0 and 46 gives 1. Negative
  // angles can come round, as -100 does to 3, but 350 gives 4, not 0: a caller has to accept both
  // for the same axis.
  const std::pair<float, int> cases[] = {{-100, 3}, {-30, 0}, {350, 4}, {44, 0}, {46, 1}, {180, 2}};
  for (auto [deg, q] : cases) EXPECT_EQ(quadrantOfAngle(deg), q) << deg;
}

TEST(Points, SnapDirectionToAxis) {
  float x = 5e-6f, y = -0.3f;
  snapDirectionToAxis(x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, -1.0f);
  x = 0.7f, y = 0.0f;
  snapDirectionToAxis(x, y);
  EXPECT_EQ(x, 1.0f);
  x = 0.6f, y = 0.8f;
  snapDirectionToAxis(x, y);
  EXPECT_EQ(x, 0.6f);
  EXPECT_EQ(y, 0.8f);
}

TEST(Points, UnitVectorOfAShortPieceIsZeroButItsDistanceIsKept) {
  Point2D u{9, 9};
  float distance = 0;
  EXPECT_EQ(unitVectorBetween({0, 0}, {0.004f, 0}, u, distance), 0.0f);
  EXPECT_EQ(u.x, 0.0f);
  EXPECT_EQ(u.y, 0.0f);
  EXPECT_FLOAT_EQ(distance, 0.004f);
  EXPECT_EQ(unitVectorBetween({1, 1}, {1, 4}, u, distance), 3.0f);
  EXPECT_EQ(u.y, 1.0f);
}

TEST(Points, UnitVectorTolUsesTheViewTolerance) {
  float distance = 0;
  // 1.0 until the rubber band is set up.
  Point2D u = unitVectorTol({0, 0}, {0.5f, 0}, distance);
  EXPECT_EQ(distance, 0.5f);
  EXPECT_EQ(u.x, 0.0f);
  setViewToleranceFromScale(10.0f);  // tolerance 0.05
  u = unitVectorTol({0, 0}, {0.5f, 0}, distance);
  EXPECT_EQ(u.x, 1.0f);
  // Later tests in the same process would otherwise run with 0.05. The checks above are non-fatal,
  // so this line is reached even when one of them fails.
  setViewToleranceFromScale(200.0f);  // back to 1.0
}

TEST(Points, ProjectionAlong) {
  EXPECT_FLOAT_EQ(projectionAlong({0, 0}, {10, 0}, {5, 3}), 0.5f);
  EXPECT_FLOAT_EQ(projectionAlong({0, 0}, {10, 0}, {-10, 3}), -1.0f);
  EXPECT_EQ(projectionAlong({2, 2}, {2, 2}, {5, 3}), 0.0f);  // no NaN
}

TEST(Points, SegmentDistanceLocal) {
  // Arguments are the segment's length, the distance along it and the offset across it. An
  // overshoot within the tolerance is dropped, giving exactly 3; at 13 the overshoot is 3, and
  // with offset 4 the distance is 5.
  EXPECT_EQ(segmentDistanceLocal(10, -0.004f, 3), 3.0f);
  EXPECT_NEAR(segmentDistanceLocal(10, 10.01f, 0), 0.01f, 1e-6);
  EXPECT_FLOAT_EQ(segmentDistanceLocal(10, -3, 4), 5.0f);
  EXPECT_FLOAT_EQ(segmentDistanceLocal(10, 13, -4), 5.0f);
}

}  // namespace points_test
}  // namespace
}  // namespace engine
