/*
 * Checks points, tangents, roundness and centres measured on small item lists against values
 * worked out by hand. Every list comes from one helper that makes it open or closed, and an
 * ItemListPtr then owns it while the calls get the bare pointer. The calls write their points
 * through out parameters, and p is reused, so each result is checked before the next call
 * overwrites it.
 */
#include "engine/kernel/list_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loop_queries.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_measures_test {

constexpr double kPi = 3.14159265358979;

// For a closed list the corners are given once, without repeating the first at the end.
Item* polyline(const std::vector<Point2D>& points, bool closed) {
  return closed ? testkit::polygon(points, testkit::kMadeLineType)
                : testkit::path(points, testkit::kMadeLineType);
}

Item* regularPolygon(int sides, float radius) {
  std::vector<Point2D> points;
  for (int i = 0; i < sides; ++i)
    points.push_back({float(radius * std::cos(2 * kPi * i / sides)), float(radius * std::sin(2 * kPi * i / sides))});
  return polyline(points, true);
}

TEST(ListMeasures, PointsAndTangentsAlongALine) {
  ItemListPtr list(polyline({{0, 0}, {10, 0}, {10, 10}}, false));
  Point2D p;
  // The first item uses up 10 of the 13, which leaves 3 up the second: (10, 3). The return value
  // is the item the point lies on.
  EXPECT_EQ(pointAtDistanceOnList(list.get(), 13, &p), list->next);
  EXPECT_NEAR(p.x, 10, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 3, testkit::kRoundingTolerance);
  // Beyond the end: the end of the last item.
  EXPECT_EQ(pointAtDistanceOnList(list.get(), 50, &p), list->next);
  EXPECT_EQ(p.y, 10.0f);
  Point2D tangent;
  p = pointAndTangentOnList(nullptr, list.get(), 4, &tangent);
  EXPECT_NEAR(p.x, 4, testkit::kRoundingTolerance);
  EXPECT_NEAR(tangent.x, 1, 1e-6f);
  p = pointAndTangentOnList(nullptr, list.get(), 50, &tangent);  // held at the end
  EXPECT_NEAR(p.y, 10, testkit::kRoundingTolerance);
  EXPECT_NEAR(tangent.y, 1, 1e-6f);
  // A null list gives the origin and a tangent along x, so the direction is usable even then.
  p = pointAndTangentOnList(nullptr, nullptr, 3, &tangent);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(tangent.x, 1.0f);
}

TEST(ListMeasures, CircularListsEncloseNearlyTheAreaOfTheirCircle) {
  // A regular n-gon encloses (pi / n) cot(pi / n) of the area of the circle
  // of equal perimeter: 0.9992 for 64 sides, 0.9968 for 32.
  struct Case {
    int sides;
    bool circular;
  };
  // The limit lies between the ratios for 32 and 64 sides. A square reaches only pi / 4, about
  // 0.785.
  for (const Case& c : {Case{64, true}, Case{128, true}, Case{32, false}, Case{4, false}}) {
    ItemListPtr polygon(regularPolygon(c.sides, 10));
    EXPECT_EQ(isCircularList(polygon.get()), c.circular) << c.sides;
  }
}

TEST(ListMeasures, CentrePoints) {
  Point2D p;
  ItemListPtr square(polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true));
  ASSERT_TRUE(listCentrePoint(square.get(), &p));
  EXPECT_EQ(classifyPointInList(p, square.get(), engine::kPointTolerance), 1);  // inside

  ItemListPtr open(polyline({{0, 0}, {6, 0}, {6, 2}}, false));
  ASSERT_TRUE(listCentrePoint(open.get(), &p));  // halfway along: 4 of 8
  EXPECT_NEAR(p.x, 4, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 0, testkit::kRoundingTolerance);

  Item* gapped = polyline({{0, 0}, {2, 0}}, false);
  // The jump from (2, 0) to (5, 0) makes the list neither closed nor connected.
  appendItem(&gapped, makeLine({5, 0}, {5, 3}));
  ItemListPtr owner(gapped);
  ASSERT_TRUE(listCentrePoint(gapped, &p));  // the middle of the first item's box
  EXPECT_NEAR(p.x, 1, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 0, testkit::kRoundingTolerance);

  // Preset away from zero, to show that the failing call resets the point.
  p = {7, 7};
  EXPECT_FALSE(listCentrePoint(nullptr, &p));
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_FALSE(listCentrePoint(square.get(), nullptr));
}

}  // namespace list_measures_test
}  // namespace
}  // namespace engine
