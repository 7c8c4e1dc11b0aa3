// Fillets between lines and arcs, with the expected blends worked out by hand
// from the corner geometry.
#include "engine/geometry/fillets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace fillets_test {

void expectSame(const SegmentGeom& a, const SegmentGeom& b) {
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.radius, b.radius);
  EXPECT_EQ(a.sweep, b.sweep);
  EXPECT_EQ(a.start.x, b.start.x);
  EXPECT_EQ(a.start.y, b.start.y);
  EXPECT_EQ(a.end.x, b.end.x);
  EXPECT_EQ(a.end.y, b.end.y);
}

std::string status() { return engineStatus().statusCode.str(); }

class Fillets : public ::testing::Test {
 protected:
  void SetUp() override { engineStatus().statusCode.clear(); }
  void TearDown() override { engineStatus().statusCode.clear(); }
};

// The quarter-turn corner at (10, 0): the blend of radius 2 sits in the
// corner with its centre at (8, 2).
TEST_F(Fillets, RightAngleCornerOfTwoLines) {
  SegmentGeom l1 = straightSegment({0, 0}, {10, 0});
  SegmentGeom l2 = straightSegment({10, 0}, {10, 10});
  SegmentGeom blend;
  filletLines(2.0f, l1, l2, blend, engineStatus().statusCode);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  testkit::expectNear(blend.centre, {8, 2}, testkit::kComputedTolerance);
  testkit::expectNear(blend.start, {8, 0}, testkit::kComputedTolerance);
  testkit::expectNear(blend.end, {10, 2}, testkit::kComputedTolerance);
  EXPECT_NEAR(blend.sweep, kQuarterTurn, testkit::kRoundingTolerance);
  EXPECT_NEAR(blend.length, 2.0f * kQuarterTurn, testkit::kComputedTolerance);
  testkit::expectNear(l1.end, {8, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(l1.length, 8.0f, testkit::kComputedTolerance);
  testkit::expectNear(l2.start, {10, 2}, testkit::kComputedTolerance);
  EXPECT_NEAR(l2.length, 8.0f, testkit::kComputedTolerance);
}

// A fillet that cannot be made leaves both segments as they were.
TEST_F(Fillets, FailuresLeaveTheLinesAsTheyWere) {
  struct Case {
    const char* name;
    SegmentGeom l1, l2;
    float r;
    const char* status;
  } cases[] = {
      {"in line", straightSegment({0, 0}, {10, 0}), straightSegment({10, 0}, {20, 0}), 2.0f, "WILNBL"},
      {"radius too large", straightSegment({0, 0}, {10, 0}), straightSegment({10, 0}, {10, 10}), 20.0f, "UILCON"},
      {"line too short", straightSegment({9.91f, 0}, {10, 0}), straightSegment({10, 0}, {10, 10}), 0.01f, "UILCON"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    engineStatus().statusCode.clear();
    const SegmentGeom before1 = c.l1, before2 = c.l2;
    SegmentGeom blend;
    filletLines(c.r, c.l1, c.l2, blend, engineStatus().statusCode);
    EXPECT_EQ(status(), c.status);
    expectSame(c.l1, before1);
    expectSame(c.l2, before2);
  }
}

// A line running on tangentially into an arc, or two arcs continuing each
// other (an S bend), need no blend; both are left as they were.
TEST_F(Fillets, TangentContinuationsNeedNoBlend) {
  SegmentGeom line = straightSegment({0, 0}, {10, 0});
  SegmentGeom onward = testkit::polarArcGeometry({10, 5}, 5.0f, -kQuarterTurn, kQuarterTurn);
  const SegmentGeom lineBefore = line;
  SegmentGeom blend;
  filletLineArc(1.0f, line, onward, blend, engineStatus().statusCode);
  EXPECT_EQ(status(), "WILNBL");
  expectSame(line, lineBefore);

  engineStatus().statusCode.clear();
  SegmentGeom a1 = testkit::polarArcGeometry({0, 0}, 5.0f, -kQuarterTurn, kQuarterTurn);
  SegmentGeom a2 = testkit::polarArcGeometry({10, 0}, 5.0f, kHalfTurn, -kQuarterTurn);
  const SegmentGeom a1Before = a1, a2Before = a2;
  filletArcs(1.0f, a1, a2, blend, engineStatus().statusCode);
  EXPECT_EQ(status(), "WILNBL");
  expectSame(a1, a1Before);
  expectSame(a2, a2Before);
}

// A construction does nothing while the status word holds a code.
TEST_F(Fillets, PendingStatusStopsTheConstruction) {
  engineStatus().statusCode.set(status::UILCON);
  SegmentGeom l1 = straightSegment({0, 0}, {10, 0});
  SegmentGeom l2 = straightSegment({10, 0}, {10, 10});
  const SegmentGeom before = l1;
  SegmentGeom blend;
  filletLines(2.0f, l1, l2, blend, engineStatus().statusCode);
  expectSame(l1, before);
}

// The line (0, 0)-(10, 0) runs into the clockwise arc about (15, 0) of
// radius 5 heading north. The blend of radius 1 lies above the line and
// outside the circle: its centre is 1 above the line and 6 from (15, 0),
// so at (15 - sqrt 35, 1); it touches the circle 5/6 of the way to it.
TEST_F(Fillets, LineIntoArc) {
  const float root35 = std::sqrt(35.0f);
  SegmentGeom line = straightSegment({0, 0}, {10, 0});
  SegmentGeom a = testkit::polarArcGeometry({15, 0}, 5.0f, kHalfTurn, -kQuarterTurn);
  SegmentGeom blend;
  filletLineArc(1.0f, line, a, blend, engineStatus().statusCode);
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << status();
  const Point2D centre{15.0f - root35, 1.0f};
  const Point2D touch{15.0f - 5.0f * root35 / 6.0f, 5.0f / 6.0f};
  testkit::expectNear(blend.centre, centre, testkit::kComputedTolerance);
  testkit::expectNear(blend.start, {15.0f - root35, 0}, testkit::kComputedTolerance);
  testkit::expectNear(blend.end, touch, testkit::kComputedTolerance);
  EXPECT_GT(blend.sweep, 0.0f);  // turns left, as the path does
  EXPECT_NEAR(blend.sweep, kQuarterTurn - std::asin(1.0f / 6.0f), testkit::kComputedTolerance);
  testkit::expectNear(line.end, {15.0f - root35, 0}, testkit::kComputedTolerance);
  testkit::expectNear(a.start, touch, testkit::kComputedTolerance);
  testkit::expectNear(a.end, {15, 5}, testkit::kComputedTolerance);
  EXPECT_NEAR(a.sweep, -(kQuarterTurn - std::asin(1.0f / 6.0f)), testkit::kComputedTolerance);
  EXPECT_NEAR(a.length, 5.0f * std::fabs(a.sweep), testkit::kComputedTolerance);
}

// An arc too short to reach the tangent point would have to grow: refused,
// and the line is not trimmed either. One that just reaches it is used up.
TEST_F(Fillets, ArcThatWouldHaveToGrowOrIsUsedUp) {
  const float needed = std::asin(1.0f / 6.0f);  // the arc's turn up to the tangent point
  SegmentGeom line = straightSegment({0, 0}, {10, 0});
  SegmentGeom shortArc = testkit::polarArcGeometry({15, 0}, 5.0f, kHalfTurn, -0.15f);
  const SegmentGeom lineBefore = line, arcBefore = shortArc;
  SegmentGeom blend;
  filletLineArc(1.0f, line, shortArc, blend, engineStatus().statusCode);
  EXPECT_EQ(status(), "UILCON");
  expectSame(line, lineBefore);
  expectSame(shortArc, arcBefore);

  engineStatus().statusCode.clear();
  SegmentGeom usedUp = testkit::polarArcGeometry({15, 0}, 5.0f, kHalfTurn, -(needed + 0.0004f));
  filletLineArc(1.0f, line, usedUp, blend, engineStatus().statusCode);
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << status();
  EXPECT_EQ(usedUp.length, 0.0f);
  EXPECT_EQ(usedUp.sweep, 0.0f);
  testkit::expectNear(blend.end, usedUp.end, engine::kPointTolerance);
}

// Two clockwise arcs meeting at a cusp at the origin, about (-5, 0) and
// (5, 0) with radius 5: the blend of radius 1 touches both from outside,
// its centre 6 from each centre, so at (0, sqrt 11).
TEST_F(Fillets, ArcIntoArc) {
  SegmentGeom a1 = testkit::polarArcGeometry({-5, 0}, 5.0f, kQuarterTurn, -kQuarterTurn);
  SegmentGeom a2 = testkit::polarArcGeometry({5, 0}, 5.0f, kHalfTurn, -kQuarterTurn);
  SegmentGeom blend;
  filletArcs(1.0f, a1, a2, blend, engineStatus().statusCode);
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << status();
  const float h = std::sqrt(11.0f);
  testkit::expectNear(blend.centre, {0, h}, testkit::kComputedTolerance);
  testkit::expectNear(blend.start, {-5.0f / 6.0f, h - h / 6.0f}, testkit::kComputedTolerance);
  testkit::expectNear(blend.end, {5.0f / 6.0f, h - h / 6.0f}, testkit::kComputedTolerance);
  const float half = std::atan2(5.0f * h / 6.0f, 5.0f - 5.0f / 6.0f);  // the touch point's angle on a1
  EXPECT_NEAR(blend.sweep, 2.0f * (kQuarterTurn - half), testkit::kComputedTolerance);
  testkit::expectNear(a1.end, blend.start, testkit::kComputedTolerance);
  EXPECT_NEAR(a1.sweep, -(kQuarterTurn - half), testkit::kComputedTolerance);
  testkit::expectNear(a2.start, blend.end, testkit::kComputedTolerance);
  EXPECT_NEAR(a2.sweep, -(kQuarterTurn - half), testkit::kComputedTolerance);
}

// An arc followed by a line is blended as the reversed pair; the inputs and
// the blend come back in travel order. A failure answers false and leaves
// the status word clear.
TEST_F(Fillets, SegmentsPickTheConstruction) {
  SegmentGeom a = testkit::polarArcGeometry({15, 0}, 5.0f, kHalfTurn, -kQuarterTurn);
  SegmentGeom line = straightSegment({0, 0}, {10, 0});
  reverseSegment(a);
  reverseSegment(line);
  SegmentGeom blend;
  ASSERT_TRUE(filletSegments(a, line, 1.0f, blend, engineStatus().statusCode));
  const float root35 = std::sqrt(35.0f);
  testkit::expectNear(blend.start, {15.0f - 5.0f * root35 / 6.0f, 5.0f / 6.0f}, testkit::kComputedTolerance);
  testkit::expectNear(blend.end, {15.0f - root35, 0}, testkit::kComputedTolerance);
  EXPECT_LT(blend.sweep, 0.0f);
  testkit::expectNear(a.start, {15, 5}, testkit::kComputedTolerance);
  testkit::expectNear(a.end, blend.start, testkit::kComputedTolerance);
  testkit::expectNear(line.start, blend.end, testkit::kComputedTolerance);
  testkit::expectNear(line.end, {0, 0}, testkit::kComputedTolerance);

  SegmentGeom l1 = straightSegment({0, 0}, {10, 0});
  SegmentGeom l2 = straightSegment({10, 0}, {20, 0});
  EXPECT_FALSE(filletSegments(l1, l2, 2.0f, blend, engineStatus().statusCode));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  testkit::expectNear(l1.end, {10, 0}, testkit::kComputedTolerance);
}

// Line items with an arc first: the item asked to stay reversed does so and
// its flag is cleared; the other is turned back.
TEST_F(Fillets, ItemsKeepTheReversalTheyAskFor) {
  ItemPtrOf<LineItem> first(makeLine({15, 5}, {10, 0}));
  first->geometry = testkit::polarArcGeometry({15, 0}, 5.0f, kHalfTurn, -kQuarterTurn);
  reverseSegment(first->geometry);
  ItemPtrOf<LineItem> second(makeLine({10, 0}, {0, 0}));
  bool keep1 = true, keep2 = false;
  SegmentGeom blend;
  ASSERT_TRUE(filletItems(*first, *second, keep1, keep2, {10, 0}, 1.0f, 1, blend, engineStatus().statusCode));
  EXPECT_FALSE(keep1);
  EXPECT_FALSE(keep2);
  // The arc stays reversed: it now starts at the tangent point.
  testkit::expectNear(first->geometry.end, {15, 5}, testkit::kComputedTolerance);
  EXPECT_LT(first->geometry.sweep, 0.0f);
  testkit::expectNear(second->geometry.end, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(blend.end, {15.0f - std::sqrt(35.0f), 0}, testkit::kComputedTolerance);
}

}  // namespace fillets_test
}  // namespace
}  // namespace engine
