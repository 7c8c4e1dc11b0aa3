/*
 * Checks the functions that build line items and bare segments, convert segments to constructions
 * and back, and compare point values. Many builders fill an output parameter and return the
 * length, so a test often checks both from one call. Items made on the heap go to an owning
 * pointer, while segments and constructions live on the stack and are often refilled by the next
 * call. Throughout, radius -1 marks a straight segment and the sign of the sweep gives the turning
 * sense, negative for clockwise.
 */
#include "engine/geometry/line_items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace line_items_test {

constexpr float kPi = 3.14159265f;

TEST(LineItems, MadeLinesAndCircles) {
  ItemPtrOf<LineItem> line(makeLineXY(1, 2, 4, 6));
  EXPECT_EQ(line->typeCode, 14);
  EXPECT_EQ(line->number, 1);
  EXPECT_EQ(line->pointage, 0);
  EXPECT_EQ(line->geometry.radius, -1.0f);
  EXPECT_FLOAT_EQ(line->geometry.length, 5.0f);

  // The size given here is a diameter: 10 yields radius 5. The circle starts and ends at its
  // lowest point, and its length is 5 x 2 pi.
  ItemPtrOf<LineItem> circle(makeCircle({0, 0}, 10, 3));
  EXPECT_EQ(circle->typeCode, 3);
  testkit::expectNear(circle->geometry.start, {0, -5}, 0);
  testkit::expectNear(circle->geometry.end, {0, -5}, 0);
  EXPECT_EQ(circle->geometry.radius, 5.0f);
  EXPECT_EQ(circle->geometry.sweep, 6.2831855f);
  EXPECT_FLOAT_EQ(circle->geometry.length, 31.415928f);

  // Bit 15 of the flags gives line type 0.
  struct Case {
    int flags;
    int16_t lineType;
  };
  // 0x8014 has bit 15 set, so its low bits are ignored and the type is 0; 14 and 2 pass through as
  // the type itself.
  for (const Case& c : {Case{0x8014, 0}, Case{14, 14}, Case{2, 2}}) {
    LineItem* typed = nullptr;
    // The length is the return value and the new item comes back through the pointer, which needs
    // an owner in each round.
    EXPECT_FLOAT_EQ(makeLineTyped({0, 0}, {0, 3}, c.flags, 7, &typed), 3.0f);
    ItemPtrOf<LineItem> owner(typed);
    EXPECT_EQ(typed->typeCode, c.lineType) << c.flags;
    EXPECT_EQ(typed->number, 0);
    EXPECT_EQ(typed->pointage, 7);
  }
}

TEST(LineItems, ChordLinesGoAfterTheLastItem) {
  Item* list = nullptr;
  // The first call starts from an empty list and sets its head, so the owner can be made only
  // after the appends.
  EXPECT_EQ(appendChordLine(&list, {0, 0}, {3, 4}), 1);
  EXPECT_EQ(appendChordLine(&list, {3, 4}, {3, 0}), 1);
  ItemListPtr owner(list);
  ASSERT_EQ(countItems(list), 2);
  const LineItem* second = asLine(list->next);
  // Chord lines carry type 0, number 0 and pointage 1, where makeLineXY gives 14, 1 and 0.
  EXPECT_EQ(second->typeCode, 0);
  EXPECT_EQ(second->pointage, 1);
  EXPECT_EQ(second->number, 0);
  EXPECT_FLOAT_EQ(asLine(list)->geometry.length, 5.0f);
  EXPECT_FLOAT_EQ(second->geometry.length, 4.0f);
}

TEST(LineItems, SegmentsFromPointsAndCircles) {
  SegmentGeom s;
  EXPECT_FLOAT_EQ(segmentFromCoords(0, 0, 6, 8, &s), 10.0f);
  EXPECT_EQ(s.radius, -1.0f);
  // The segment still holds the line of length 10, so start, end, centre, length and radius must
  // all be overwritten to describe a point.
  pointSegment({2, 3}, &s);
  testkit::expectNear(s.start, {2, 3}, 0);
  testkit::expectNear(s.end, {2, 3}, 0);
  testkit::expectNear(s.centre, {2, 3}, 0);
  EXPECT_EQ(s.length, 0.0f);
  EXPECT_EQ(s.radius, -1.0f);
  // Unlike makeCircle, this takes a radius and starts to the right of the centre, at (1 + 2, 1).
  circleSegment(&s, {1, 1}, 2);
  testkit::expectNear(s.start, {3, 1}, 0);
  testkit::expectNear(s.end, {3, 1}, 0);
  EXPECT_EQ(s.sweep, kFullTurn);
  EXPECT_FLOAT_EQ(s.length, 2 * kFullTurn);
}

TEST(LineItems, SegmentsFromASweep) {
  // Chord (0, 0) to (2, 0); the centre lies on the chord's left normal at
  // (l / 2) cot(sweep / 2).
  struct Case {
    float sweep;
    bool straight;
    float centreY;
    float radius;
  };
  // With half the chord equal to 1, a sweep of pi gives cot(pi/2) = 0 and radius 1, and pi/2 gives
  // cot(pi/4) = 1 and radius sqrt(2); a negative sweep puts the centre on the other side. A sweep
  // of 0.000001 would need a radius of about two million and is taken as straight.
  for (const Case& c : {Case{0.000001f, true, 0, 0}, Case{kPi, false, 0, 1}, Case{kPi / 2, false, 1, std::sqrt(2.0f)},
                        Case{-kPi / 2, false, -1, std::sqrt(2.0f)}}) {
    SCOPED_TRACE(c.sweep);
    SegmentGeom s;
    const float length = segmentFromSweep({0, 0}, {2, 0}, c.sweep, &s);
    EXPECT_EQ(s.radius < 0.0f, c.straight);
    if (c.straight) {
      EXPECT_FLOAT_EQ(length, 2.0f);
      continue;
    }
    testkit::expectNear(s.centre, {1, c.centreY}, testkit::kRoundingTolerance);
    EXPECT_NEAR(s.radius, c.radius, testkit::kRoundingTolerance);
    EXPECT_NEAR(length, std::fabs(c.sweep) * c.radius, testkit::kRoundingTolerance);
  }
}

TEST(LineItems, ConstructionsAndSegments) {
  ConItem line;
  line.kind = ItemKind::Con;
  line.form = 0;
  line.point = {1, 2};
  line.vector = {0.6f, 0.8f};
  SegmentGeom s;
  // A construction line has no ends, so the segment gets a fixed length of 100 from its point: (1
  // + 60, 2 + 80).
  EXPECT_EQ(conToSegment(line, &s), 100.0f);
  testkit::expectNear(s.start, {1, 2}, 0);
  testkit::expectNear(s.end, {61, 82}, testkit::kComputedTolerance);
  ConItem back;
  // The return value is the form, 0 for a line. The vector is scaled back to unit length, (60, 80)
  // / 100.
  EXPECT_EQ(segmentToConstruction(s, &back), 0);
  testkit::expectNear(back.point, {1, 2}, 0);
  testkit::expectNear(back.vector, {0.6f, 0.8f}, testkit::kRoundingTolerance);

  // A clockwise arc gives form 2 about its centre; its construction circle
  // is the full circle through the arc's start.
  SegmentGeom arc;
  arc.start = {5, 1};
  arc.end = {2, 4};
  arc.centre = {2, 1};
  arc.radius = 3;
  arc.sweep = -1.5f * kPi;
  ConItem circle;
  EXPECT_EQ(segmentToConstruction(arc, &circle), 2);
  testkit::expectNear(circle.point, {2, 1}, 0);
  // For circles the vector runs from the centre to the arc's start, (5, 1) - (2, 1), so it carries
  // both radius and starting point.
  testkit::expectNear(circle.vector, {3, 0}, 0);
  // The three-quarter extent of the arc is not kept by the construction: the way back gives a full
  // turn, still clockwise.
  EXPECT_FLOAT_EQ(conToSegment(circle, &s), 3 * kFullTurn);
  EXPECT_EQ(s.sweep, -kFullTurn);
  testkit::expectNear(s.start, {5, 1}, 0);
  arc.sweep = 0;  // a sweep of 0 counts as counterclockwise
  EXPECT_EQ(segmentToConstruction(arc, &circle), 1);
}

TEST(LineItems, NormalsPointRightOfLinesAndAwayFromCounterclockwiseArcs) {
  SegmentGeom line;
  segmentFromPoints({0, 0}, {0, 2}, &line);
  Point2D n;
  segmentNormalAt(line, {0, 1}, n);
  testkit::expectNear(n, {1, 0}, testkit::kRoundingTolerance);
  SegmentGeom arc;
  arc.centre = {0, 0};
  arc.radius = 2;
  arc.start = {2, 0};
  arc.end = {0, 2};
  arc.sweep = kPi / 2;
  // At (0, 2) counterclockwise travel heads towards -x, so the right-hand side points up, away
  // from the centre.
  segmentNormalAt(arc, {0, 2}, n);
  testkit::expectNear(n, {0, 1}, testkit::kRoundingTolerance);
  arc.sweep = -kPi / 2;  // clockwise: towards the centre, again on the right
  segmentNormalAt(arc, {0, 2}, n);
  testkit::expectNear(n, {0, -1}, testkit::kRoundingTolerance);
}

TEST(LineItems, StartAndEndPointsOfEveryKind) {
  auto* curve = newItemOf<BezierItem>();
  curve->start = {1, 1};
  curve->end = {4, 4};
  auto* arrow = newItemOf<ArrowItem>();
  arrow->start = {2, 0};
  arrow->end = {2, 5};
  auto* text = newItemOf<TextItem>();
  text->placement.position = {7, 8};
  Item* list = curve;
  curve->next = arrow;
  arrow->next = text;
  ItemListPtr owner(list);
  testkit::expectNear(itemStartPointValue(curve), {1, 1}, 0);
  testkit::expectNear(lineEndPointValue(curve), {4, 4}, 0);
  testkit::expectNear(itemStartPointValue(arrow), {2, 0}, 0);
  testkit::expectNear(lineEndPointValue(arrow), {2, 5}, 0);
  testkit::expectNear(itemStartPointValue(text), {7, 8}, 0);
  // A text has a position that serves as its start but no end, and the result is then (0, 0).
  testkit::expectNear(lineEndPointValue(text), {0, 0}, 0);
}

TEST(LineItems, OpenSegmentsWithMeetingEndsStayStraight) {
  SegmentGeom s;
  s.start = {1, 0};
  s.end = {1.001f, 0};
  s.centre = {0, 0};
  s.radius = 1;
  // A sweep of 6 is nearly a full turn, yet the ends are just 0.001 apart. The open form reads
  // this as a tiny straight piece of that length, not as an almost complete circle.
  s.sweep = 6;
  normaliseSegmentOpen(s);
  EXPECT_EQ(s.radius, -1.0f);
  EXPECT_NEAR(s.length, 0.001f, 1e-6f);
}

TEST(LineItems, PointValuesMatchWithinTheirTolerances) {
  const PointValues a{{1, 1}, {0.5f, 2, 3}};
  PointValues b = a;
  // The point and the values have separate limits: 0.004 passes for a coordinate, while a value
  // may be off by 5e-6 but not by 2e-5.
  b.point.x += 0.004f;
  b.values[2] += 5e-6f;
  EXPECT_TRUE(pointValuesMatch(a, b));
  b.values[1] += 2e-5f;
  EXPECT_FALSE(pointValuesMatch(a, b));
  b = a;
  // An offset of 0.03 exceeds the built-in point limit; with a limit passed in, it fits 0.05 but
  // not 0.025.
  b.point = {1.03f, 1};
  EXPECT_FALSE(pointValuesMatch(a, b));
  EXPECT_TRUE(pointValuesMatchWithin(a, b, 0.05f));
  EXPECT_FALSE(pointValuesMatchWithin(a, b, 0.025f));
}

}  // namespace line_items_test
}  // namespace
}  // namespace engine
