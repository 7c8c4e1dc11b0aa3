/*
 * Checks the functions that measure line, arc, curve, text and dimension items, alone or chained
 * in a list, against values worked out by plain geometry. Most tests build items with makeLine,
 * newItemOf or testkit::arc, hand them to an owning pointer and pass raw pointers to the function
 * under test. Results come back through output parameters as well as the return value, so
 * variables such as nearest and along are overwritten from one call to the next. A negative radius
 * marks a straight item, and lengths along a list add up in link order.
 */
#include "engine/geometry/item_measures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_measures_test {

constexpr float kPi = 3.14159265f;

TEST(ItemMeasures, NearestPointsAreClampedToTheItem) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  struct Case {
    Point2D q;
    Point2D nearest;
    float along;
    float distance;
  };
  // The foot of the perpendicular from (-1, 1) lies before the start and that from (13, 4) beyond
  // the end, so both clamp to an end point: the distances are sqrt(1 + 1) and sqrt(9 + 16) = 5.
  // The foot from (4, -3) falls inside the line, which leaves the plain perpendicular distance 3.
  for (const Case& c : {Case{{-1, 1}, {0, 0}, 0, std::sqrt(2.0f)}, Case{{4, -3}, {4, 0}, 4, 3},
                        Case{{13, 4}, {10, 0}, 10, 5}}) {
    Point2D nearest;
    float along = 0, distance = 0;
    nearestPointOnItem(c.q, *line, &nearest, &along, &distance);
    testkit::expectNear(nearest, {c.nearest.x, c.nearest.y}, testkit::kRoundingTolerance);
    EXPECT_FLOAT_EQ(along, c.along);
    EXPECT_FLOAT_EQ(distance, c.distance);
  }
  // On a quarter arc of radius 5: a point inside at 45 degrees, and one
  // beyond the end that lies nearer to the end than to the start.
  ItemPtrOf<LineItem> quarter(testkit::arc({0, 0}, 5, 0, kPi / 2, testkit::kMadeLineType));
  Point2D nearest;
  float along = 0, distance = 0;
  // (2, 2) lies 2 sqrt(2) from the centre, so the nearest point is straight out along the same
  // radius, half way round the quarter: 5 x pi/4 along the arc.
  nearestPointOnItem({2, 2}, *quarter, &nearest, &along, &distance);
  testkit::expectNear(nearest, {5 / std::sqrt(2.0f), 5 / std::sqrt(2.0f)}, testkit::kRoundingTolerance);
  EXPECT_NEAR(along, 5 * kPi / 4, testkit::kComputedTolerance);
  EXPECT_NEAR(distance, 5 - 2 * std::sqrt(2.0f), testkit::kRoundingTolerance);
  // The direction to (-3, 1) is outside the arc's quarter, so an end must be chosen: (0, 5) is
  // sqrt(9 + 16) = 5 away, (5, 0) about 8.06.
  nearestPointOnItem({-3, 1}, *quarter, &nearest, &along, &distance);
  testkit::expectNear(nearest, {0, 5}, testkit::kRoundingTolerance);
  EXPECT_NEAR(distance, 5.0f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(distanceToItem({0, 9}, *quarter), 4.0f);
}

TEST(ItemMeasures, NearestItemOfAList) {
  // A text (length 0), a line of type 0 and lines of type 14.
  auto* text = newItemOf<TextItem>();
  LineItem* untyped = makeLine({0, 0}, {10, 0});
  untyped->typeCode = 0;
  LineItem* first = makeLine({10, 0}, {10, 10});
  LineItem* second = makeLine({10, 10}, {0, 10});
  Item* list = text;
  text->next = untyped;
  untyped->next = first;
  first->next = second;
  ItemListPtr owner(list);

  Point2D nearest;
  float along = 0;
  // The line at height 10 is 2 away and runs towards -x, so x = 4 lies 6 past its start at x = 10.
  EXPECT_EQ(nearestItemInList(list, {4, 12}, &nearest, &along), second);
  testkit::expectNear(nearest, {4, 10}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(along, 10 + 10 + 6);  // every item before counts
  EXPECT_EQ(nearestLineItemInList(list, {4, 12}, &nearest, &along), second);
  EXPECT_FLOAT_EQ(along, 10 + 6);  // only the typed lines count
  // The type 0 line is just 1 away but is passed over. Of the typed lines, first wins through its
  // start (10, 0), about 6.08 away against 11 for second.
  EXPECT_EQ(nearestLineItemInList(list, {4, -1}, &nearest, &along), first);
  testkit::expectNear(nearest, {10, 0}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(along, 0);

  float t = 0;
  // The parameter is a fraction of the item found, not a length along the list: 2.5 up a line of
  // 10 gives 0.25.
  EXPECT_EQ(nearestItemAndParameter(list, {9, 2.5f}, &t, &nearest), first);
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_FLOAT_EQ(distanceToList({10, -2}, list), 2.0f);
  // An empty list has no nearest item, so the distance is the fixed large value 1e10 and the
  // search below returns null.
  EXPECT_EQ(distanceToList({10, -2}, nullptr), 1e10f);
  EXPECT_EQ(nearestItemInList(nullptr, {0, 0}, &nearest, &along), nullptr);
}

TEST(ItemMeasures, EndsKindsAndFullCircles) {
  ItemPtrOf<LineItem> circle(testkit::arc({0, 0}, 1, 0, 6.28317f, testkit::kMadeLineType));
  // The limit for a full circle lies between 6.28317 and 6.28318, slightly under 2 pi, so a sweep
  // rounded down in its last digits still counts, in either turning sense.
  EXPECT_FALSE(isFullCircle(circle.get()));
  for (float sweep : {6.28318f, -6.28318f}) {
    circle->geometry.sweep = sweep;
    EXPECT_TRUE(isFullCircle(circle.get())) << sweep;
  }
  // The sweep is still a full turn here; the negative radius alone makes the item straight and so
  // no circle.
  circle->geometry.radius = -1;
  EXPECT_FALSE(isFullCircle(circle.get()));

  Point2D start, end;
  auto* dimension = newDimensionItem(ItemKind::Distance);
  // The ends are the first two points. The pair at (9, 9) would show up in the results if the
  // wrong points were read.
  dimension->points = {Point2D{1, 2}, Point2D{3, 4}, Point2D{9, 9}, Point2D{9, 9}};
  ItemPtr owner(dimension);
  EXPECT_EQ(itemEndPoints(dimension, &start, &end), 1);
  testkit::expectNear(start, {1, 2}, 0);
  testkit::expectNear(end, {3, 4}, 0);
  ItemPtr text(newItemOf<TextItem>());
  EXPECT_EQ(itemEndPoints(text.get(), &start, &end), 0);
  EXPECT_EQ(itemLineType(text.get()), 0);
  EXPECT_EQ(itemLineType(circle.get()), 14);
}

// The turn from angle a to angle b, in [-pi, pi]: -pi and pi are one direction.
float turnBetween(float a, float b) {
  // Without the remainder, a direction of -pi against an expected pi would differ by a whole turn,
  // though both point the same way.
  return float(std::remainder(double(b) - a, 2 * 3.14159265358979));
}

TEST(ItemMeasures, DirectionsOfTravelAtTheEnds) {
  struct Case {
    const char* name;
    LineItem* line;
    float start;
    float end;
  };
  ItemPtrOf<LineItem> up(makeLine({1, 1}, {1, 5}));
  ItemPtrOf<LineItem> counter(testkit::arc({0, 0}, 10, 0, kPi / 2, testkit::kMadeLineType));         // (10, 0) to (0, 10)
  ItemPtrOf<LineItem> clockwise(testkit::arc({0, 0}, 10, kPi / 2, -kPi / 2, testkit::kMadeLineType));  // (0, 10) to (10, 0)
  ItemPtrOf<LineItem> back(makeLine({5, 0}, {-5, 0}));
  // On an arc the direction of travel is the radius angle plus pi/2 when counterclockwise, minus
  // pi/2 when clockwise. The clockwise arc leaves (0, 10) at pi/2 - pi/2 = 0 and reaches (10, 0)
  // at 0 - pi/2.
  for (const Case& c : {Case{"up", up.get(), kPi / 2, kPi / 2}, Case{"counterclockwise", counter.get(), kPi / 2, kPi},
                        Case{"clockwise", clockwise.get(), 0, -kPi / 2}, Case{"back", back.get(), kPi, kPi}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(turnBetween(itemStartDirection(*c.line), c.start), 0, testkit::kRoundingTolerance);
    EXPECT_NEAR(turnBetween(itemEndDirection(*c.line), c.end), 0, testkit::kRoundingTolerance);
    // turnBetween discards whole turns and would accept 3 pi for pi, so the raw angle is also held
    // to the range -pi to pi, give or take rounding.
    EXPECT_GT(itemEndDirection(*c.line), -kPi - 1e-6f);
    EXPECT_LE(itemEndDirection(*c.line), kPi + 1e-6f);
  }
  // A line of length 0 has no direction of its own; the result is defined as exactly 0.
  ItemPtrOf<LineItem> dot(makeLine({2, 2}, {2, 2}));
  EXPECT_EQ(itemStartDirection(*dot), 0.0f);
}

TEST(ItemMeasures, BezierSamplesAndArrowArcs) {
  BezierItem curve;
  curve.kind = ItemKind::Bezier;
  curve.start = {0, 0};
  curve.control1 = {0, 4};
  curve.control2 = {4, 4};
  curve.end = {4, 0};
  // A count of n fills indices 0 to n, so 4 steps need room for 5 points.
  Point2D points[5];
  sampleBezierPoints(curve, 4, points);
  testkit::expectNear(points[0], {0, 0}, 0);
  testkit::expectNear(points[2], {2, 3},
                      testkit::kRoundingTolerance);  // the middle of this curve, by the Bernstein form
  testkit::expectNear(points[4], {4, 0}, 0);
  // With a count of 0 a single point is checked, and it is the curve's end, replacing the start
  // left there by the previous call.
  sampleBezierPoints(curve, 0, points);
  testkit::expectNear(points[0], {4, 0}, 0);

  ArrowItem arrow;
  arrow.start = {0, 0};
  arrow.end = {2, 0};
  // A half turn over a chord of 2 puts the centre on the chord's middle, with half the chord as
  // radius.
  arrow.sweep = kPi;
  float radius = 0;
  Point2D centre;
  arrowArc(arrow, &radius, &centre);
  EXPECT_NEAR(radius, 1.0f, testkit::kRoundingTolerance);
  testkit::expectNear(centre, {1, 0}, testkit::kRoundingTolerance);
}

TEST(ItemMeasures, LongestItemsOffsetPointsAndBoxes) {
  Item* list = makeLine({0, 0}, {10, 0});
  appendItem(&list, makeLine({10, 0}, {10, 4}));
  appendItem(&list, makeLine({10, 4}, {0, 4}));
  ItemListPtr owner(list);
  EXPECT_EQ(longestItem(list), list);  // the first of equals
  EXPECT_EQ(longestItem(nullptr), nullptr);
  // Left of the direction of travel by h; beyond the end along the last line.
  struct Case {
    float d, h;
    Point2D point;
  };
  // At d = 12 the first line uses up 10, leaving 2 up the second, at (10, 2); left of upward
  // travel is -x, so h = 1 gives (9, 2) and h = -1 gives (11, 2). The list is 24 long, so d = 30
  // runs 6 past (0, 4) towards -x.
  for (const Case& c : {Case{4, 1, {4, 1}}, Case{12, 1, {9, 2}}, Case{12, -1, {11, 2}}, Case{30, 0, {-6, 4}}}) {
    Point2D p;
    offsetPointAtDistance(list, c.d, c.h, &p);
    testkit::expectNear(p, {c.point.x, c.point.y}, testkit::kRoundingTolerance);
  }
  const BoundingBox box{0, 10, 0, 4};
  EXPECT_EQ(pointInBox({10, 2}, box, 0), 0);  // strict
  EXPECT_EQ(pointInBox({10, 2}, box, 0.01f), 1);
  // The margin moves the lower edge to -0.5, exactly where the point lies, and the comparison
  // stays strict with a margin too.
  EXPECT_EQ(pointInBox({5, -0.5f}, box, 0.5f), 0);
}

}  // namespace item_measures_test
}  // namespace
}  // namespace engine
