// List classification, interior points by scan lines, the band test of a
// list along an item, segment tolerances and the loop list upkeep.
#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace interior_points_test {

ItemTreeNode* treeOf(Item* list) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  return tree;
}

TEST(InteriorPoints, ListClassesTakeTheFirstDecisiveTest) {
  ItemTreeNode* square = treeOf(makeRectangle(0, 0, 10, 10).release());
  struct Case {
    const char* name;
    Item* list;
    int16_t expected;
  };
  Case cases[] = {
      {"inside", makeLine({2, 2}, {3, 3}), 1},
      {"outside", makeLine({20, 2}, {30, 3}), 2},
      // Starts on the outline, its middle inside.
      {"from the outline in", makeLine({0, 5}, {4, 5}), 1},
      // Along the outline for its whole length: the last end decides (0).
      {"along the outline", makeLine({0, 0}, {10, 0}), 0},
      {"empty", nullptr, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classifyListInSection(c.list, square), c.expected);
    freeItemList(&c.list);
  }
  freeItemTree(&square);
}

TEST(InteriorPoints, CShapeWithItsCentreOutsideGetsAPointInside) {
  // A C open to the right: the box centre (5, 5) lies in the mouth.
  ItemTreeNode* c = treeOf(testkit::polygon({{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}}, testkit::kMadeLineType));
  Point2D p;
  EXPECT_EQ(interiorPoint(c, 0, &p), kInteriorScanDone);
  EXPECT_EQ(classifyPointInSectionTol(p, c, engine::kPointTolerance), 1) << p.x << " " << p.y;
  interiorPointOfSection(c, &p);
  EXPECT_EQ(classifyPointInSectionTol(p, c, engine::kPointTolerance), 1);
  freeItemTree(&c);
  // Off-centre: scanned from 0.7 of the box, moving left.
  ItemTreeNode* square = treeOf(makeRectangle(0, 0, 10, 10).release());
  EXPECT_EQ(interiorPoint(square, 1, &p), kInteriorScanDone);
  EXPECT_NEAR(p.x, 4.2f, testkit::kComputedTolerance);  // 7 + 0.7 x ((0 - 7) + (10 - 7))
  EXPECT_NEAR(p.y, 5, testkit::kComputedTolerance);     // the middle of the crossings at 0 and 10
  freeItemTree(&square);
}

TEST(InteriorPoints, PointsOfListsReportTheirClearance) {
  Item* square = makeRectangle(0, 0, 10, 10).release();
  Point2D p;
  float distance = 0;
  EXPECT_TRUE(interiorPointOfList(square, &p, &distance));
  EXPECT_NEAR(p.x, 5, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 5, testkit::kComputedTolerance);
  EXPECT_NEAR(distance, 5, testkit::kComputedTolerance);
  freeItemList(&square);

  // A strip 0.03 high: the first point lies 0.015 from it, so the turned
  // strip is scanned; the point still lies inside.
  Item* strip = makeRectangle(0, 0, 10, 0.03f).release();
  EXPECT_TRUE(interiorPointOfList(strip, &p, &distance));
  EXPECT_NEAR(distance, 0.015f, testkit::kComputedTolerance);
  EXPECT_GT(p.y, 0);
  EXPECT_LT(p.y, 0.03f);
  freeItemList(&strip);
  EXPECT_FALSE(interiorPointOfList(nullptr, &p));
}

TEST(InteriorPoints, FullCrossingTableKeepsItsLowestEntries) {
  // 30 stacked strips: a vertical scan meets 60 crossings, more than the
  // table holds; the result still comes from the two lowest.
  Item* strips = nullptr;
  for (int i = 0; i < 30; ++i)
    appendItemChain(makeRectangle(0, 2.0f * i, 10, 2.0f * i + 1).release(), &strips);
  ItemTreeNode* tree = treeOf(strips);
  Point2D p;
  EXPECT_EQ(interiorPoint(tree, 0, &p), kInteriorScanTableFull);
  EXPECT_NEAR(p.x, 5, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 0.5f, testkit::kComputedTolerance);
  freeItemTree(&tree);
}

TEST(InteriorPoints, SegmentToleranceAndBandTest) {
  SegmentGeom line;
  line.length = 1000;
  EXPECT_FLOAT_EQ(segmentTolerance(line), 0.00013f);  // the floor
  line.length = 2;
  EXPECT_FLOAT_EQ(segmentTolerance(line), 0.0025f + 0.00001f);
  SegmentGeom arc;
  arc.radius = 0.5f;
  arc.length = 1;
  EXPECT_FLOAT_EQ(segmentTolerance(arc), 0.01f + 0.00001f);

  LineItem* base = makeLine({0, 0}, {10, 0});
  struct Case {
    const char* name;
    Point2D from, to;
    float limit;
    bool result, along;
  };
  const Case cases[] = {
      {"close and along", {2, 0.1f}, {4, 0.1f}, 5, true, true},
      {"starts near, leaves", {2, 0.1f}, {2, 3}, 5, true, false},
      {"too long", {2, 0.1f}, {8, 0.1f}, 5, false, false},
      {"far", {2, 3}, {4, 3}, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item* list = makeLine(c.from, c.to);
    bool along = true;
    EXPECT_EQ(listRunsAlongItem(c.limit, *base, list, &along), c.result);
    EXPECT_EQ(along, c.along);
    freeItemList(&list);
  }
  Item* b = base;
  freeItem(&b);
}

TEST(LoopLists, ResetAndNestingOrder) {
  Loop* a = newLoop();
  a->items = makeRectangle(0, 0, 5, 5).release();
  a->items->typeCode = 99;
  a->items->next->pen = 7;
  Loop* b = newLoop();
  b->items = makeRectangle(10, 0, 20, 5).release();
  a->next = b;
  Loop* c = newLoop();
  c->items = makeRectangle(12, 0, 20, 2).release();  // same right edge as b
  b->next = c;
  resetLoopItems(a);
  EXPECT_EQ(a->items->typeCode, 99);
  EXPECT_EQ(a->items->next->pen, 0);
  EXPECT_EQ(a->items->next->typeCode, 14);

  Loop* head = a;
  orderLoopsForNesting(&head, true);
  // Largest right edge first; b and c keep their order.
  ASSERT_EQ(head, b);
  EXPECT_EQ(head->next, c);
  EXPECT_EQ(head->next->next, a);
  for (Loop* l = head; l; l = l->next) EXPECT_EQ(l->tree, nullptr);
  freeLoopList(&head);
}

}  // namespace interior_points_test
}  // namespace
}  // namespace engine
