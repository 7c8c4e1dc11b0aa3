// The redraw area of changed items and the part under a list of items.
#include "engine/scan/item_regions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/scan/redraw_regions.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_regions_test {

int boxCount(const RedrawRegion& region) {
  int n = 0;
  for (const RectNode* r = region.boxes; r; r = r->next) ++n;
  return n;
}

// n short lines 10 apart along x.
Item* row(int n, float y = 0.0f) {
  // Each line is 1 long with a gap of 9 to the next, so no two of their boxes overlap. With n =
  // 101 the last one runs from x 1000 to 1001.
  std::vector<testkit::Segment> segments;
  for (int k = 0; k < n; ++k) segments.push_back({{k * 10.0f, y}, {k * 10.0f + 1, y}});
  return testkit::lines(segments, {.type = testkit::kMadeLineType});
}

TEST(ItemRedrawRegion, ManyItemsGoInAsOneBoxFewerMergeIntoTheRegion) {
  RedrawRegion region;
  Item* many = row(101);
  addItemsToRedrawRegion(many, &region);
  // Overlap could not have joined these separate lines; the list went in as a whole. The box
  // exceeds the geometry by the point tolerance, hence an xmax of 1001.005.
  ASSERT_EQ(boxCount(region), 1);
  EXPECT_NEAR(region.boxes->box.xmin, -engine::kPointTolerance, testkit::kRoundingTolerance);
  EXPECT_NEAR(region.boxes->box.xmax, 1001.005f, testkit::kChainedTolerance);
  EXPECT_NEAR(region.boxes->box.ymax, engine::kPointTolerance, testkit::kRoundingTolerance);
  freeItemList(&many);

  // One hundred items each overlapping the region's box merge into it.
  Item* hundred = row(100);
  // These lines span x 0 to 991 at y 0, inside the box already there. That box outlives the first
  // items, which have been freed by now.
  addItemsToRedrawRegion(hundred, &region);
  EXPECT_EQ(boxCount(region), 1);
  freeItemList(&hundred);

  // Far from it, they stay boxes of their own until they overlap.
  RedrawRegion apart;
  Item* two = row(2, 50.0f);
  addItemsToRedrawRegion(two, &apart);
  EXPECT_EQ(boxCount(apart), 2);
  Item* across = nullptr;
  // Covers x 0 to 11 at the same height and so overlaps both boxes; all three must end up as one.
  appendItem(&across, makeLine({0, 50}, {11, 50}));
  addItemsToRedrawRegion(across, &apart);
  ASSERT_EQ(boxCount(apart), 1);
  EXPECT_NEAR(apart.boxes->box.xmax, 11.005f, testkit::kComputedTolerance);
  freeItemList(&two);
  freeItemList(&across);
  freeRectList(&region.boxes);
  freeRectList(&apart.boxes);
}

TEST(ItemRedrawRegion, AnUnboundedConstructionLineAsksForAFullRedraw) {
  RedrawRegion region;
  Item* list = row(3);
  // The three bounded lines come first in the list, yet no box of theirs may remain once a full
  // redraw is asked for.
  ConItem* con = newItemOf<ConItem>();
  con->form = 0;
  con->vector = {1, 0};
  appendItem(&list, con);
  addItemsToRedrawRegion(list, &region);
  EXPECT_EQ(region.fullRedraw, 1);
  EXPECT_EQ(region.boxes, nullptr);
  freeItemList(&list);

  RedrawRegion circle;
  ConItem* round = newItemOf<ConItem>();
  // This form is bounded: centre (5, 5) and radius 2, taken from the vector, give x 3 to 7, which
  // the tolerance widens to 2.995 and 7.005.
  round->form = 1;
  round->point = {5, 5};
  round->vector = {2, 0};
  Item* one = round;
  addItemsToRedrawRegion(one, &circle);
  EXPECT_EQ(circle.fullRedraw, 0);
  ASSERT_EQ(boxCount(circle), 1);
  EXPECT_NEAR(circle.boxes->box.xmin, 2.995f, testkit::kChainedTolerance);
  EXPECT_NEAR(circle.boxes->box.xmax, 7.005f, testkit::kChainedTolerance);
  freeItemList(&one);
  freeRectList(&circle.boxes);
  addItemsToRedrawRegion(nullptr, &circle);
  EXPECT_EQ(circle.boxes, nullptr);
}

TEST(RectLists, AMergeStepJoinsTheFirstOverlappingPairOrCollapsesALongList) {
  RectNode* list = nullptr;
  // Eleven boxes that do not overlap, each put at the front, so the head is the one from 100 to
  // 101.
  for (int k = 0; k < 11; ++k) {
    RectNode* n = newRectNode();
    n->box = BoundingBox{k * 10.0f, k * 10.0f + 1, 0, 1};
    n->next = list;
    list = n;
  }
  // Starts as true so that the false below must come from the call. Collapsing a long list into
  // its head is not reported as a merge.
  bool merged = true;
  mergeOneRectPair(list, &merged);
  EXPECT_FALSE(merged);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_FLOAT_EQ(list->box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(list->box.xmax, 101.0f);
  RectNode* second = newRectNode();
  // Overlaps the collapsed box between 100 and 101, so this time a real pair is joined, into 0 to
  // 200.
  second->box = BoundingBox{100, 200, 0, 1};
  list->next = second;
  mergeOneRectPair(list, &merged);
  EXPECT_TRUE(merged);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_FLOAT_EQ(list->box.xmax, 200.0f);
  mergeOneRectPair(list, &merged);
  EXPECT_FALSE(merged);
  freeRectList(&list);
  EXPECT_EQ(list, nullptr);
}

class PartOfItems : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    ItemTreeNode* s = defineSection(newNamedSectionNode(nullptr), "S1", 100, workspace.root);
    part2 = defineSection(newNamedSectionNode(nullptr), "P2", 200, s);
    part3 = defineSection(newNamedSectionNode(nullptr), "P3", 300, s);
    insert(part2, 100, {0, 0}, {10, 0});
    insert(part3, 100, {0, 20}, {10, 20});
  }
  void TearDown() override { engineStatus().statusCode.clear(); }
  void insert(ItemTreeNode* in, int16_t number, Point2D a, Point2D b) {
    LineItem* l = makeLine(a, b);
    l->typeCode = 1;
    l->number = number;
    insertItemInSection(&workspace, l, in, nullptr);
  }
  // Must be declared before the reference below, which binds to the object it owns.
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
  ItemTreeNode* part2 = nullptr;
  ItemTreeNode* part3 = nullptr;
};

TEST_F(PartOfItems, TheCommonPartOrMinusOneWhenTheyDiffer) {
  int part = 99;
  EXPECT_EQ(partOfItems(&workspace, nullptr, nullptr, &part), 0);
  EXPECT_EQ(part, -1);

  // This line is not in the tree; it is matched by position, as x 2 to 8 at y 0 lies on the line
  // in P2.
  Item* onTwo = nullptr;
  appendItem(&onTwo, makeLine({2, 0}, {8, 0}));
  EXPECT_EQ(partOfItems(&workspace, nullptr, onTwo, &part), 0);
  EXPECT_EQ(part, 2);

  // Now the list also touches P3. The result is -1 as for a list that meets no part, but the
  // return value of 1 tells the two apart.
  appendItem(&onTwo, makeLine({2, 20}, {8, 20}));
  EXPECT_EQ(partOfItems(&workspace, nullptr, onTwo, &part), 1);
  EXPECT_EQ(part, -1);
  freeItemList(&onTwo);

  Item* nowhere = nullptr;
  appendItem(&nowhere, makeLine({2, 50}, {8, 50}));
  EXPECT_EQ(partOfItems(&workspace, nullptr, nowhere, &part), 0);
  EXPECT_EQ(part, -1);
  freeItemList(&nowhere);
}

}  // namespace item_regions_test
}  // namespace
}  // namespace engine
