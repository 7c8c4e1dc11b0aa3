/*
 * Builds line and arc items from chords, radii and points, and checks their geometry, type codes
 * and place in a list. The functions that return an item hand it to the caller, so each test ends
 * by releasing what it made, one by one or as a whole list. The last test needs no items and
 * checks tangent directions on bare segments.
 */
#include "engine/geometry/segment_items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace segment_items_test {

TEST(SegmentItems, ArcFromChordAndRadiusTakesTheShorterArc) {
  struct Case {
    float radius;
    Point2D centre;
    float sweep;
  };
  // Chord (0, 0) to (2, 0): the centre lies sqrt(4 - 1) from the midpoint.
  const float x = std::sqrt(3.0f);
  // The sign of the radius picks the side: positive puts the centre left of the chord and sweeps
  // counterclockwise, negative does the reverse. For radius 2 the sweep is 2 * atan2(1, 1.732), a
  // sixth of a turn. A radius of 1 is exactly half the chord, which gives the half circle.
  const Case cases[] = {{2.0f, {1, x}, 2 * std::atan2(1.0f, x)},
                        {-2.0f, {1, -x}, -2 * std::atan2(1.0f, x)},
                        {1.0f, {1, 0}, kHalfTurn}};
  for (const Case& c : cases) {
    LineItem* arc = arcFromChordAndRadius(0, 0, 2, 0, c.radius);
    const SegmentGeom& g = arc->geometry;
    EXPECT_EQ(arc->typeCode, 14);
    EXPECT_EQ(arc->pointage, 0);
    testkit::expectNear(g.centre, {c.centre.x, c.centre.y}, testkit::kComputedTolerance);
    EXPECT_NEAR(g.sweep, c.sweep, testkit::kRoundingTolerance) << c.radius;
    EXPECT_FLOAT_EQ(g.radius, std::fabs(c.radius));
    EXPECT_NEAR(g.length, std::fabs(g.sweep) * g.radius, testkit::kRoundingTolerance);
    // freeItem takes the address of an Item pointer, and a LineItem pointer variable cannot be
    // passed that way, hence the base-class copy.
    Item* item = arc;
    freeItem(&item);
  }
}

TEST(SegmentItems, ArcFromChordAndRadiusTooSmallGivesTheHalfCircleNotNaN) {
  // The centre's distance from the chord is sqrt(r * r - 1) here. For 0.5 that is the root of
  // -0.75, so the radius has to be raised to half the chord first.
  for (float radius : {0.5f, -0.5f, 0.0f}) {
    LineItem* arc = arcFromChordAndRadius(0, 0, 2, 0, radius);
    const SegmentGeom& g = arc->geometry;
    EXPECT_FALSE(std::isnan(g.sweep) || std::isnan(g.centre.x) || std::isnan(g.length));
    testkit::expectNear(g.centre, {1, 0}, testkit::kComputedTolerance);
    EXPECT_FLOAT_EQ(g.radius, 1.0f);  // half the chord, so both ends lie on the circle
    EXPECT_FLOAT_EQ(std::fabs(g.sweep), kHalfTurn);
    // Raising the radius keeps the direction that its sign asked for; zero counts as positive.
    EXPECT_EQ(g.sweep < 0, radius < 0);
    EXPECT_FLOAT_EQ(g.length, kHalfTurn);
    Item* item = arc;
    freeItem(&item);
  }
}

TEST(SegmentItems, ItemsAreAppendedAtTheEndOfTheList) {
  // An empty list is a null head, which the first append has to replace; the second append leaves
  // the head alone and links behind the first item.
  Item* list = nullptr;
  LineItem* first = appendLineItem(7, {0, 0}, {3, 4}, &list);
  EXPECT_EQ(list, first);
  EXPECT_FLOAT_EQ(first->geometry.length, 5);
  EXPECT_LT(first->geometry.radius, 0);
  EXPECT_EQ(first->typeCode, 7);
  SegmentGeom arc;
  arc.radius = 2;
  arc.sweep = 1;
  arc.length = 2;
  LineItem* second = itemFromSegment(arc, 9, &list);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->typeCode, 9);
  EXPECT_EQ(second->pointage, 0);
  EXPECT_FLOAT_EQ(second->geometry.radius, 2);
  EXPECT_EQ(second->next, nullptr);
  freeItemList(&list);
}

TEST(SegmentItems, HalfCircles) {
  LineItem* tmpl = makeLine({0, 0}, {1, 1});
  tmpl->typeCode = 3;
  tmpl->pointage = 2;
  // A follower is needed to show that the new item goes in between: the template must point to the
  // half circle, and the half circle to the old follower.
  Item* after = tmpl->next = makeLine({5, 5}, {6, 6});
  LineItem* half = nullptr;
  halfCircleFromItem(tmpl, *tmpl, {0, 0}, {0, 4}, half);
  EXPECT_EQ(tmpl->next, half);
  EXPECT_EQ(half->next, after);
  EXPECT_EQ(half->typeCode, 3);
  EXPECT_EQ(half->pointage, 2);
  testkit::expectNear(half->geometry.centre, {0, 2}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(half->geometry.radius, 2);
  EXPECT_FLOAT_EQ(half->geometry.sweep, kHalfTurn);
  EXPECT_FLOAT_EQ(half->geometry.length, 2 * kHalfTurn);

  LineItem* made = makeHalfCircle({0, 0}, {4, 0});
  EXPECT_EQ(made->typeCode, 14);
  testkit::expectNear(made->geometry.centre, {2, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(made->geometry.radius, 2);
  EXPECT_FLOAT_EQ(made->geometry.sweep, 3.1415927f);
  // Releasing the list from the template also releases the half circle and the follower. The item
  // from makeHalfCircle was never linked in and is freed by itself.
  Item* list = tmpl;
  freeItemList(&list);
  list = made;
  freeItem(&list);
}

TEST(SegmentItems, CircumcentreArcOnAnItem) {
  LineItem* line = makeLine({0, 0}, {1, 0});
  // The middle point comes last, after both ends. It lies left of the chord, so the arc runs
  // clockwise and the sweep is negative.
  arcThroughPointsCircumcentre({0, 0}, {2, 0}, {1, 1}, *line);
  testkit::expectNear(line->geometry.centre, {1, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(line->geometry.sweep, -kHalfTurn, testkit::kRoundingTolerance);
  Item* item = line;
  freeItem(&item);
}

TEST(SegmentItems, TangentAnglesAndTangentsFollowTheTravel) {
  SegmentGeom arc;
  arc.start = {10, 0};
  arc.end = {0, 10};
  arc.radius = 10;
  arc.sweep = kQuarterTurn;
  EXPECT_NEAR(segmentStartTangentAngle(arc), kQuarterTurn, 1e-6f);
  EXPECT_NEAR(segmentEndTangentAngle(arc), kHalfTurn, 1e-6f);
  Point2D t;
  segmentTangentAt(arc, arc.end, t);
  EXPECT_NEAR(t.x, -1.0f, 1e-6f);
  EXPECT_NEAR(t.y, 0.0f, 1e-6f);
  // Clockwise the other way round: travel from (0, 10) to (10, 0).
  std::swap(arc.start, arc.end);
  // Swapping the ends alone would describe a different arc; the sweep's sign has to change with
  // them. Travel then starts to the right, angle 0, and ends downward, minus a quarter turn.
  arc.sweep = -kQuarterTurn;
  EXPECT_NEAR(segmentStartTangentAngle(arc), 0.0f, 1e-6f);
  EXPECT_NEAR(segmentEndTangentAngle(arc), -kQuarterTurn, 1e-6f);
  segmentTangentAt(arc, arc.start, t);
  EXPECT_NEAR(t.x, 1.0f, 1e-6f);

  SegmentGeom line;
  line.start = {1, 1};
  line.end = {1, -3};
  line.length = 4;
  EXPECT_NEAR(segmentStartTangentAngle(line), -kQuarterTurn, 1e-6f);
  EXPECT_NEAR(segmentEndTangentAngle(line), -kQuarterTurn, 1e-6f);
  segmentTangentAt(line, line.start, t);
  EXPECT_NEAR(t.y, -1.0f, 1e-6f);
  // The ends still lie 4 apart, so it is the stored length that decides: zero yields the zero
  // vector and no division by it.
  line.length = 0;
  segmentTangentAt(line, line.start, t);
  EXPECT_EQ(t.x, 0.0f);
  EXPECT_EQ(t.y, 0.0f);
}

}  // namespace segment_items_test
}  // namespace
}  // namespace engine
