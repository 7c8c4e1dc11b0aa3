// Cursor-led tangent circles and the point constructions beside them.
#include "engine/geometry/tangent_circles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace tangent_circles_test {

// Besides bounding the distance checks, this is the floor a returned radius must exceed before a
// test trusts it, because a radius of 0 is how the solver reports that there is no circle.
constexpr float kTol = kPointTolerance;

// Builds a full circle as a closed segment: start and end coincide at the rightmost point, so the
// positive full-turn sweep is what tells it from an empty arc. The length has to agree with the
// sweep, so radius 2 gives kFullTurn * 2.
SegmentGeom circle(Point2D centre, float radius) {
  SegmentGeom s;
  s.centre = centre;
  s.radius = radius;
  s.start = s.end = {centre.x + radius, centre.y};
  s.sweep = kFullTurn;
  s.length = kFullTurn * radius;
  return s;
}

// The distance from p to the straight line through the segment's ends, by the
// cross product rather than the kernel's projection, which the constructions
// under test lean on.
float distanceToLine(Point2D p, const SegmentGeom& line) {
  // The cross product is the area of the parallelogram on the two vectors, so dividing by the base
  // length leaves the height. The segment must have length, or this divides by zero.
  const Point2D along = line.end - line.start;
  return std::fabs(cross(along, p - line.start)) / length(along);
}

// The strip is 10 wide, which forces radius 5 whatever the cursor does inside it. The cursor only
// slides the circle along the strip, and it must lie between the lines.
TEST(TangentCircles, ParallelLinesAndShortSegments) {
  const SegmentGeom a = straightSegment({0, 0}, {20, 0});
  const SegmentGeom b = straightSegment({0, 10}, {20, 10});
  Point2D centre;
  EXPECT_FLOAT_EQ(tangentCircleBetween(a, {5, 0}, b, {5, 10}, {8, 6}, &centre, true), 5.0f);
  // Only y is checked. A circle of radius 5 through (8, 6) with its centre on y = 5 can sit at x =
  // 8 - sqrt(24) or 8 + sqrt(24), and the test leaves that choice open.
  EXPECT_NEAR(centre.y, 5.0f, testkit::kRoundingTolerance);
  // A cursor outside the strip leaves no circle.
  EXPECT_EQ(tangentCircleBetween(a, {5, 0}, b, {5, 10}, {8, 11}, &centre, true), 0.0f);
  // A segment 0.004 long is too short to give a direction, so the result is 0, although the second
  // line and the cursor are ones that gave a circle above.
  const SegmentGeom dot = straightSegment({0, 0}, {0.004f, 0});
  EXPECT_EQ(tangentCircleBetween(dot, {0, 0}, b, {5, 10}, {8, 6}, &centre, true), 0.0f);
}

// The last argument decides where the side comes from: true works it out from the picks and stores
// it in tangentSideState(), false reuses the stored one. The calls therefore depend on their
// order. The two radii solve (4 - r)^2 + (2 - r)^2 = r^2, that is r^2 - 12r + 20 = 0, so r = 2 or
// 10.
TEST(TangentCircles, CrossingLinesKeepTheFirstSideAcrossTheBisector) {
  // The axes; circles tangent to both through (4, 2) or its mirror (2, 4)
  // have centres (2, 2) and (10, 10).
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  const SegmentGeom b = straightSegment({0, 0}, {0, 10});
  Point2D centre;
  // Picks near the corner: the first call gives the small circle and keeps
  // the side of the large one.
  EXPECT_NEAR(tangentCircleBetween(a, {5, 0}, b, {0, 5}, {4, 2}, &centre, true), 2.0f,
              testkit::kComputedTolerance);
  testkit::expectNear(centre, {2, 2}, testkit::kChainedTolerance);
  // The stored side belongs to the circle the following calls will give, not to the small one just
  // returned.
  EXPECT_EQ(tangentSideState().side, 1);
  // The two cursors mirror each other in the bisector y = x. Crossing it must not make the circle
  // jump, so both have to give the large circle and leave the side at 1.
  for (const Point2D cursor : {Point2D{2, 4}, Point2D{4, 2}}) {
    EXPECT_NEAR(tangentCircleBetween(a, {5, 0}, b, {0, 5}, cursor, &centre, false), 10.0f,
                testkit::kChainedTolerance);
    testkit::expectNear(centre, {10, 10}, testkit::kChainedTolerance);
    EXPECT_EQ(tangentSideState().side, 1);
  }
  // Picks beyond the large circle's touching points keep the small one.
  EXPECT_NEAR(tangentCircleBetween(a, {20, 0}, b, {0, 20}, {4, 2}, &centre, true), 2.0f,
              testkit::kComputedTolerance);
  // The large circle touches the axes 10 from the corner and these picks are at 20, so the side
  // becomes -1. The picks also lie past the segments' ends, which shows that the lines are taken
  // as unbounded.
  EXPECT_EQ(tangentSideState().side, -1);
  EXPECT_NEAR(tangentCircleBetween(a, {20, 0}, b, {0, 20}, {2, 4}, &centre, false), 2.0f,
              testkit::kComputedTolerance);
  testkit::expectNear(centre, {2, 2}, testkit::kChainedTolerance);
}

// The cursor is 5 from the arc's centre (0, 5), so it lies outside the circle of radius 2 and
// inside the one of radius 8. That decides which kind of contact is possible.
TEST(TangentCircles, LineAndArcTouchFromOutsideAndInside) {
  const SegmentGeom line = straightSegment({-20, 0}, {20, 0});
  const Point2D cursor{3, 1};
  const struct {
    const char* name;
    float radius;    // of the arc's circle about (0, 5)
    Point2D pickArc;
    int side;
    bool inside;
  } cases[] = {
      {"outside", 2.0f, {1.4f, 3.6f}, 0, false},
      {"inside", 8.0f, {6.0f, -0.3f}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SegmentGeom arc = circle({0, 5}, c.radius);
    Point2D centre;
    const float r = tangentCircleBetween(line, {3, 0}, arc, c.pickArc, cursor, &centre, true);
    // Stops here when no circle was found, since the centre would then mean nothing in the
    // distance checks below.
    ASSERT_GT(r, kTol);
    EXPECT_NEAR(distanceToLine(centre, line), r, kTol);
    EXPECT_NEAR(pointDistance(centre, cursor), r, kTol);
    const float toArc = pointDistance(centre, {0, 5});
    // Outside contact puts the centres r + 2 apart. For inside contact the difference from the
    // radius 8 is taken without its sign, so a distance of 8 - r passes.
    EXPECT_NEAR(c.inside ? std::fabs(toArc - c.radius) : toArc - c.radius, r, kTol);
    // The size of the side code tells the kind of contact, 1 outside and 2 inside. Its sign is
    // left free here.
    EXPECT_EQ(std::abs(tangentSideState().side), c.inside ? 2 : 1);
    // The same circle when the arc is given first.
    Point2D again;
    EXPECT_NEAR(tangentCircleBetween(arc, c.pickArc, line, {3, 0}, cursor, &again, true), r,
                testkit::kComputedTolerance);
    testkit::expectNear(again, centre, testkit::kChainedTolerance);
  }
}

// Both picks lie on their circles, for instance (8.2, 2.4) is offset (-1.8, 2.4) from (10, 0),
// which has length 3. The first call settles the side, and the second must hold it while the
// cursor moves up by 0.5.
TEST(TangentCircles, TwoArcsFollowTheCursorOnTheirSide) {
  const SegmentGeom a = circle({0, 0}, 2);
  const SegmentGeom b = circle({10, 0}, 3);
  Point2D centre;
  const float r = tangentCircleBetween(a, {1.2f, 1.6f}, b, {8.2f, 2.4f}, {5, 4}, &centre, true);
  ASSERT_GT(r, kTol);
  EXPECT_NEAR(pointDistance(centre, {5, 4}), r, kTol);
  EXPECT_NEAR(pointDistance(centre, {0, 0}), r + 2.0f, kTol);  // touches both from outside
  EXPECT_NEAR(pointDistance(centre, {10, 0}), r + 3.0f, kTol);
  const int side = tangentSideState().side;
  EXPECT_NE(side, 0);
  // Empty picks are enough here because false takes the side from the state left by the previous
  // call.
  const float moved = tangentCircleBetween(a, {}, b, {}, {5, 4.5f}, &centre, false);
  ASSERT_GT(moved, kTol);
  EXPECT_EQ(tangentSideState().side, side);
  EXPECT_NEAR(pointDistance(centre, {0, 0}), moved + 2.0f, kTol);
}

TEST(TangentConstructions, PointsAndRadii) {
  testkit::expectNear(offsetToward({0, 0}, {10, 0}, 3, 2), {3, 0}, testkit::kChainedTolerance);
  // The target is 10 away and the last argument is 12, so the expected x is 10 - 12 = -2, behind
  // the starting point, instead of the offset 3.
  testkit::expectNear(offsetToward({0, 0}, {10, 0}, 3, 12), {-2, 0}, testkit::kChainedTolerance);
  // Coinciding points give no direction to move in, so the offset of 3 goes along +y.
  testkit::expectNear(offsetToward({1, 1}, {1, 1}, 3, 0), {1, 4}, testkit::kChainedTolerance);

  Point2D d;
  // The sine of the angle is radius over distance, 5 / 10, hence 30 degrees and (0.866, 0.5). The
  // 2 gives a unit vector all the same: of that argument the sign picks the side.
  ASSERT_TRUE(tangentDirection({0, 0}, 5, {10, 0}, 2, &d));
  testkit::expectNear(d, {0.8660254f, 0.5f}, testkit::kChainedTolerance);
  ASSERT_TRUE(tangentDirection({0, 0}, 5, {10, 0}, -1, &d));
  testkit::expectNear(d, {0.8660254f, -0.5f}, testkit::kChainedTolerance);
  EXPECT_FALSE(tangentDirection({0, 0}, 5, {0.004f, 0}, 1, &d));
  // Radius 11 exceeds the distance 10, so the point is inside the circle and no tangent exists.
  EXPECT_FALSE(tangentDirection({0, 0}, 11, {10, 0}, 1, &d));

  // The arc leaves the origin along +x, so its signed radius is (x^2 + y^2) / (2y): 4 / 4 = 1 here
  // and 8 / -4 = -2 below.
  EXPECT_NEAR(arcRadiusThroughPoint({0, 0}, {0, 2}, 0), 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arcRadiusThroughPoint({0, 0}, {2, -2}, 0), -2.0f, testkit::kRoundingTolerance);
  // With y = 0 the formula would divide by zero. The expected value is half the distance, 2.5.
  EXPECT_NEAR(arcRadiusThroughPoint({0, 0}, {5, 0}, 0), 2.5f, testkit::kRoundingTolerance);

  // This is a reference to shared state, so the flags outlive a call and are reset before and
  // after the groups that read them.
  TangentArcState& state = tangentArcState();
  state = TangentArcState{};
  // The result is the arc's centre, square to the starting direction: sqrt(5^2 - 4^2) = 3 from the
  // origin. A negative radius puts it on the other side.
  testkit::expectNear(tangentArcThroughPoint({0, 0}, {4, 0}, 5, 0), {0, 3}, testkit::kChainedTolerance);
  testkit::expectNear(tangentArcThroughPoint({0, 0}, {4, 0}, -5, 0), {0, -3}, testkit::kChainedTolerance);
  EXPECT_FALSE(state.noSolution || state.tooSmall);
  tangentArcThroughPoint({0, 0}, {20, 0}, 5, 0);
  EXPECT_TRUE(state.noSolution);
  tangentArcThroughPoint({0, 0}, {4, 0}, 0.001f, 0);
  EXPECT_TRUE(state.tooSmall);
  state = TangentArcState{};

  // The left touching point of the tangent from (10, 0), and the right one.
  const Point2D left = tangentTouchPoint({0, 0}, {10, 0}, 5);
  // The touching point lies r^2 / d = 25 / 10 = 2.5 along the centre line and sqrt(25 - 6.25) =
  // 4.33 off it.
  testkit::expectNear(left, {2.5f, -4.3301270f}, testkit::kChainedTolerance);
  testkit::expectNear(tangentTouchPoint({0, 0}, {10, 0}, -5), {2.5f, 4.3301270f}, testkit::kChainedTolerance);
  // The radius to a touching point is perpendicular to the tangent, so the dot product must
  // vanish: -18.75 + 18.75.
  EXPECT_NEAR(dotProduct(left, Point2D{left.x - 10, left.y}), 0.0f, testkit::kChainedTolerance);
  EXPECT_FALSE(state.noSolution);
  // The point is 3 from the centre of a circle of radius 5. No tangent leaves from inside, and the
  // flag reports it.
  tangentTouchPoint({0, 0}, {3, 0}, 5);
  EXPECT_TRUE(state.noSolution);
  state = TangentArcState{};

  testkit::expectNear(touchPointToward({0, 0}, 15, {10, 0}), {15, 0}, testkit::kChainedTolerance);
  // The swapped arguments show the roles: the circle lies about (10, 0) and the tangent starts at
  // the origin. With radius 15 above, the origin is inside that circle, so the point is placed
  // straight ahead at 15.
  testkit::expectNear(touchPointToward({0, 0}, 3, {10, 0}), tangentTouchPoint({10, 0}, {0, 0}, 3),
                      testkit::kChainedTolerance);
  // The distance is both input and output. A negative one comes back positive, and the returned
  // angle is turned by half a turn to make up for it.
  float distance = -15;
  float angle = 0;
  EXPECT_NEAR(angleFromOffsetPoint({0, 0}, distance, {10, 0}, &angle), kHalfTurn,
              testkit::kRoundingTolerance);
  EXPECT_EQ(distance, 15.0f);
  EXPECT_NEAR(directionAngle({0, 0}, {0, -1}), 3.0f * kQuarterTurn, testkit::kRoundingTolerance);
}

TEST(TangentConstructions, FilletNearAPointAndTheFirstCrossing) {
  const SegmentGeom a = straightSegment({0, 0}, {10, 0});
  const SegmentGeom b = straightSegment({0, 0}, {0, 10});
  Point2D p{3, 3};
  // The point goes in as the place the fillet should be near and comes out as its touching point
  // on the first segment. Radius 2 in this corner means centre (2, 2), hence (2, 0).
  EXPECT_NE(filletNear(a, b, 2, kTol, &p), 0);
  testkit::expectNear(p, {2, 0}, testkit::kChainedTolerance);

  SegmentIntersection record;
  int count = 0;
  // The first segment stops 4 below the second, yet a crossing is counted at (1, 0), so the
  // segments are extended to full lines.
  testkit::expectNear(firstIntersection(record, straightSegment({1, -5}, {1, -4}), a, &count), {1, 0},
                      testkit::kChainedTolerance);
  EXPECT_EQ(count, 1);
  firstIntersection(record, a, straightSegment({0, 3}, {10, 3}), &count);
  EXPECT_EQ(count, 0);
}

}  // namespace tangent_circles_test
}  // namespace
}  // namespace engine
