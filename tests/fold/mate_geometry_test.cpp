// Mate geometry: the outline of mate lines, a point inside it and the edge
// frame of an edge mate.
#include "fold/faces/mate_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

Item* polyline(const std::vector<Point2D>& points, bool closed) {
  Item* first = nullptr;
  Item** slot = &first;
  const size_t n = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    *slot = engine::makeLine(points[i], points[(i + 1) % points.size()]);
    slot = &(*slot)->next;
  }
  return first;
}

TEST(MateGeometry, OutlineOfMateLines) {
  // A closed rectangle comes back as it is, also with its sides out of order.
  Item* rectangle = polyline({{0, 0}, {10, 0}, {10, 2}, {0, 2}}, true);
  Item* third = rectangle->next->next;
  rectangle->next->next = third->next;  // order 1, 2, 4, 3
  third->next = nullptr;
  rectangle->next->next->next = third;
  Item* outline = mateOutline(rectangle);
  ASSERT_NE(outline, nullptr);
  int n = 0;
  for (const Item* i = outline; i; i = i->next) ++n;
  EXPECT_EQ(n, 4);
  engine::freeItemList(&outline);
  engine::freeItemList(&rectangle);

  // Open lines and a sliver (area 0.1 below 0.025 x length 20.02) give none.
  Item* open = polyline({{0, 0}, {10, 0}, {10, 2}, {0, 2}}, false);
  EXPECT_EQ(mateOutline(open), nullptr);
  engine::freeItemList(&open);
  Item* sliver = polyline({{0, 0}, {10, 0}, {10, 0.01f}, {0, 0.01f}}, true);
  EXPECT_EQ(mateOutline(sliver), nullptr);
  engine::freeItemList(&sliver);
}

TEST(MateGeometry, InteriorPointOfATurnedLShape) {
  // An L whose box middle lies outside it.
  Item* shape = polyline({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, true);
  Point2D inside;
  ASSERT_TRUE(mateInteriorPoint(shape, shape, &inside));
  EXPECT_EQ(engine::classifyPointInList(inside, shape, 0.005f),
            engine::classifyPointInList({0.5f, 0.5f}, shape, 0.005f));
  EXPECT_TRUE((inside.x > 0 && inside.x < 10 && inside.y > 0 && inside.y < 1) ||
              (inside.x > 0 && inside.x < 1 && inside.y > 0 && inside.y < 10))
      << inside.x << " " << inside.y;
  engine::freeItemList(&shape);
}

TEST(MateGeometry, EdgeFrame) {
  // First edge along +x at y = 0, third at y = 3: the normal points up.
  Item* items = polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, false);
  Point2D point, tangent, normal;
  ASSERT_TRUE(mateEdgeFrame(4, items, &point, &tangent, &normal));
  EXPECT_NEAR(point.x, 2.0f, 1e-5);
  EXPECT_NEAR(point.y, 3.0f, 1e-5);
  EXPECT_NEAR(tangent.x, 1.0f, 1e-5);
  EXPECT_NEAR(tangent.y, 0.0f, 1e-5);
  EXPECT_NEAR(normal.x, 0.0f, 1e-5);
  EXPECT_NEAR(normal.y, 1.0f, 1e-5);  // (0, -1) turned towards the third edge
  for (int kind : {6, 7, 10}) {
    ASSERT_TRUE(mateEdgeFrame(kind, items, &point, &tangent, &normal));
    EXPECT_NEAR(point.x, 2.0f, 1e-5);
    EXPECT_NEAR(point.y, 1.5f, 1e-5);
  }
  Item* two = polyline({{0, 0}, {4, 0}, {4, 3}}, false);
  EXPECT_FALSE(mateEdgeFrame(4, two, &point, &tangent, &normal));
  engine::freeItemList(&two);
  engine::freeItemList(&items);
}

TEST(MateGeometry, AMateOutlineIsClosedAndHoldsItsAnchor) {
  // Three sides of a 4 x 2 rectangle: the fourth closes it.
  Item* open = polyline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, false);
  Item* closed = nullptr;
  Point2D anchor;
  ASSERT_TRUE(buildMateOutline(&closed, open, &anchor));
  int items = 0;
  for (const Item* i = closed; i; i = i->next) ++items;
  EXPECT_EQ(items, 4);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(closed)), 8.0, 1e-4);
  EXPECT_EQ(engine::classifyPointInList(anchor, closed, 0.005f), 1);
  engine::freeItemList(&closed);
  // A chain already closed is copied as it is.
  Item* square = polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  ASSERT_TRUE(buildMateOutline(&closed, square, &anchor));
  items = 0;
  for (const Item* i = closed; i; i = i->next) ++items;
  EXPECT_EQ(items, 4);
  EXPECT_NE(closed, square);
  engine::freeItemList(&closed);
  EXPECT_FALSE(buildMateOutline(&closed, nullptr, &anchor));
  engine::freeItemList(&square);
  engine::freeItemList(&open);
}

TEST(MateGeometry, AnchorsFromTheChain) {
  // The chain leaves its start away from its end: the direction is turned
  // to run from the start towards the end.
  Item* hook = polyline({{0, 0}, {-1, 0}, {-1, 2}, {3, 2}, {3, 0}}, false);
  const struct {
    int kind;
    Point2D anchor2;
  } cases[] = {{4, {9, 9}}, {5, {9, 9}}, {6, {1.5f, 0}}, {7, {1.5f, 0}}, {10, {1.5f, 0}}};
  for (const auto& c : cases) {
    Point2D anchor2{9, 9}, point{-7, -7}, direction;
    ASSERT_TRUE(computeMateAnchor(c.kind, hook, &anchor2, &point, &direction)) << c.kind;
    EXPECT_NEAR(point.x, 0.0f, 1e-6) << c.kind;
    EXPECT_NEAR(point.y, 0.0f, 1e-6) << c.kind;
    EXPECT_NEAR(direction.x, 1.0f, 1e-6) << c.kind;
    EXPECT_NEAR(direction.y, 0.0f, 1e-6) << c.kind;
    EXPECT_NEAR(anchor2.x, c.anchor2.x, 1e-6) << c.kind;
    EXPECT_NEAR(anchor2.y, c.anchor2.y, 1e-6) << c.kind;
  }
  // A slanted start keeps its unit tangent: (3, 4) / 5.
  Item* slant = polyline({{1, 1}, {4, 5}, {8, 5}}, false);
  Point2D anchor2, point, direction;
  ASSERT_TRUE(computeMateAnchor(4, slant, &anchor2, &point, &direction));
  EXPECT_NEAR(direction.x, 0.6f, 1e-6);
  EXPECT_NEAR(direction.y, 0.8f, 1e-6);
  EXPECT_FALSE(computeMateAnchor(4, nullptr, &anchor2, &point, &direction));
  engine::freeItemList(&slant);
  engine::freeItemList(&hook);
}

}  // namespace
}  // namespace fold
