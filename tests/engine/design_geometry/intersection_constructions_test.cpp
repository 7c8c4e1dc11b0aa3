// Constructions on intersections: meeting points picked by selector, mode
// and orientation, items joined at their corner and the circle tangent to
// three lines. Expected points are worked out by hand.
#include "engine/design_geometry/intersection_constructions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace intersection_constructions_test {

SegmentGeom circle(Point2D centre, float radius, float startAngle, float sweep) {
  SegmentGeom s;
  s.centre = centre;
  s.radius = radius;
  s.sweep = sweep;
  polarPoint(centre, radius, startAngle, s.start);
  polarPoint(centre, radius, startAngle + sweep, s.end);
  s.length = std::fabs(sweep) * radius;
  return s;
}

ItemPtrOf<ConItem> conLine(Point2D p, Point2D direction) {
  ItemPtrOf<ConItem> con(newItemOf<ConItem>());
  con->form = 0;
  con->point = p;
  con->vector = direction;
  return con;
}

class IntersectionConstructions : public ::testing::Test {
 protected:
  void SetUp() override { engineStatus().statusCode.clear(); }
  void TearDown() override { engineStatus().statusCode.clear(); }
  bool failed() const { return engineStatus().statusCode.str() == "UILCON"; }
};

TEST_F(IntersectionConstructions, TwoConstructionLinesMeetUnbounded) {
  // Their pieces of length 100 start far from the crossing at (-200, 50).
  ItemPtrOf<ConItem> a = conLine({0, 0}, {-0.9701425f, 0.2425356f});  // through (-200, 50)
  ItemPtrOf<ConItem> b = conLine({-200, 0}, {0, 1});
  Point2D p;
  EXPECT_EQ(itemIntersectionPoint(*a, *b, kFirstHit, p), 2);
  testkit::expectNear(p, {-200, 50}, testkit::kChainedTolerance);
  ItemPtrOf<ConItem> parallel = conLine({0, 5}, {-0.9701425f, 0.2425356f});
  EXPECT_EQ(itemIntersectionPoint(*a, *parallel, kFirstHit, p), 0);
  EXPECT_TRUE(failed());
}

// A line across a circle of radius 5 about the origin meets it at x = -5
// and x = 5; the selector picks the first, the last or a numbered hit.
TEST_F(IntersectionConstructions, SelectorPicksTheHit) {
  ItemPtrOf<LineItem> line(makeLine({-10, 0}, {10, 0}));
  ItemPtrOf<LineItem> ring(makeLine({5, 0}, {5, 0}));
  ring->geometry = circle({0, 0}, 5.0f, 0.0f, kFullTurn);
  Point2D p;
  EXPECT_EQ(itemIntersectionPoint(*line, *ring, kFirstHit, p), 2);
  testkit::expectNear(p, {-5, 0}, testkit::kChainedTolerance);
  EXPECT_EQ(itemIntersectionPoint(*line, *ring, 1, p), 2);
  testkit::expectNear(p, {5, 0}, testkit::kChainedTolerance);
  EXPECT_EQ(itemIntersectionPoint(*line, *ring, kNumberedHit, p), 2);
  testkit::expectNear(p, {-5, 0}, testkit::kChainedTolerance);
  EXPECT_EQ(itemIntersectionPoint(*line, *ring, kNumberedHit + 7, p), 2);  // capped at the last
  testkit::expectNear(p, {5, 0}, testkit::kChainedTolerance);
  ItemPtrOf<LineItem> away(makeLine({-10, 8}, {10, 8}));
  const Point2D untouched{42, 42};
  p = untouched;
  EXPECT_EQ(itemIntersectionPoint(*away, *ring, kFirstHit, p), 0);
  EXPECT_TRUE(failed());
  testkit::expectNear(p, untouched, testkit::kChainedTolerance);
}

// The line y = 0 from (-2, 0) to (2, 0) and the circle of radius 5 about
// (0, 3): the infinite line meets it at x = -4 and x = 4.
TEST_F(IntersectionConstructions, ModesChooseByBoundsAndDistance) {
  const SegmentGeom line = straightSegment({-2, 0}, {2, 0});
  const SegmentGeom arc = circle({0, 3}, 5.0f, 0.0f, kFullTurn);
  struct Case {
    bool aUnbounded;
    int mode;
    bool fails;
    Point2D expected;
  } cases[] = {
      {false, 0, true, {}},        // both hits lie beyond the line's ends
      {true, 0, false, {-4, 0}},   // nearer the line's start
      {true, 1, false, {4, 0}},    // farther
      {false, 2, false, {4, 0}},   // only the start bounds it: x = 4 ahead
      {false, 3, false, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    engineStatus().statusCode.clear();
    Point2D p{99, 99};
    segmentIntersectionChoice(line, arc, c.aUnbounded, false, c.mode, p);
    EXPECT_EQ(failed(), c.fails);
    if (!c.fails) testkit::expectNear(p, c.expected, testkit::kChainedTolerance);
  }
  // Modes 4 and 5 take opposite hits.
  Point2D p4, p5;
  segmentIntersectionChoice(line, arc, false, false, 4, p4);
  segmentIntersectionChoice(line, arc, false, false, 5, p5);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_NEAR(std::fabs(p4.x), 4.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p4.x, -p5.x, testkit::kChainedTolerance);
}

// A line running past a circle without meeting it: only a workspace that
// allows it answers with the circle's point facing the line, and marks it.
TEST_F(IntersectionConstructions, NearestPointFallbackOnlyWhereAllowed) {
  const SegmentGeom ring = circle({0, 0}, 2.0f, 0.0f, kFullTurn);
  const SegmentGeom line = straightSegment({-5, 3}, {5, 3});
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  setCurrentWorkspace(owned.get());
  Point2D p{9, 9};
  segmentIntersectionOrNearest(ring, line, false, false, 0, p);
  EXPECT_TRUE(failed());
  testkit::expectNear(p, {9, 9}, testkit::kChainedTolerance);
  EXPECT_EQ(owned->markState.marks.get(), nullptr);

  engineStatus().statusCode.clear();
  owned->status = static_cast<int16_t>(owned->status | 0x100);
  segmentIntersectionOrNearest(ring, line, false, false, 0, p);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  testkit::expectNear(p, {0, 2}, testkit::kChainedTolerance);
  ASSERT_NE(owned->markState.marks.get(), nullptr);
  EXPECT_EQ(owned->markState.marks->typeCode, 2);

  // Two lines have no nearest point: the failure stands.
  engineStatus().statusCode.clear();
  segmentIntersectionOrNearest(straightSegment({0, 0}, {1, 0}), line, false, false, 0, p);
  EXPECT_TRUE(failed());
  setCurrentWorkspace(nullptr);
}

// The unbounded line y = 0 through the circle of radius 5 about (0, 3):
// two hits, x = -4 and x = 4; the side argument picks one of them.
TEST_F(IntersectionConstructions, UnboundedIntersectionBySide) {
  const SegmentGeom line = straightSegment({-1, 0}, {1, 0});
  const SegmentGeom arc = circle({0, 3}, 5.0f, 0.0f, kFullTurn);
  Point2D p0, p1;
  const int flag = unboundedIntersectionSide(line, arc, 0, p0);
  unboundedIntersectionSide(line, arc, 1, p1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_NEAR(std::fabs(p0.x), 4.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p0.x, -p1.x, testkit::kChainedTolerance);
  EXPECT_TRUE(flag == 0 || flag == 1);
  Point2D one;
  EXPECT_EQ(unboundedIntersectionSide(straightSegment({-1, 0}, {1, 0}), straightSegment({3, -1}, {3, 1}), 0, one), 1);
  testkit::expectNear(one, {3, 0}, testkit::kChainedTolerance);
  EXPECT_EQ(unboundedIntersectionSide(line, straightSegment({-1, 1}, {1, 1}), 0, one), 0);
  EXPECT_TRUE(failed());
}

TEST_F(IntersectionConstructions, ExtendLineOverBoxNeverShortens) {
  SegmentGeom line = straightSegment({2, 1}, {3, 1});
  extendLineOverBox({0, 10, 0, 5}, line);
  testkit::expectNear(line.start, {0, 1}, testkit::kChainedTolerance);
  testkit::expectNear(line.end, {10, 1}, testkit::kChainedTolerance);
  EXPECT_NEAR(line.length, 10.0f, testkit::kComputedTolerance);
  SegmentGeom longer = straightSegment({-5, 1}, {20, 1});
  extendLineOverBox({0, 10, 0, 5}, longer);
  testkit::expectNear(longer.start, {-5, 1}, testkit::kChainedTolerance);
  testkit::expectNear(longer.end, {20, 1}, testkit::kChainedTolerance);
}

TEST_F(IntersectionConstructions, CircleNormalFacesTheLine) {
  const SegmentGeom arc = circle({0, 0}, 2.0f, 0.0f, kQuarterTurn);
  Point2D n;
  float r = 0.0f;
  circleNormalTowardsLine(arc, straightSegment({-5, 6}, {5, 6}), n, r);
  testkit::expectNear(Point2D{n.x * r, n.y * r}, {0, 2}, testkit::kChainedTolerance);
  circleNormalTowardsLine(arc, straightSegment({5, -6}, {-5, -6}), n, r);
  testkit::expectNear(Point2D{n.x * r, n.y * r}, {0, -2}, testkit::kChainedTolerance);
}

// (0, 0)-(4, 0) and (5, 1)-(5, 5) meet where their extensions cross, at (5, 0).
TEST_F(IntersectionConstructions, JoinAtCorner) {
  Item* a = makeLine({0, 0}, {4, 0});
  Item* b = makeLine({5, 1}, {5, 5});
  joinItemsAtCorner(&a, &b);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  testkit::expectNear(asLine(a)->geometry.start, {0, 0}, testkit::kChainedTolerance);
  testkit::expectNear(asLine(a)->geometry.end, {5, 0}, testkit::kChainedTolerance);
  EXPECT_NEAR(asLine(a)->geometry.length, 5.0f, testkit::kChainedTolerance);
  testkit::expectNear(asLine(b)->geometry.start, {5, 0}, testkit::kChainedTolerance);
  testkit::expectNear(asLine(b)->geometry.end, {5, 5}, testkit::kChainedTolerance);
  freeItem(&a);
  freeItem(&b);

  // Collinear lines: a runs on to b's end, b shrinks to nothing there.
  a = makeLine({0, 0}, {4, 0});
  b = makeLine({6, 0}, {9, 0});
  joinItemsAtCorner(&a, &b);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  testkit::expectNear(asLine(a)->geometry.end, {9, 0}, testkit::kChainedTolerance);
  EXPECT_NEAR(asLine(b)->geometry.length, 0.0f, testkit::kRoundingTolerance);
  testkit::expectNear(asLine(b)->geometry.start, {9, 0}, testkit::kChainedTolerance);
  freeItem(&a);
  freeItem(&b);

  // Parallel lines side by side never meet.
  a = makeLine({0, 0}, {4, 0});
  b = makeLine({4, 1}, {0, 1});
  joinItemsAtCorner(&a, &b);
  EXPECT_TRUE(failed());
  testkit::expectNear(asLine(a)->geometry.end, {4, 0}, testkit::kChainedTolerance);
  freeItem(&a);
  freeItem(&b);
}

// The right triangle (0, 0), (4, 0), (0, 3): its incircle has radius
// (3 + 4 - 5) / 2 = 1 about (1, 1).
TEST_F(IntersectionConstructions, CircleTangentToThreeLines) {
  const SegmentGeom l1 = straightSegment({0, 0}, {4, 0});
  const SegmentGeom l2 = straightSegment({4, 0}, {0, 3});
  const SegmentGeom l3 = straightSegment({0, 3}, {0, 0});
  Point2D c;
  float r = 0.0f;
  ASSERT_EQ(circleTangentToThreeLines(l1, l2, l3, 0, c, r), 1);
  testkit::expectNear(c, {1, 1}, testkit::kChainedTolerance);
  EXPECT_NEAR(r, 1.0f, testkit::kComputedTolerance);
  // Another bisector gives an excircle: still tangent to all three lines.
  ASSERT_EQ(circleTangentToThreeLines(l1, l2, l3, 1, c, r), 1);
  for (const SegmentGeom* l : {&l1, &l2, &l3}) {
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(c, *l, foot, along, offset);
    EXPECT_NEAR(std::fabs(offset), r, testkit::kChainedTolerance);
  }
  // Two parallel lines 2 apart and one across: the bisectors of the turns
  // into and out of the crossing line are parallel; the other one at the
  // first corner finds the circle of radius 1 between them.
  const SegmentGeom upper = straightSegment({0, 2}, {4, 2});
  EXPECT_EQ(circleTangentToThreeLines(l1, upper, l3, 0, c, r), 0);
  ASSERT_EQ(circleTangentToThreeLines(l1, upper, l3, 1, c, r), 1);
  testkit::expectNear(c, {1, 1}, testkit::kChainedTolerance);
  EXPECT_NEAR(r, 1.0f, testkit::kComputedTolerance);
  EXPECT_EQ(circleTangentToThreeLines(l1, straightSegment({0, 2}, {4, 2}), straightSegment({0, 5}, {3, 5}), 0, c, r),
            0);
  EXPECT_EQ(circleTangentToThreeLines(l1, straightSegment({1, 1}, {1.001f, 1}), l3, 0, c, r), 0);
}

}  // namespace intersection_constructions_test
}  // namespace
}  // namespace engine
