// The points, tangents and angles of items through the tools' entries,
// against values worked out by hand: a quarter circle of radius 10 about the
// origin from (10, 0) to (0, 10), and a line from (0, 0) to (4, 0).
#include "frontend/item_geometry_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "frontend/hint_entries.h"
#include "frontend/measure_entries.h"
#include "frontend/section_entries.h"
#include "frontend/selection_move_entries.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_geometry_entries_test {

constexpr float kQuarter = 1.57079633f;

TEST(ItemGeometryEntries, PointsAndAnglesOfAnArcAndALine) {
  Item* list = nullptr;
  LineItem* line = engineMakeLineBetween({0, 0}, {4, 0}, &list);
  ASSERT_EQ(list, line);
  LineItem* arc = testkit::arcWithEnds({0, 0}, 10, {10, 0}, {0, 10}, kQuarter, 0);
  Point2D p;
  ASSERT_EQ(engineItemMidpoint(arc, &p), 1);
  const float diagonal = 10.0f / std::sqrt(2.0f);  // 7.0711
  EXPECT_NEAR(p.x, diagonal, kPointTolerance);
  EXPECT_NEAR(p.y, diagonal, kPointTolerance);
  ASSERT_EQ(engineItemPointAt(line, 0.25f, &p), 1);
  EXPECT_NEAR(p.x, 1.0f, kPointTolerance);
  EXPECT_NEAR(p.y, 0.0f, kPointTolerance);
  ASSERT_EQ(engineItemEndPoint(arc, &p), 1);
  EXPECT_NEAR(p.y, 10.0f, kPointTolerance);
  EXPECT_EQ(engineItemPointAt(nullptr, 0.5f, &p), 0);

  CurveForm form;
  itemToCurve(*arc, form);
  const Point2D tangent = engineCurveTangentAt(form, 0.0f);  // straight up at the start
  EXPECT_NEAR(tangent.x, 0.0f, 1e-5f);
  EXPECT_NEAR(tangent.y, 1.0f, 1e-5f);

  float start = -1.0f, end = -1.0f;
  ASSERT_EQ(engineArcEndAngles(arc->geometry, &start, &end), 1);
  EXPECT_NEAR(start, 0.0f, 1e-5f);
  EXPECT_NEAR(end, kQuarter, 1e-5f);
  EXPECT_EQ(engineArcEndAngles(line->geometry, &start, &end), 0);

  float length = 0.0f, angle = 0.0f;
  engineVectorToPolar(3.0, 4.0, &length, &angle);
  EXPECT_NEAR(length, 5.0f, kPointTolerance);
  EXPECT_NEAR(angle, std::atan2(4.0f, 3.0f), 1e-5f);
  Point2D difference;
  EXPECT_FLOAT_EQ(engineSubtractPoints({1, 1}, {4, 5}, &difference), 3.0f);
  EXPECT_FLOAT_EQ(difference.y, 4.0f);

  Item* copy = nullptr;
  engineCopyItem(arc, &copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, arc);
  (void)engineAppendItemChain(copy, &list);
  EXPECT_EQ(list->next, copy);
  engineFreeItemList(&list);
  Item* single = arc;
  engineFreeItemList(&single);
}

// A circle of radius 5 about the origin crosses the x axis at (-5, 0) and
// (5, 0): the crossing nearest (4, 1) is (5, 0), which lies sqrt 2 from it.
TEST(ItemGeometryEntries, TheCrossingNearestAPointAndWithinAWindow) {
  SegmentGeom circle;
  circleSegment(&circle, {0, 0}, 5.0f);
  SegmentGeom axis;
  (void)segmentFromPoints({-10, 0}, {10, 0}, &axis);
  Point2D hit;
  ASSERT_EQ(engineIntersectSegmentsAt(circle, axis, {4, 1}, &hit), 1);
  EXPECT_NEAR(hit.x, 5.0f, kPointTolerance);
  EXPECT_NEAR(hit.y, 0.0f, kPointTolerance);
  ASSERT_EQ(engineIntersectAtPoint(axis, circle, {-4, 1}, &hit), 1);
  EXPECT_NEAR(hit.x, -5.0f, kPointTolerance);
  EXPECT_EQ(engineIntersectCurvesAt(circle, axis, {4, 1}, 1.0f, &hit), 0);
  EXPECT_EQ(engineIntersectCurvesAt(circle, axis, {4, 1}, 1.5f, &hit), 1);
  SegmentGeom apart;
  (void)segmentFromPoints({-10, 8}, {10, 8}, &apart);
  EXPECT_EQ(engineIntersectSegmentsAt(circle, apart, {0, 8}, &hit), 0);
}

// The rectangle of (0, 0) and (10, 4): sides up, across, down and back
// numbered 100 to 400 (arcs between them); a corner size of 1 shortens each side by 2 and puts a
// quarter circle of radius 1 after it; 2.5 does not fit the short sides and
// leaves the corners square. Lengths by hand.
TEST(ItemGeometryEntries, TheRectangleSidesAreNumberedAndRoundedWhereTheCornerFits) {
  constexpr float kQuarterOfRadius1 = 1.57079633f;
  const struct {
    float corner;
    std::vector<int> numbers;
    std::vector<float> lengths;
  } cases[] = {
      {0.0f, {100, 200, 300, 400}, {4, 10, 4, 10}},
      {2.5f, {100, 200, 300, 400}, {4, 10, 4, 10}},
      {1.0f,
       {100, 200, 300, 400},
       {2, kQuarterOfRadius1, 8, kQuarterOfRadius1, 2, kQuarterOfRadius1, 8, kQuarterOfRadius1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    ItemListPtr rectangle(engineMakeRectangleItems({0, 0}, {10, 4}, c.corner));
    std::vector<int> numbers;
    for (const Item* item = rectangle.get(); item; item = item->next)
      if (static_cast<const LineItem*>(item)->geometry.radius < 0) numbers.push_back(item->number);
    EXPECT_EQ(numbers, c.numbers);
    std::vector<float> lengths;
    engineItemLengths(nullptr, rectangle.get(), &lengths);
    ASSERT_EQ(lengths.size(), c.lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.lengths[i], kPointTolerance) << i;
  }
  ItemListPtr square(engineMakeRectangleItems({0, 0}, {10, 4}, 0.0f));
  Point2D start;
  Point2D end;
  ASSERT_EQ(engineItemStartPoint(square.get(), &start), 1);
  ASSERT_EQ(engineItemEndPoint(square.get(), &end), 1);
  EXPECT_NEAR(start.x, 0.0f, kPointTolerance);
  EXPECT_NEAR(start.y, 0.0f, kPointTolerance);
  EXPECT_NEAR(end.x, 0.0f, kPointTolerance);
  EXPECT_NEAR(end.y, 4.0f, kPointTolerance);
}

// The limits go into the record and clear the value after them; the items
// freed alone leave the drag's kind and points.
TEST(DragRecordEntries, LimitsAndFreeingTheItemsLeaveTheRestOfTheRecord) {
  EXPECT_FALSE(setDragRecordLimits(nullptr, 1, 2, 3));
  DragRecord record;
  record.limitValue = 9;
  ASSERT_TRUE(setDragRecordLimits(&record, 70000, -2, 300));
  EXPECT_EQ(record.limit, 70000);
  EXPECT_EQ(record.firstLimit, -2);
  EXPECT_EQ(record.secondLimit, 300);
  EXPECT_EQ(record.limitValue, 0);
  record.items = engineMakeRectangleItems({0, 0}, {1, 1}, 0.0f);
  record.kind = kDragMove;
  record.startPoint = {3, 4};
  engineFreeSelectToolItems(&record);
  EXPECT_EQ(record.items, nullptr);
  EXPECT_EQ(record.kind, kDragMove);
  EXPECT_EQ(record.startPoint.x, 3.0f);
  engineFreeSelectToolItems(nullptr);
}

// The range copy takes the lists alone, as copies: both filters free their
// own (the sanitiser sees a shared list freed twice).
TEST(FilterEntries, TheRangeCopyTakesTheListsAndLeavesTheFlags) {
  ItemFilter source;
  engineInitItemFilter(&source);
  source.categories = newCategoryRange(kCatItems, 100, 400);
  ItemFilter target;
  engineInitItemFilter(&target);
  target.texts = 0;
  target.categories = newCategoryRange(kCatItems, 1, 2);
  engineCopyRangeFilter(&source, &target);
  ASSERT_NE(target.categories, nullptr);
  EXPECT_NE(target.categories, source.categories);
  EXPECT_EQ(target.categories->low, 100);
  EXPECT_EQ(target.categories->high, 400);
  EXPECT_EQ(target.texts, 0);
  resetItemFilter(&source);
  resetItemFilter(&target);
}

}  // namespace item_geometry_entries_test
}  // namespace
}  // namespace engine
