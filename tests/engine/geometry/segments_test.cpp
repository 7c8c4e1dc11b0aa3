/*
 * Covers the basic operations on a single segment, straight or arc: walking along it, projecting
 * onto it, building arcs through points, tangents and step counts, followed by line crossings and
 * a band test. Many arc cases start from one quarter arc and change its end or its sweep. A
 * negative radius marks a straight segment, which is also how the arc builders report that they
 * found no usable arc. Results are mostly written through reference arguments, so some variables
 * are preset to odd values to show whether a call wrote them.
 */
#include "engine/geometry/segments.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace segments_test {

// Counterclockwise quarter arc of radius 10 about the origin, (10, 0) to (0, 10).
SegmentGeom quarterArc() {
  SegmentGeom s;
  s.start = {10, 0};
  s.end = {0, 10};
  s.centre = {0, 0};
  s.radius = 10.0f;
  s.sweep = kQuarterTurn;
  // Length must stay equal to radius times the size of the sweep, here about 15.708. A test that
  // changes the sweep to another size without updating it leaves the segment inconsistent.
  s.length = kQuarterTurn * 10.0f;
  return s;
}

TEST(Segments, PointAtDistanceExtrapolatesAlongLinesAndCircles) {
  Point2D p;
  pointAtDistanceOnSegment(straightSegment({0, 0}, {10, 0}), 4.0f, p);
  testkit::expectNear(p, {4, 0}, testkit::kComputedTolerance);
  pointAtDistanceOnSegment(straightSegment({0, 0}, {10, 0}), 12.0f, p);
  testkit::expectNear(p, {12, 0}, testkit::kComputedTolerance);
  // A segment of no length has no direction to walk in, so any distance ends at its start.
  pointAtDistanceOnSegment(straightSegment({3, 3}, {3, 3}), 5.0f, p);
  testkit::expectNear(p, {3, 3}, testkit::kComputedTolerance);
  pointAtDistanceOnSegment(quarterArc(), kQuarterTurn * 10.0f, p);
  testkit::expectNear(p, {0, 10}, testkit::kComputedTolerance);
  SegmentGeom cw = quarterArc();
  // Only the sweep changes; the stored end stays at (0, 10). The walk still arrives at (0, -10),
  // which shows that it depends on start, centre and sweep and not on the end.
  cw.sweep = -cw.sweep;
  pointAtDistanceOnSegment(cw, kQuarterTurn * 10.0f, p);
  testkit::expectNear(p, {0, -10}, testkit::kComputedTolerance);
}

TEST(Segments, ProjectionOnALineIsSignedAndUnclamped) {
  Point2D foot;
  float along = 0, offset = 0;
  projectPointOnSegment({5, 1}, straightSegment({0, 0}, {10, 0}), foot, along, offset);
  testkit::expectNear(foot, {5, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(along, 5);
  EXPECT_FLOAT_EQ(offset, 1);
  // The offset is positive to the left of the travel and negative to the right. The distance along
  // may exceed the length, so callers that need a point on the piece have to check it.
  projectPointOnSegment({12, -1}, straightSegment({0, 0}, {10, 0}), foot, along, offset);
  testkit::expectNear(foot, {12, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(along, 12);
  EXPECT_FLOAT_EQ(offset, -1);
  // A line shorter than the point tolerance is treated as its start point: along is 0 and the
  // offset is the plain distance, sqrt(9 + 16) = 5.
  projectPointOnSegment({3, 4}, straightSegment({0, 0}, {0.001f, 0}), foot, along, offset);
  EXPECT_EQ(along, 0.0f);
  EXPECT_FLOAT_EQ(offset, 5);
}

TEST(Segments, ProjectionOnAnArcReportsThePointBeforeTheStartWhenNearer) {
  Point2D foot;
  float along = 0, offset = 0;
  // This point is three quarter turns on from the start, 31.4 past the end, or one quarter turn
  // before the start. The second is nearer, so the distance comes out negative. The point (-10, 0)
  // is nearer to the end and stays positive.
  projectPointOnSegment({0, -10}, quarterArc(), foot, along, offset);
  EXPECT_NEAR(along, -15.708f, testkit::kChainedTolerance);
  EXPECT_NEAR(offset, 0.0f, testkit::kRoundingTolerance);
  projectPointOnSegment({-10, 0}, quarterArc(), foot, along, offset);
  EXPECT_NEAR(along, 31.4159f, testkit::kChainedTolerance);
  projectPointOnSegment({0, 20}, quarterArc(), foot, along, offset);
  testkit::expectNear(foot, {0, 10}, testkit::kComputedTolerance);
  EXPECT_NEAR(along, 15.708f, testkit::kChainedTolerance);
  // Outside the circle counts as positive: 20 - 10. On this counterclockwise arc that is the
  // right-hand side, the opposite of the sign rule for lines.
  EXPECT_FLOAT_EQ(offset, 10);
  // So close to the centre no direction to the circle can be trusted, and the projection falls
  // back on the arc's start.
  projectPointOnSegment({0.001f, 0}, quarterArc(), foot, along, offset);  // at the centre
  EXPECT_EQ(along, 0.0f);
  testkit::expectNear(foot, {10, 0}, testkit::kComputedTolerance);
}

TEST(Segments, SweepFromPoints) {
  SegmentGeom s = quarterArc();
  s.sweep = 0;
  arcSweepFromPoints(1, s);
  EXPECT_NEAR(s.sweep, kQuarterTurn, 1e-6);
  // The same two ends seen the other way round: a quarter turn less a full turn, or -270 degrees.
  arcSweepFromPoints(-1, s);
  EXPECT_NEAR(s.sweep, kQuarterTurn - kFullTurn, 1e-6);
  arcSweepFromPoints(0, s);  // zero sign: counterclockwise
  EXPECT_GT(s.sweep, 0.0f);
  s.start = {0, 0};
  // Ends that coincide give a sweep of zero, not a full circle; a caller wanting the circle must
  // set it itself.
  s.end = {0.002f, 0.002f};
  arcSweepFromPoints(1, s);
  EXPECT_EQ(s.sweep, 0.0f);
  EXPECT_FLOAT_EQ(s.radius, 10.0f);  // radius and length are not touched
}

TEST(Segments, ArcThroughThreePoints) {
  SegmentGeom s;
  arcThroughThreePoints({0, 0}, {1, 1}, {2, 0}, s);
  EXPECT_NEAR(s.sweep, -kHalfTurn, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.radius, 1.0f, testkit::kRoundingTolerance);
  testkit::expectNear(s.centre, {1, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(s.length, kHalfTurn, testkit::kRoundingTolerance);

  arcThroughThreePoints({0, 0}, {1, -1}, {2, 0}, s);  // the other way round
  EXPECT_NEAR(s.sweep, kHalfTurn, testkit::kRoundingTolerance);
  testkit::expectNear(s.centre, {1, 0}, testkit::kComputedTolerance);

  // The three points are almost in line and the circle through them would have a radius of about a
  // million, so the result is a straight segment between first and last.
  arcThroughThreePoints({0, 0}, {1, 0.001f}, {2000, 0}, s);  // huge radius: straight
  EXPECT_LT(s.radius, 0.0f);
  EXPECT_FLOAT_EQ(s.length, 2000.0f);

  // With equal ends the three points do not fix a circle. The middle point is taken as the
  // opposite one, which puts the centre halfway, at (1, 0), with radius 1.
  arcThroughThreePoints({0, 0}, {2, 0}, {0, 0}, s);  // back onto the start
  EXPECT_FLOAT_EQ(s.radius, 1.0f);
  testkit::expectNear(s.centre, {1, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(std::fabs(s.sweep), kFullTurn);
  EXPECT_FLOAT_EQ(s.length, std::fabs(s.sweep) * s.radius);
}

TEST(Segments, ArcThroughPointsRelaxed) {
  SegmentGeom s;
  arcThroughPointsRelaxed({0, 0}, {1, 1}, {2, 0}, 0.0f, s);
  EXPECT_NEAR(s.sweep, -kHalfTurn, testkit::kRoundingTolerance);
  testkit::expectNear(s.centre, {1, 0}, testkit::kComputedTolerance);
  // Half the turning: a flatter clockwise arc over the same chord.
  arcThroughPointsRelaxed({0, 0}, {1, 1}, {2, 0}, 0.5f, s);
  // A factor of 0.5 halves the sweep from -180 to -90 degrees. Over the chord of 2 the radius
  // becomes 1 / sin(45 degrees) = 1.414, and the centre drops to (1, -1).
  EXPECT_NEAR(s.sweep, -kQuarterTurn, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.radius, std::sqrt(2.0f), testkit::kRoundingTolerance);
  testkit::expectNear(s.centre, {1, -1}, testkit::kComputedTolerance);
  // Turning back almost onto itself: no arc.
  arcThroughPointsRelaxed({0, 0}, {10, 0}, {9, 0.5f}, 0.0f, s);
  EXPECT_LT(s.radius, 0.0f);
  // Even without an arc the segment must run to the requested last point, so a chain of segments
  // keeps its joints.
  testkit::expectNear(s.end, {9, 0.5f}, testkit::kComputedTolerance);
}

TEST(Segments, ArcThroughPointsByCircumcentre) {
  struct Case {
    Point2D s, e, m;
    bool arc;
    Point2D centre;
    float sweep;
  };
  // The middle point is the third argument here, but the second in arcThroughThreePoints. Middles
  // level with or above the start are listed because a method working with slopes would divide by
  // zero there. In the last case the centre is (1, -4/3) and the radius 5/3, so the arc would
  // sweep about 286 degrees, over the limit of 270.
  const Case cases[] = {
      {{0, 0}, {2, 0}, {1, 1}, true, {1, 0}, -kHalfTurn},   // middle left: clockwise
      {{0, 0}, {2, 0}, {1, -1}, true, {1, 0}, kHalfTurn},   // middle right: counterclockwise
      {{0, 0}, {2, 2}, {2, 0}, true, {1, 1}, kHalfTurn},    // middle level with the start
      {{0, 0}, {2, 2}, {0, 2}, true, {1, 1}, -kHalfTurn},   // middle above the start
      {{0, 0}, {0.05f, 0}, {0.02f, 1}, false, {}, 0},       // chord too short
      {{0, 0}, {4, 0}, {2, 0}, false, {}, 0},               // in line
      {{0, 0}, {2, 0}, {1, -3}, false, {}, 0},              // beyond three quarter turns
  };
  for (const Case& c : cases) {
    SegmentGeom seg;
    arcThroughPointsCircumcentreSegment(c.s, c.e, c.m, seg);
    if (c.arc) {
      testkit::expectNear(seg.centre, {c.centre.x, c.centre.y}, testkit::kComputedTolerance);
      EXPECT_NEAR(seg.sweep, c.sweep, testkit::kRoundingTolerance);
      EXPECT_NEAR(seg.length, std::fabs(seg.sweep) * seg.radius, testkit::kRoundingTolerance);
    } else {
      // A refused arc is still a complete segment: straight, with the chord as its length.
      EXPECT_LT(seg.radius, 0.0f);
      EXPECT_FLOAT_EQ(seg.length, pointDistance(c.s, c.e));
    }
  }
}

TEST(Segments, TangentCorner) {
  Point2D p;
  // The tangent at (10, 0) is the line x = 10 and the one at (0, 10) is y = 10; they meet in (10,
  // 10).
  arcTangentCorner(quarterArc(), p);
  testkit::expectNear(p, {10, 10}, testkit::kComputedTolerance);
  SegmentGeom cw = quarterArc();  // clockwise from (10, 0) round to (0, 10)
  cw.sweep = kQuarterTurn - kFullTurn;
  arcTangentCorner(cw, p);
  testkit::expectNear(p, {10, -10}, testkit::kComputedTolerance);
  arcTangentCorner(straightSegment({1, 2}, {5, 5}), p);
  testkit::expectNear(p, {1, 2}, testkit::kComputedTolerance);
  SegmentGeom half = quarterArc();  // parallel end tangents
  half.end = {-10, 0};
  half.sweep = kHalfTurn;
  arcTangentCorner(half, p);
  // The tangents of a half circle never meet, so no particular point is required, just one without
  // infinity or NaN.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Segments, EndTangent) {
  Point2D t;
  segmentEndTangent(straightSegment({0, 0}, {0, 5}), t);
  testkit::expectNear(t, {0, 1}, testkit::kComputedTolerance);
  segmentEndTangent(quarterArc(), t);
  testkit::expectNear(t, {-1, 0}, testkit::kComputedTolerance);
  SegmentGeom cw = quarterArc();
  cw.sweep = -cw.sweep;
  segmentEndTangent(cw, t);
  testkit::expectNear(t, {1, 0}, testkit::kComputedTolerance);
}

TEST(Segments, ArcStepCount) {
  float step = -7;
  int count = -7;
  arcStepCount(1, 2.0f, 10, 10, 0.01f, step, count);  // circle: one step
  EXPECT_EQ(count, 1);
  EXPECT_EQ(step, 2.0f);
  step = -7;
  arcStepCount(1, 2.0f, 0.001f, 0.001f, 0.01f, step, count);  // too small
  EXPECT_EQ(count, 0);
  // With a count of 0 the step keeps its old value, so a caller must look at the count before
  // using the step.
  EXPECT_EQ(step, -7.0f);
  arcStepCount(1, 0.0f, 10, 5, 0.01f, step, count);
  EXPECT_EQ(count, 0);
  // An ellipse with ratio 0.5: s = cbrt(256 * 0.5 * 0.01 / (0.75 * 30)).
  arcStepCount(1, 3.0f, 10, 5, 0.01f, step, count);
  // The cube root of 1.28 / 22.5 is about 0.385, and 3 / 0.385 is 7.8. Cutting that off and adding
  // one gives 8 steps, and the step is then stretched evenly to 3 / 8 = 0.375.
  const float s = std::cbrt(256 * 0.5f * 0.01f / (0.75f * 30));
  EXPECT_EQ(count, static_cast<int>(3.0f / s) + 1);
  EXPECT_FLOAT_EQ(step, 3.0f / count);
  // A zero second axis leaves no curvature to measure: 6 / 1.5708 = 3.8 rounds up to 4 steps. The
  // count is positive, and the step carries the sign of the sweep.
  arcStepCount(1, -6.0f, 100, 0, 0.01f, step, count);  // flat: quarter turns
  EXPECT_EQ(count, 4);
  EXPECT_FLOAT_EQ(step, -1.5f);
}

TEST(Segments, LineIntersections) {
  const Point2D angle[4] = {{0, 0}, {10, 0}, {1, 1}, {9, 1}};  // legs P1-P3 and P2-P4
  Point2D p;
  lineLineIntersection(angle, p);
  testkit::expectNear(p, {5, 5}, testkit::kComputedTolerance);
  const Point2D parallel[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  // Parallel legs yield a point that looks like any other result. Callers that must tell the
  // difference need lineIntersectionFlag, which reports it separately.
  lineLineIntersection(parallel, p);
  testkit::expectNear(p, {0, 0}, testkit::kComputedTolerance);

  int found = -1;
  // Here the first two points form one line and the last two the other, unlike the array order
  // above. The lines are unbounded: (5, 0) lies well past (1, 0).
  lineIntersectionFlag({0, 0}, {1, 0}, {5, -1}, {5, 1}, found, p);
  EXPECT_EQ(found, 1);
  testkit::expectNear(p, {5, 0}, testkit::kComputedTolerance);
  lineIntersectionFlag({0, 0}, {1, 0}, {0, 1}, {1, 1}, found, p);
  EXPECT_EQ(found, 0);
  // Two points closer than the point tolerance give no direction, so no crossing is reported
  // although the other line is sound.
  lineIntersectionFlag({0, 0}, {0.001f, 0}, {5, -1}, {5, 1}, found, p);
  EXPECT_EQ(found, 0);
}

TEST(Segments, PointInBand) {
  // Length and width are halved about the centre, so the band covers y from -4 to 6 and x from 0
  // to 2. That is why 5.5 is inside and 6.1 is not. A width of 0 still accepts a point 0.004 off
  // the axis.
  const Point2D v{0, 1};  // band 10 long along y, 2 wide, about (1, 1)
  EXPECT_TRUE(pointInBand({1, 5.5f}, {1, 1}, 10, 2, v));
  EXPECT_TRUE(pointInBand({1.004f, 1}, {1, 0}, 10, 0, v));
  EXPECT_FALSE(pointInBand({2.1f, 1}, {1, 1}, 10, 2, v));
  EXPECT_FALSE(pointInBand({1, 6.1f}, {1, 1}, 10, 2, v));
}

}  // namespace segments_test
}  // namespace
}  // namespace engine
