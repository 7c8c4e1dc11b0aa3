// Offsets of single lines and arcs, growing arcs, the segment-near-box test
// and rule widths.
#include "engine/geometry/element_offsets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace element_offsets_test {

// makeLine supplies an item whose geometry is then replaced as a whole, so the ends given to it
// have no effect on the arc.
ItemPtrOf<LineItem> arcItem(Point2D centre, float radius, float startAngle, float sweep) {
  ItemPtrOf<LineItem> item(makeLine({0, 0}, {1, 0}));
  item->geometry = testkit::polarArcGeometry(centre, radius, startAngle, sweep);
  return item;
}

TEST(ElementOffsets, LinesMoveToTheRightOfTravel) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  for (float d : {1.0f, -1.0f}) {
    Point2D s, e;
    // Travel along +x has -y on its right, so a distance of 1 moves the line to y = -1 and a
    // distance of -1 moves it to y = 1. The copy is a new item that the caller owns.
    ItemPtrOf<LineItem> copy(offsetElement(*line, d, false, 0.0f, &s, &e));
    ASSERT_NE(copy, nullptr);
    testkit::expectNear(copy->geometry.start, {0, -d}, testkit::kComputedTolerance);
    testkit::expectNear(copy->geometry.end, {10, -d}, testkit::kComputedTolerance);
    EXPECT_NEAR(copy->geometry.length, 10.0f, testkit::kRoundingTolerance);
    // The two output points repeat the ends of the moved element, so a caller can use them without
    // looking into the copy.
    testkit::expectNear(s, {0, -d}, testkit::kComputedTolerance);
    testkit::expectNear(e, {10, -d}, testkit::kComputedTolerance);
  }
  testkit::expectNear(line->geometry.start, {0, 0}, testkit::kComputedTolerance);  // the item itself stays
}

TEST(ElementOffsets, ArcsChangeTheirRadiusByTheirTurn) {
  ItemPtrOf<LineItem> ccw = arcItem({0, 0}, 5.0f, 0.0f, kQuarterTurn);
  // The right of a counterclockwise arc is its outer side, so the radius grows from 5 to 6. Null
  // pointers are accepted for the end points when a caller has no use for them.
  ItemPtrOf<LineItem> grown(offsetElement(*ccw, 1.0f, false, 0.0f, nullptr, nullptr));
  ASSERT_NE(grown, nullptr);
  EXPECT_NEAR(grown->geometry.radius, 6.0f, testkit::kRoundingTolerance);
  testkit::expectNear(grown->geometry.start, {6, 0}, testkit::kComputedTolerance);
  testkit::expectNear(grown->geometry.end, {0, 6}, testkit::kComputedTolerance);
  EXPECT_NEAR(grown->geometry.length, 6.0f * kQuarterTurn, testkit::kComputedTolerance);

  ItemPtrOf<LineItem> cw = arcItem({0, 0}, 5.0f, kQuarterTurn, -kQuarterTurn);
  // The right of a clockwise arc is its inner side, so the same distance shrinks the radius from 5
  // to 4.
  ItemPtrOf<LineItem> shrunk(offsetElement(*cw, 1.0f, false, 0.0f, nullptr, nullptr));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_NEAR(shrunk->geometry.radius, 4.0f, testkit::kRoundingTolerance);
  testkit::expectNear(shrunk->geometry.start, {0, 4}, testkit::kComputedTolerance);

  // Onto its centre: nothing is left, but the ends are still reported.
  Point2D s{9, 9};
  // The radius becomes 5 - 5 = 0 and both ends fall on the centre. The starting value (9, 9) shows
  // that s is written even though null is returned, so callers must test the item and not the
  // points.
  EXPECT_EQ(offsetElement(*cw, 5.0f, false, 0.0f, &s, nullptr), nullptr);
  testkit::expectNear(s, {0, 0}, testkit::kComputedTolerance);
}

TEST(ElementOffsets, CollapsedArcsBecomeLinesOnlyWhenKept) {
  ItemPtrOf<LineItem> cw = arcItem({0, 0}, 5.0f, kQuarterTurn, -kQuarterTurn);
  // Radius 4 after the offset: below a minimum of 4.5.
  EXPECT_EQ(offsetElement(*cw, 1.0f, false, 4.5f, nullptr, nullptr), nullptr);
  // With the keep flag the arc that is too small is replaced by its chord. A quarter circle of
  // radius 4 has a chord of 4 * sqrt(2), about 5.66.
  ItemPtrOf<LineItem> kept(offsetElement(*cw, 1.0f, true, 4.5f, nullptr, nullptr));
  ASSERT_NE(kept, nullptr);
  // A negative radius marks the geometry as straight, and the bridge mode records that the line
  // came from a collapsed arc.
  EXPECT_LT(kept->geometry.radius, 0.0f);
  EXPECT_EQ(kept->bridgeMode, kCollapsedArcBridgeMode);
  EXPECT_NEAR(kept->geometry.length, 4.0f * std::sqrt(2.0f), testkit::kComputedTolerance);
}

TEST(ElementOffsets, UnmovedMarkerIsCopiedInPlace) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  // With this marker and type the distance of 3 is ignored: the result is still a new item, but it
  // lies exactly on the old one.
  line->marker = kUnmovedMarker;
  line->typeCode = kUnmovedLineType;
  ItemPtrOf<LineItem> copy(offsetElement(*line, 3.0f, false, 0.0f, nullptr, nullptr));
  ASSERT_NE(copy, nullptr);
  testkit::expectNear(copy->geometry.start, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(copy->geometry.end, {10, 0}, testkit::kComputedTolerance);
}

TEST(ElementOffsets, GrowArcRadiusMovesTheEndsRadially) {
  ItemPtrOf<LineItem> a = arcItem({1, 1}, 5.0f, 0.0f, kQuarterTurn);
  // Changes the item in place, unlike offsetElement. The centre and the angles stay, so the start
  // moves from (6, 1) to (7, 1).
  growArcRadius(*a, 1.0f);
  EXPECT_NEAR(a->geometry.radius, 6.0f, testkit::kComputedTolerance);
  testkit::expectNear(a->geometry.centre, {1, 1}, testkit::kComputedTolerance);
  testkit::expectNear(a->geometry.start, {7, 1}, testkit::kComputedTolerance);
  testkit::expectNear(a->geometry.end, {1, 7}, testkit::kComputedTolerance);
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  // A straight line has no radius to grow and is left as it was.
  growArcRadius(*line, 1.0f);
  testkit::expectNear(line->geometry.end, {10, 0}, testkit::kComputedTolerance);
}

// In centre mode the distant line counts as near, and an arc is judged by its centre and radius:
// the centre is 3 from the box, so radius 4 reaches it and radius 2 does not. Otherwise the
// segment is compared with the box widened by the margin. A gap of 1 fails with 0.5 and passes
// with 1.5, and mere contact with an edge at margin 0 does not count.
TEST(ElementOffsets, SegmentNearBox) {
  const BoundingBox box{0, 10, 0, 10};
  struct Case {
    const char* name;
    SegmentGeom s;
    bool centreMode;
    float margin;
    bool near;
  } cases[] = {
      {"line far away, centre mode", straightSegment({50, 50}, {60, 60}), true, 0.0f, true},
      {"arc centre within radius", testkit::polarArcGeometry({-3, 5}, 4.0f, 0.0f, 0.5f), true, 0.0f, true},
      {"arc centre beyond radius", testkit::polarArcGeometry({-3, 5}, 2.0f, 0.0f, 0.5f), true, 0.0f, false},
      {"line crossing", straightSegment({-5, 5}, {15, 5}), false, 0.0f, true},
      {"line short of the box", straightSegment({-5, 5}, {-1, 5}), false, 0.5f, false},
      {"line within the margin", straightSegment({-5, 5}, {-1, 5}), false, 1.5f, true},
      {"line touching an edge only", straightSegment({-5, 5}, {0, 5}), false, 0.0f, false},
      // A half circle about (-6, 5) of radius 5 reaches x = -1 only.
      {"wide arc by its circle", testkit::polarArcGeometry({-6, 5}, 5.0f, -kQuarterTurn, kHalfTurn), false,
       0.5f, false},
      {"wide arc within the margin", testkit::polarArcGeometry({-6, 5}, 5.0f, -kQuarterTurn, kHalfTurn),
       false, 1.5f, true},
  };
  // The case name is printed on a mismatch, since the cases share this one check.
  for (const Case& c : cases) EXPECT_EQ(segmentNearBox(c.s, c.centreMode, c.margin, box), c.near) << c.name;
}

TEST(ElementOffsets, RuleWidthFromPoints) {
  // The width is 0.3556 for each point, so 2 gives 0.7112 and 3 gives 1.0668.
  EXPECT_FLOAT_EQ(ruleWidth(2), 0.7112f);
  EXPECT_FLOAT_EQ(ruleWidth(3), 1.0668f);
  // 255 is a special code and not a count of points: its width equals 1.5 points, 1.5 * 0.3556 =
  // 0.5334.
  EXPECT_FLOAT_EQ(ruleWidth(255), 0.5334f);
  EXPECT_FLOAT_EQ(ruleWidth(0), 0.0f);
}

}  // namespace element_offsets_test
}  // namespace
}  // namespace engine
