// Mate geometry: the outline of mate lines, a point inside it and the edge
// frame of an edge mate.
#include "fold/placement/mate_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace mate_geometry_test {

using engine::Item;
using engine::Point2D;

TEST(MateGeometry, OutlineOfMateLines) {
  // A closed rectangle comes back as it is, also with its sides out of order.
  Item* rectangle = testkit::polygon({{0, 0}, {10, 0}, {10, 2}, {0, 2}}, testkit::kMadeLineType);
  Item* third = rectangle->next->next;
  rectangle->next->next = third->next;  // order 1, 2, 4, 3
  third->next = nullptr;
  rectangle->next->next->next = third;
  const engine::ItemListPtr outline = mateOutline(nullptr, 0.0f, rectangle);
  ASSERT_NE(outline.get(), nullptr);
  int n = 0;
  for (const Item* i = outline.get(); i; i = i->next) ++n;
  EXPECT_EQ(n, 4);
  engine::freeItemList(&rectangle);

  // A sliver (area 0.1, below both 0.025 and 0.005 times its length
  // 20.02) is not taken as it stands, but the walk round it closes on
  // its own loop.
  Item* sliver = testkit::polygon({{0, 0}, {10, 0}, {10, 0.01f}, {0, 0.01f}}, testkit::kMadeLineType);
  const engine::ItemListPtr walked = mateOutline(nullptr, 0.0f, sliver);
  ASSERT_NE(walked.get(), nullptr);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(walked.get())), 0.1, engine::kPointToleranceD);
  engine::freeItemList(&sliver);
}

TEST(MateGeometry, OutlineOfLinesThatCrossAtTheCorners) {
  // Four sides of a 10 x 2 rectangle each running 0.5 past the corners:
  // not one chain, but a closed path runs round the rectangle.
  Item* sides = testkit::path({{-0.5f, 0}, {10.5f, 0}}, testkit::kMadeLineType);
  engine::appendItem(&sides, testkit::path({{10, -0.5f}, {10, 2.5f}}, testkit::kMadeLineType));
  engine::appendItem(&sides, testkit::path({{10.5f, 2}, {-0.5f, 2}}, testkit::kMadeLineType));
  engine::appendItem(&sides, testkit::path({{0, 2.5f}, {0, -0.5f}}, testkit::kMadeLineType));
  const engine::ItemListPtr outline = mateOutline(nullptr, 0.0f, sides);
  ASSERT_NE(outline.get(), nullptr);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline.get())), 20.0, 0.01);
  engine::freeItemList(&sides);
}

TEST(MateGeometry, OutlineWalkedRoundOpenLines) {
  // Areas from shapely: the lines buffered by the band half-width 0.5 (the
  // larger of 0.5 and half the width) with flat ends and mitred corners, as
  // the kernel's band runs; two lines joined by the hull of their bands.
  struct Case {
    const char* what;
    std::vector<std::vector<Point2D>> lines;
    float width;
    double area;
  } cases[] = {
      {"an open U", {{{0, 0}, {10, 0}, {10, 2}, {0, 2}}}, 0.0f, 22.0},
      {"two parallel edges", {{{0, 0}, {10, 0}}, {{10, 2}, {0, 2}}}, 0.6f, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item* lines = nullptr;
    for (const auto& l : c.lines) engine::appendItemChain(testkit::path(l, testkit::kMadeLineType), &lines);
    const engine::ItemListPtr outline = mateOutline(nullptr, c.width, lines);
    ASSERT_NE(outline.get(), nullptr);
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline.get())), c.area, 0.01 * c.area);
      engine::freeItemList(&lines);
  }
}

TEST(MateGeometry, InteriorPointOfATurnedLShape) {
  // An L whose box middle lies outside it.
  Item* shape =
      testkit::polygon({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, testkit::kMadeLineType);
  Point2D inside;
  ASSERT_TRUE(mateInteriorPoint(shape, shape, &inside));
  EXPECT_EQ(engine::classifyPointInList(inside, shape, engine::kPointTolerance),
            engine::classifyPointInList({0.5f, 0.5f}, shape, engine::kPointTolerance));
  EXPECT_TRUE((inside.x > 0 && inside.x < 10 && inside.y > 0 && inside.y < 1) ||
              (inside.x > 0 && inside.x < 1 && inside.y > 0 && inside.y < 10))
      << inside.x << " " << inside.y;
  engine::freeItemList(&shape);
}

TEST(MateGeometry, EdgeFrame) {
  // First edge along +x at y = 0, third at y = 3: the normal points up.
  Item* items = testkit::path({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, testkit::kMadeLineType);
  Point2D point, tangent, normal;
  ASSERT_TRUE(mateEdgeFrame(4, items, &point, &tangent, &normal));
  EXPECT_NEAR(point.x, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(point.y, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tangent.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tangent.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(normal.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(normal.y, 1.0f, testkit::kRoundingTolerance);  // (0, -1) turned towards the third edge
  for (int kind : {6, 7, 10}) {
    ASSERT_TRUE(mateEdgeFrame(kind, items, &point, &tangent, &normal));
    EXPECT_NEAR(point.x, 2.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.y, 1.5f, testkit::kRoundingTolerance);
  }
  Item* two = testkit::path({{0, 0}, {4, 0}, {4, 3}}, testkit::kMadeLineType);
  EXPECT_FALSE(mateEdgeFrame(4, two, &point, &tangent, &normal));
  engine::freeItemList(&two);
  engine::freeItemList(&items);
}

TEST(MateGeometry, AMateOutlineIsClosedAndHoldsItsAnchor) {
  // Three sides of a 4 x 2 rectangle: the fourth closes it.
  Item* open = testkit::path({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, testkit::kMadeLineType);
  Item* closed = nullptr;
  Point2D anchor;
  ASSERT_TRUE(buildMateOutline(&closed, open, &anchor));
  int items = 0;
  for (const Item* i = closed; i; i = i->next) ++items;
  EXPECT_EQ(items, 4);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(closed)), 8.0, testkit::kComputedTolerance);
  EXPECT_EQ(engine::classifyPointInList(anchor, closed, engine::kPointTolerance), 1);
  engine::freeItemList(&closed);
  // A chain already closed is copied as it is.
  Item* square = testkit::polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, testkit::kMadeLineType);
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
  Item* hook = testkit::path({{0, 0}, {-1, 0}, {-1, 2}, {3, 2}, {3, 0}}, testkit::kMadeLineType);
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
  Item* slant = testkit::path({{1, 1}, {4, 5}, {8, 5}}, testkit::kMadeLineType);
  Point2D anchor2, point, direction;
  ASSERT_TRUE(computeMateAnchor(4, slant, &anchor2, &point, &direction));
  EXPECT_NEAR(direction.x, 0.6f, 1e-6);
  EXPECT_NEAR(direction.y, 0.8f, 1e-6);
  EXPECT_FALSE(computeMateAnchor(4, nullptr, &anchor2, &point, &direction));
  engine::freeItemList(&slant);
  engine::freeItemList(&hook);
}

}  // namespace mate_geometry_test
}  // namespace
}  // namespace fold
