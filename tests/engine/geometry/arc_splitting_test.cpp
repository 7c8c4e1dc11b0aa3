/*
 * Checks how arcs are split, flattened and re-ended, and how Bezier curves are cut, straightened
 * and given tangents. Splitting works in place on a linked list, whose pieces are then copied out
 * for checking. Segments are changed through references, and a negative radius marks one that has
 * become straight.
 */
#include "engine/geometry/arc_splitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace arc_splitting_test {

constexpr float kPi = 3.14159265f;

// The geometry is returned by value because the item that held it is freed on return.
SegmentGeom arcGeom(Point2D c, float r, float a, float sweep) {
  ItemPtrOf<LineItem> item(testkit::arc(c, r, a, sweep, 0));
  return item->geometry;
}

// The cast is unchecked, so the list may hold line items only. The copies stay valid after the
// list is gone.
std::vector<SegmentGeom> pieces(const Item* list) {
  std::vector<SegmentGeom> out;
  for (const Item* i = list; i; i = i->next) out.push_back(static_cast<const LineItem*>(i)->geometry);
  return out;
}

TEST(ArcPieces, FullCircleSplitsIntoFourQuarterArcs) {
  ItemListPtr list(testkit::arc({0, 0}, 1, 0, 2 * kPi, 0));
  // The function gets only the head pointer, so the head item stays in the list as the first piece
  // and further pieces are linked behind it.
  splitLargeArcs(list.get());
  const std::vector<SegmentGeom> p = pieces(list.get());
  ASSERT_EQ(p.size(), 4u);
  // Five points bound four pieces. The first comes back at the end because the circle closes.
  const Point2D ends[5] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    testkit::expectNear(p[i].start, ends[i], testkit::kComputedTolerance, "start");
    testkit::expectNear(p[i].end, ends[i + 1], testkit::kComputedTolerance, "end");
    EXPECT_NEAR(p[i].sweep, kPi / 2, testkit::kComputedTolerance);
    EXPECT_NEAR(p[i].length, kPi / 2, testkit::kComputedTolerance);
  }
}

TEST(ArcPieces, SplitsOnlyWhereAnArcCrossesItsCentreLines) {
  // Sweep 3.13 (below a half turn less 0.005) from the bottom: not halved,
  // split where it crosses the horizontal diameter on the right
  // (counterclockwise, rising).
  ItemListPtr below(testkit::arc({0, 0}, 1, -kPi / 2, 3.13f, 0));
  splitLargeArcs(below.get());
  std::vector<SegmentGeom> p = pieces(below.get());
  // The crossing comes after a quarter turn, so the pieces sweep about 1.571 and 1.559; the arc
  // stops just short of the top.
  ASSERT_EQ(p.size(), 2u);
  testkit::expectNear(p[0].end, {1, 0}, testkit::kComputedTolerance, "split point");
  testkit::expectNear(p[1].start, {1, 0}, testkit::kComputedTolerance, "split point");
  EXPECT_NEAR(p[0].sweep + p[1].sweep, 3.13f, testkit::kComputedTolerance);
  // Counterclockwise and falling: split on the left.
  ItemListPtr left(testkit::arc({0, 0}, 2, kPi / 2 + 0.2f, 2.5f, 0));
  // The arc runs from about 1.77 to 4.27 radians and passes pi on the way, which at radius 2 is
  // the point (-2, 0).
  splitLargeArcs(left.get());
  p = pieces(left.get());
  ASSERT_EQ(p.size(), 2u);
  testkit::expectNear(p[0].end, {-2, 0}, testkit::kComputedTolerance, "left split");
  // The end sits 0.004 above the horizontal diameter: no split there.
  ItemListPtr near(testkit::arc({0, 0}, 1, -kPi / 2, kPi / 2 + 0.004f, 0));
  splitLargeArcs(near.get());
  EXPECT_EQ(pieces(near.get()).size(), 1u);
}

TEST(ArcPieces, FlattensNearlyStraightAndTinyArcs) {
  struct Case {
    const char* what;
    float r, sweep;
    bool flat;
  } cases[] = {
      {"radius 1000, length 1: sagitta 0.000125", 1000, 0.001f, true},
      {"radius 0.004 always", 0.004f, 3.0f, true},
      {"radius 1, sweep 0.5: sagitta 0.03", 1, 0.5f, false},
      {"radius 10, sweep 0.06: sagitta 0.0045", 10, 0.06f, true},
  };
  for (const Case& c : cases) {
    ItemPtrOf<LineItem> item(testkit::arc({0, 0}, c.r, 0.3f, c.sweep, 0));
    const Point2D s = item->geometry.start, e = item->geometry.end;
    // The sagitta is r * (1 - cos(sweep / 2)). Radius 10 with sweep 0.06 gives 0.0045 and is
    // flattened, while radius 1 with sweep 0.5 gives 0.031 and stays an arc.
    EXPECT_EQ(flattenArcItem(item.get()), c.flat) << c.what;
    if (!c.flat) continue;
    // Flattening keeps both end points, marks the segment straight by its negative radius and
    // replaces the arc length by the chord.
    EXPECT_LT(item->geometry.radius, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(item->geometry.start.x, s.x) << c.what;
    EXPECT_FLOAT_EQ(item->geometry.end.y, e.y) << c.what;
    EXPECT_NEAR(item->geometry.length, std::hypot(e.x - s.x, e.y - s.y), testkit::kRoundingTolerance)
        << c.what;
  }
  SegmentGeom g = arcGeom({0, 0}, 5, 0, 0.5f);
  EXPECT_FALSE(flattenArcWithin(0.1f, 1.0f, g)) << "sagitta 0.156 over 0.8";
  EXPECT_TRUE(flattenArcWithin(0.1f, 2.0f, g)) << "sagitta 0.156 under 1.6";
}

TEST(ArcPieces, MovingAnArcEndKeepsItsTurningSenseOrFlattensAShortReversal) {
  // This point lies on the unit circle 0.005 radians before the start of both arcs, so an end
  // moved here has either stepped back past the start or gone almost all the way round.
  const Point2D behind{std::cos(-0.005f), std::sin(-0.005f)};
  SegmentGeom shortArc = arcGeom({0, 0}, 1, 0, 0.5f);
  moveSegmentEnd(kMoveEnd, behind, shortArc);
  // With a sweep of only 0.5 the move counts as a short reversal, and the arc turns into a
  // straight segment instead of a near full circle.
  EXPECT_LT(shortArc.radius, 0.0f);
  SegmentGeom longArc = arcGeom({0, 0}, 1, 0, 2.0f);
  const float length = moveSegmentEnd(kMoveEnd, behind, longArc);
  // From a sweep of 2.0 the same move keeps the counterclockwise sense and goes the long way
  // round, about 6.278 radians.
  EXPECT_NEAR(longArc.sweep, 2 * kPi - 0.005f, testkit::kComputedTolerance);
  EXPECT_NEAR(length, 2 * kPi - 0.005f, testkit::kComputedTolerance);
  SegmentGeom cw = arcGeom({0, 0}, 2, kPi / 2, -1.0f);
  moveSegmentEnd(kMoveStart, {0, -2}, cw);
  // Clockwise from -90 degrees round to the end at 90 - 57.3 degrees.
  EXPECT_NEAR(cw.sweep, -(kPi + 1.0f), testkit::kComputedTolerance);
}

TEST(ArcPieces, MoveItemEndOnLinesAndBeziers) {
  ItemPtrOf<LineItem> a(makeLine({0, 0}, {10, 0}));
  ItemPtrOf<LineItem> b(makeLine({0, 0}, {10, 0}));
  moveItemEnd(kMoveEnd, {4, 3}, *a);
  // On a straight line both ways of moving the end must agree: the line to (4, 3) has length 5.
  moveItemEnd(kMoveEndOfPiece, {4, 3}, *b);
  EXPECT_FLOAT_EQ(a->geometry.length, 5.0f);
  EXPECT_FLOAT_EQ(b->geometry.end.x, a->geometry.end.x);
  EXPECT_FLOAT_EQ(b->geometry.length, a->geometry.length);
  moveItemEnd(kMoveStart, {10, 5}, *a);
  // The end is still at (4, 3) from the earlier move, so the new start (10, 5) leaves differences
  // of 6 and 2.
  EXPECT_FLOAT_EQ(a->geometry.length, std::hypot(6.0f, 2.0f));

  ItemPtrOf<BezierItem> curve(newItemOf<BezierItem>());
  // Evenly spaced control points on a straight line make x = 3t, so the target x of 1.5 falls at t
  // = 0.5. Cutting there halves the first control arm from 1 to 0.5, while the end goes to the
  // target itself, 0.001 off the curve.
  curve->start = {0, 0};
  curve->control1 = {1, 0};
  curve->control2 = {2, 0};
  curve->end = {3, 0};
  moveItemEnd(kMoveEnd, {1.5f, 0.001f}, *curve);
  testkit::expectNear(curve->start, {0, 0}, testkit::kComputedTolerance, "kept start");
  testkit::expectNear(curve->end, {1.5f, 0.001f}, testkit::kComputedTolerance, "moved end");
  EXPECT_NEAR(curve->control1.x, 0.5f, 0.01f) << "cut at t = 0.5";
}

TEST(ArcPieces, StraightBeziersAndTangents) {
  // A control point 0.006 off the chord is too far and gives no line, whereas 0.004 on either side
  // is accepted. The last three arguments become the type code, subtype and pen of the new line.
  EXPECT_EQ(straightBezierToLine({0, 0}, {1, 0.006f}, {2, 0}, {3, 0}, 2, 0, 0), nullptr);
  ItemPtrOf<LineItem> line(straightBezierToLine({0, 0}, {1, 0.004f}, {2, -0.004f}, {3, 0}, 7, 5, 1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->typeCode, 7);
  EXPECT_EQ(line->subtype, 5);
  EXPECT_EQ(line->pen, 1);
  EXPECT_FLOAT_EQ(line->geometry.length, 3.0f);

  ItemPtrOf<BezierItem> curve(newItemOf<BezierItem>());
  curve->start = {0, 0};
  curve->control1 = {0, 1};
  curve->control2 = {1, 2};
  curve->end = {2, 2};
  Point2D t;
  // The point on the curve is the return value, and the tangent is written to t.
  const Point2D p = itemTangentAt(*curve, 1.0f, t);
  testkit::expectNear(p, {2, 2}, testkit::kComputedTolerance, "end point");
  testkit::expectNear(t, {1, 0}, testkit::kComputedTolerance, "end tangent along P2-P3");
  // The given point lies 0.01 beside the curve and is taken to its nearest place, the start, so
  // the tangent there points straight up.
  itemTangentAtPoint(*curve, {-0.01f, 0}, t);
  testkit::expectNear(t, {0, 1}, testkit::kComputedTolerance, "start tangent along P0-P1");
  ItemPtrOf<LineItem> quarter(testkit::arc({0, 0}, 1, 0, kPi / 2, 0));
  itemTangentAtPoint(*quarter, {0, 1}, t);
  testkit::expectNear(t, {-1, 0}, testkit::kComputedTolerance, "counterclockwise at the top");
}

}  // namespace arc_splitting_test
}  // namespace
}  // namespace engine
