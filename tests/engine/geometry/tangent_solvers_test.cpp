// Circles and lines touching two elements: each solution is checked by its
// distances from the elements (worked out independently of the solver), the
// solution codes by the sides they put the elements on.
#include "engine/geometry/tangent_solvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace tangent_solvers_test {

constexpr float kTwoPi = 6.28318531f;

ConstructionElement pointElement(float x, float y) {
  ConstructionElement e;
  e.kind = ConstructionElementKind::Point;
  e.point = {x, y};
  return e;
}

// Radius -1 marks the segment as straight. The length is filled in by hand and has to match the
// ends.
ConstructionElement lineElement(Point2D a, Point2D b) {
  ConstructionElement e;
  e.kind = ConstructionElementKind::Line;
  e.segment.radius = -1.0f;
  e.segment.start = a;
  e.segment.end = b;
  e.segment.length = std::hypot(b.x - a.x, b.y - a.y);
  return e;
}

// The direction is carried by the sign of the sweep alone, while radius and length stay positive.
// It matters to the side codes, since the inside of a counterclockwise circle is its left and the
// inside of a clockwise one its right.
ConstructionElement circleElement(Point2D c, float r, bool counterclockwise = true) {
  ConstructionElement e;
  e.kind = ConstructionElementKind::Circle;
  e.segment.centre = c;
  e.segment.radius = r;
  e.segment.start = e.segment.end = {c.x + r, c.y};
  e.segment.sweep = counterclockwise ? kTwoPi : -kTwoPi;
  e.segment.length = kTwoPi * r;
  return e;
}

// Signed distance of p from the infinite line a-b, positive on its left.
float sideDistance(Point2D a, Point2D b, Point2D p) {
  // For the line from (0, 0) to (10, 0) and the point (5, 1) this is 10 / 10 = 1. The two points
  // must differ.
  return cross(b - a, p - a) / length(b - a);
}

// The lines are 10 apart, exactly the diameter for radius 5. Such a circle fits anywhere along the
// strip, so the answer is kTangentOverlap rather than one chosen circle.
TEST(CircleTangentToTwo, ParallelLinesOverlapOrMiss) {
  const ConstructionElement l1 = lineElement({0, 0}, {10, 0});
  const ConstructionElement l2 = lineElement({0, 10}, {10, 10});
  ConstructionRecord r;
  // Code 2: line 1 on the circle's left side, line 2 on its right: facing.
  EXPECT_EQ(circleTangentToTwo(2, l1, l2, 5.0f, &r), kTangentOverlap);
  // A diameter of 8 cannot reach across a gap of 10.
  EXPECT_EQ(circleTangentToTwo(2, l1, l2, 4.0f, &r), kTangentNone);
}

TEST(CircleTangentToTwo, PointsTooFarApartHaveNoCircle) {
  ConstructionRecord r;
  // A circle of radius 5 spans at most 10, and the points are 20 apart.
  EXPECT_EQ(circleTangentToTwo(1, pointElement(0, 0), pointElement(20, 0), 5.0f, &r), kTangentNone);
  ASSERT_EQ(circleTangentToTwo(1, pointElement(0, 0), pointElement(8, 0), 5.0f, &r), kTangentFound);
  // Form 1 marks a record that holds a circle, with its centre in point. Records of tangent lines
  // have form 0.
  EXPECT_EQ(r.form, 1);
  EXPECT_NEAR(pointDistance(r.point, {0, 0}), 5.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(pointDistance(r.point, {8, 0}), 5.0f, testkit::kChainedTolerance);
  // The radius is not stored as a number of its own: it is the length of the record's vector.
  EXPECT_NEAR(std::hypot(r.vector.x, r.vector.y), 5.0f, testkit::kRoundingTolerance);
  // The sign chooses the other of the two centres (4, 3) and (4, -3).
  ConstructionRecord other;
  ASSERT_EQ(circleTangentToTwo(-1, pointElement(0, 0), pointElement(8, 0), 5.0f, &other), kTangentFound);
  // Half the chord is 4, so the centre lies sqrt(25 - 16) = 3 off the line through the points.
  // Which sign gives which centre is not fixed here, only that they are opposite.
  EXPECT_NEAR(std::fabs(r.point.y), 3.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(other.point.y, -r.point.y, testkit::kChainedTolerance);
}

TEST(CircleTangentToTwo, TheCodeChoosesTheSidesOfTwoLines) {
  const ConstructionElement l1 = lineElement({0, 0}, {10, 0});
  const ConstructionElement l2 = lineElement({0, 0}, {0, 10});
  // Size e: line 1 left for 1 and 2, line 2 left for 1 and 3.
  const struct { int code; float x, y; } cases[] = {{1, -2, 2}, {2, 2, 2}, {3, -2, -2}, {4, 2, -2}};
  for (const auto& c : cases) {
    ConstructionRecord r;
    ASSERT_EQ(circleTangentToTwo(c.code, l1, l2, 2.0f, &r), kTangentFound) << c.code;
    EXPECT_NEAR(r.point.x, c.x, testkit::kChainedTolerance) << c.code;
    EXPECT_NEAR(r.point.y, c.y, testkit::kChainedTolerance) << c.code;
  }
}

TEST(CircleTangentToTwo, ALineAndACircle) {
  const ConstructionElement l = lineElement({-10, 0}, {10, 0});
  const ConstructionElement c = circleElement({0, 6}, 2.0f);
  for (int code : {1, -1, 2, -2, 3, -3, 4, -4}) {
    ConstructionRecord r;
    if (circleTangentToTwo(code, l, c, 1.5f, &r) != kTangentFound) continue;
    EXPECT_NEAR(std::fabs(sideDistance({-10, 0}, {10, 0}, r.point)), 1.5f, testkit::kChainedTolerance)
        << code;
    const float d = pointDistance(r.point, {0, 6});
    EXPECT_TRUE(std::fabs(d - 3.5f) < 1e-3f || std::fabs(d - 0.5f) < 1e-3f) << code << " " << d;
  }
}

// Codes 1 and 4 give the outer tangents, with both centres on one side, and codes 2 and 3 the
// inner ones, which pass between the circles. The lines are judged by signed distances, so the
// direction the solver gives them does not matter.
TEST(LineTangentToTwo, OuterAndInnerTangentsOfEqualCircles) {
  const ConstructionElement c1 = circleElement({0, 0}, 2.0f);
  const ConstructionElement c2 = circleElement({10, 0}, 2.0f);
  std::vector<float> outer;
  for (int code : {1, 4}) {
    ConstructionRecord r;
    ASSERT_TRUE(lineTangentToTwo(code, c1, c2, &r)) << code;
    EXPECT_EQ(r.form, 0);
    // A line record holds a point and a direction, and a second point is needed to measure from.
    // The vector need not have unit length, as sideDistance divides by it.
    const Point2D b{r.point.x + r.vector.x, r.point.y + r.vector.y};
    const float d1 = sideDistance(r.point, b, {0, 0});
    const float d2 = sideDistance(r.point, b, {10, 0});
    EXPECT_NEAR(std::fabs(d1), 2.0f, testkit::kChainedTolerance);
    EXPECT_NEAR(d1, d2, testkit::kChainedTolerance) << code;  // both centres on one side
    outer.push_back(r.point.y);
  }
  // The codes must give the two different tangents, one at y = 2 and one at y = -2, in whichever
  // order.
  EXPECT_NEAR(outer[0], -outer[1], testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(outer[0]), 2.0f, testkit::kChainedTolerance);
  std::vector<float> inner;
  for (int code : {2, 3}) {
    ConstructionRecord r;
    ASSERT_TRUE(lineTangentToTwo(code, c1, c2, &r)) << code;
    const Point2D b{r.point.x + r.vector.x, r.point.y + r.vector.y};
    const float d1 = sideDistance(r.point, b, {0, 0});
    const float d2 = sideDistance(r.point, b, {10, 0});
    EXPECT_NEAR(std::fabs(d1), 2.0f, testkit::kChainedTolerance);
    EXPECT_NEAR(d1, -d2, testkit::kChainedTolerance) << code;  // the centres on either side
    // The record's point is the touching point on the first circle. Here it is at x = 2^2 / 5 =
    // 0.8, because the inner tangents cross midway at (5, 0).
    EXPECT_NEAR(pointDistance(r.point, {0, 0}), 2.0f, testkit::kChainedTolerance);
    inner.push_back(r.point.y);
  }
  EXPECT_NEAR(inner[0], -inner[1], testkit::kChainedTolerance);
  ConstructionRecord r;
  // A straight line as one of the elements is refused.
  EXPECT_FALSE(lineTangentToTwo(1, lineElement({0, 0}, {1, 0}), c2, &r));
  // The centres are 3 apart, less than the radii's sum of 4.
  EXPECT_FALSE(lineTangentToTwo(2, c1, circleElement({3, 0}, 2.0f), &r));  // overlapping: no inner tangent
}

// Turning the first circle clockwise changes which code belongs to which tangent, so the test does
// not say what a given code yields. It checks that whatever line is returned touches both circles.
TEST(LineTangentToTwo, ClockwiseCirclesStillGiveCommonTangents) {
  const ConstructionElement c1 = circleElement({0, 0}, 1.0f, false);
  const ConstructionElement c2 = circleElement({10, 3}, 2.0f);
  int found = 0;
  for (int code : {1, -1, 2, -2, 4, -4}) {
    ConstructionRecord r;
    if (!lineTangentToTwo(code, c1, c2, &r)) continue;
    ++found;
    const Point2D b{r.point.x + r.vector.x, r.point.y + r.vector.y};
    EXPECT_NEAR(std::fabs(sideDistance(r.point, b, {0, 0})), 1.0f, testkit::kChainedTolerance) << code;
    EXPECT_NEAR(std::fabs(sideDistance(r.point, b, {10, 3})), 2.0f, testkit::kChainedTolerance) << code;
    EXPECT_NEAR(pointDistance(r.point, {0, 0}), 1.0f, testkit::kChainedTolerance)
        << code;  // from its touching point on circle 1
  }
  // Without this count the loop would pass even if the solver refused every code. The circles are
  // over 10 apart with radii 1 and 2, so they have four common tangents. The count is of codes,
  // not of distinct lines.
  EXPECT_GE(found, 4);
}

TEST(ArcsThroughAPoint, TouchingALineAndACircle) {
  SegmentGeom line;
  line.radius = -1.0f;
  line.start = {-20, 0};
  line.end = {20, 0};
  const Point2D q{6, 8};
  const Point2D p{0, 3};
  std::vector<SegmentGeom> arcs;
  // The solver returns the number of arcs and fills the vector. The arcs pass through p, touch the
  // line y = 0 and touch the circle of radius 2 about q.
  const int n = arcsTangentLineCirclePoint(line, q, 2.0f, p, &arcs);
  ASSERT_GE(n, 2);
  for (const SegmentGeom& arc : arcs) {
    EXPECT_NEAR(pointDistance(arc.centre, p), arc.radius, 2e-3f);
    // The line is y = 0, so the centre's height is its distance from the line and must equal the
    // radius.
    EXPECT_NEAR(std::fabs(arc.centre.y), arc.radius, 2e-3f);
    const float d = pointDistance(arc.centre, q);
    // The arc may touch the circle from outside, with the centres r + 2 apart, or from inside,
    // with them |r - 2| apart. Both are valid solutions.
    EXPECT_TRUE(std::fabs(d - (arc.radius + 2.0f)) < 2e-3f || std::fabs(d - std::fabs(arc.radius - 2.0f)) < 2e-3f);
    EXPECT_NEAR(arc.start.y, 0.0f, testkit::kChainedTolerance);  // from the touching point on the line
    EXPECT_NEAR(pointDistance(arc.end, q), 2.0f, 2e-3f);
  }
  // A point on the line gives nothing.
  EXPECT_EQ(arcsTangentLineCirclePoint(line, q, 2.0f, {3, 0}, &arcs), 0);
}

TEST(ArcsThroughAPoint, TouchingTwoLines) {
  SegmentGeom l1;
  l1.radius = -1.0f;
  l1.start = {0, 0};
  l1.end = {10, 0};
  SegmentGeom l2 = l1;
  l2.end = {0, 10};
  std::vector<SegmentGeom> arcs;
  // The count has to be asserted, since the next lines index both arcs.
  ASSERT_EQ(arcsTangentTwoLinesPoint(l1, l2, {1, 2}, &arcs), 2);
  // Circles centred (r, r) through (1, 2): r = 5 +- sqrt(20) ... by hand:
  // (1 - r)^2 + (2 - r)^2 = r^2  ->  r^2 - 6r + 5 = 0  ->  r = 1 or 5.
  std::vector<float> radii{arcs[0].radius, arcs[1].radius};
  // Sorting keeps the test free of the order in which the solver lists its solutions.
  std::sort(radii.begin(), radii.end());
  EXPECT_NEAR(radii[0], 1.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(radii[1], 5.0f, testkit::kChainedTolerance);
  for (const SegmentGeom& arc : arcs) {
    // An arc runs from its touching point on the first line, the x axis, to the one on the second,
    // the y axis.
    EXPECT_NEAR(arc.start.y, 0.0f, testkit::kChainedTolerance);
    EXPECT_NEAR(arc.end.x, 0.0f, testkit::kChainedTolerance);
  }
  // Parallel lines 4 apart: radius 2 on the middle line; outside the strip none.
  SegmentGeom l3 = l1;
  l3.start = {0, 4};
  l3.end = {10, 4};
  // Both centres lie on y = 2, at x = 5 - sqrt(3) and 5 + sqrt(3), because the point (5, 1) is 1
  // below the middle line.
  ASSERT_EQ(arcsTangentTwoLinesPoint(l1, l3, {5, 1}, &arcs), 2);
  for (const SegmentGeom& arc : arcs) {
    EXPECT_NEAR(arc.radius, 2.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(arc.centre.y, 2.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(pointDistance(arc.centre, {5, 1}), 2.0f, testkit::kChainedTolerance);
  }
  EXPECT_EQ(arcsTangentTwoLinesPoint(l1, l3, {5, 5}, &arcs), 0);
}

// Codes and the left flag are tried in combination, and those without a solution are skipped. The
// circles found must have their centre equally far from both axes and from (1, 2), which radius 1
// and radius 5 satisfy.
TEST(CircleThroughPoint, TouchesBothLinesAndPassesThroughThePoint) {
  const ConstructionElement l1 = lineElement({0, 0}, {10, 0});
  const ConstructionElement l2 = lineElement({0, 0}, {0, 10});
  ConstructionRecord r;
  bool found = false;
  for (int code : {1, -1, 2, -2, 3, -3, 4, -4}) {
    for (bool left : {false, true}) {
      if (!circleThroughPointTangentToTwo(l1, l2, code, {1, 2}, left, &r)) continue;
      found = true;
      const float radius = std::hypot(r.vector.x, r.vector.y);
      EXPECT_NEAR(std::fabs(r.point.y), radius, 2e-3f);
      EXPECT_NEAR(std::fabs(r.point.x), radius, 2e-3f);
      EXPECT_NEAR(pointDistance(r.point, {1, 2}), radius, 2e-3f);
    }
  }
  // Keeps the test from passing when each combination was skipped.
  EXPECT_TRUE(found);
}

// The sign of a given radius chooses the contact. Positive asks for outside contact, with the
// centres radius + r1 apart, and negative for inside contact, with |radius - 1| for the first
// circle.
TEST(CircleThroughPoint, TouchingTwoCircles) {
  const Point2D p{5, 5};
  for (const float r1 : {1.0f, -1.0f}) {
    for (const float r2 : {2.0f, -2.0f}) {
      SegmentGeom arc;
      if (!arcTouchingTwoCircles({0, 0}, r1, {10, 0}, r2, p, &arc)) continue;
      EXPECT_NEAR(pointDistance(arc.centre, p), arc.radius, 2e-3f);
      EXPECT_NEAR(pointDistance(arc.centre, {0, 0}), std::fabs(arc.radius + r1), 2e-3f);
      EXPECT_NEAR(pointDistance(arc.centre, {10, 0}), std::fabs(arc.radius + r2), 2e-3f);
      // The arc starts on the first circle and ends on the second, and these distances are the
      // plain radii whatever sign was passed in.
      EXPECT_NEAR(pointDistance(arc.start, {0, 0}), 1.0f, 2e-3f);
      EXPECT_NEAR(pointDistance(arc.end, {10, 0}), 2.0f, 2e-3f);
    }
  }
  // Two points: the circle through them and p.
  ConstructionRecord r;
  // The centre is (4, 0), as it is 4 from (0, 0), (8, 0) and (4, 4). It lies on the line joining
  // the two points, so it has no side of that line.
  ASSERT_TRUE(circleThroughPointTangentToTwo(pointElement(0, 0), pointElement(8, 0), 1, {4, 4}, false, &r));
  EXPECT_NEAR(r.point.x, 4.0f, 1e-2f);
  EXPECT_NEAR(r.point.y, 0.0f, 1e-2f);
}

// nearCodeForCircles turns two near points into a code, and circleTangentToTwo then uses that code
// with the same elements and radius. Mostly the resulting circle is checked rather than the code,
// so the two functions have to agree on the numbering.
TEST(NearCodes, NearPointsChooseTheCircleBetweenThem) {
  const ConstructionElement l1 = lineElement({0, 0}, {10, 0});
  const ConstructionElement l2 = lineElement({0, 0}, {0, 10});
  int code = 0;
  nearCodeForCircles({5, 0.1f}, l1, {0.1f, 5}, l2, 2.0f, &code);
  ConstructionRecord r;
  ASSERT_EQ(circleTangentToTwo(code, l1, l2, 2.0f, &r), kTangentFound);
  EXPECT_NEAR(r.point.x, 2.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(r.point.y, 2.0f, testkit::kChainedTolerance);
  nearCodeForCircles({5, 0.1f}, l1, {0.1f, -5}, l2, 2.0f, &code);
  ASSERT_EQ(circleTangentToTwo(code, l1, l2, 2.0f, &r), kTangentFound);
  EXPECT_NEAR(r.point.x, 2.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(r.point.y, -2.0f, testkit::kChainedTolerance);
  // Two points: the side of the centre line the near points lie on.
  nearCodeForCircles({4, 3}, pointElement(0, 0), {4, 3}, pointElement(8, 0), 5.0f, &code);
  // The centre line runs from (0, 0) to (8, 0), so (4, 3) is on its left and gives 1, and (4, -3)
  // gives -1.
  EXPECT_EQ(code, 1);
  nearCodeForCircles({4, -3}, pointElement(0, 0), {4, -3}, pointElement(8, 0), 5.0f, &code);
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(nearCodeForLines({0, 0}, l1, {0, 0}, l2, &code));
  // The near points lie just above the tops of two equal circles, where an outer tangent runs.
  // Only success is asserted, not the code.
  ASSERT_TRUE(nearCodeForLines({0, 2.1f}, circleElement({0, 0}, 2), {10, 2.1f}, circleElement({10, 0}, 2), &code));
}

// Left of the direction of travel is 1 and right is -1. For a circle this makes the inside 1 when
// it runs counterclockwise, and reversing the circle swaps the signs.
TEST(SegmentSides, PointSideAndOppositeTangents) {
  SegmentGeom line;
  line.radius = -1.0f;
  line.start = {0, 0};
  line.end = {10, 0};
  EXPECT_EQ(pointSideOfSegment(line, {5, 1}), 1);
  EXPECT_EQ(pointSideOfSegment(line, {5, -1}), -1);
  const ConstructionElement ccw = circleElement({0, 0}, 5);
  const ConstructionElement cw = circleElement({0, 0}, 5, false);
  EXPECT_EQ(pointSideOfSegment(ccw.segment, {1, 1}), 1);
  EXPECT_EQ(pointSideOfSegment(ccw.segment, {9, 1}), -1);
  EXPECT_EQ(pointSideOfSegment(cw.segment, {9, 1}), 1);
  SegmentGeom back = line;
  // Swapping the ends reverses the direction but keeps the same points, so the tangents at (5, 0)
  // are exactly opposite.
  std::swap(back.start, back.end);
  EXPECT_TRUE(tangentsRunOpposite({5, 0}, line, back));
  EXPECT_FALSE(tangentsRunOpposite({5, 0}, line, line));
  // At the bottom of a counterclockwise circle the tangent runs along +x.
  EXPECT_FALSE(tangentsRunOpposite({0, -5}, ccw.segment, line));
  EXPECT_TRUE(tangentsRunOpposite({0, -5}, cw.segment, line));
}

TEST(UiForms, FullCircleAndThreeElements) {
  SegmentGeom circle;
  // The sign of the radius sets the direction: -5 gives a circle of radius 5 with a negative
  // sweep. The return value is 1 for a circle and 0 for none.
  ASSERT_EQ(circleTangentToTwoForUi(pointElement(0, 0), pointElement(8, 0), -5.0f, 1, &circle), 1);
  EXPECT_NEAR(circle.radius, 5.0f, testkit::kRoundingTolerance);
  EXPECT_LT(circle.sweep, 0.0f);
  EXPECT_NEAR(pointDistance(circle.centre, {0, 0}), 5.0f, testkit::kChainedTolerance);
  EXPECT_EQ(circleTangentToTwoForUi(pointElement(0, 0), pointElement(20, 0), 5.0f, 1, &circle), 0);
  // The status code is shared by the whole engine, so it is cleared first to make sure the text
  // read below comes from this call, and again at the end so that it does not leak into later
  // tests.
  engineStatus().statusCode.clear();
  singleTangentCode(1, pointElement(0, 0), pointElement(1, 0), pointElement(2, 0), engineStatus().statusCode);
  // Just the first six characters are compared, so whatever follows them in the buffer plays no
  // part.
  EXPECT_EQ(std::string(engineStatus().statusCode.text.data(), 6), "UICCOD");
  engineStatus().statusCode.clear();
}

}  // namespace tangent_solvers_test
}  // namespace
}  // namespace engine
