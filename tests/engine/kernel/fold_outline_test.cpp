// The fold outline of a design's lines: the outer boundary walked
// counterclockwise, and the inner loops when asked for.
#include "engine/kernel/fold_outline.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace fold_outline_test {

// Expects x0 < x1 and y0 < y1, since swapped corners would turn the drawing direction round.
void addRectangle(std::vector<Item*>* lines, float x0, float y0, float x1, float y1) {
  // Drawn clockwise on purpose: the outline must come back counterclockwise.
  lines->push_back(makeLine({x0, y0}, {x0, y1}));
  lines->push_back(makeLine({x0, y1}, {x1, y1}));
  lines->push_back(makeLine({x1, y1}, {x1, y0}));
  lines->push_back(makeLine({x1, y0}, {x0, y0}));
}

ItemTreeNode* treeOf(const std::vector<Item*>& lines) {
  Item* list = nullptr;
  // Linking from the back puts each line in front of the ones after it, so the list keeps the
  // vector's order and the last line ends it. The tests free the lines through the tree, not
  // through the vector.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    (*it)->next = list;
    list = *it;
  }
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  return tree;
}

// Signed area by the cross products of each item's start and end, positive when counterclockwise.
// For the 40 by 20 rectangle the right and top sides give 800 each and the others 0, so the half
// is 800. The items must form closed loops of straight lines, but their order does not matter.
double area(const Item* list) {
  double a = 0.0;
  for (const Item* i = list; i; i = i->next) {
    const auto* l = asLine(i);
    a += double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
  }
  return a / 2.0;
}

TEST(FoldOutline, RectangleWithCreaseAcrossIt) {
  std::vector<Item*> lines;
  addRectangle(&lines, 0, 0, 40, 20);
  lines.push_back(makeLine({20, -0.0f}, {20, 20}));  // a crease from side to side
  ItemTreeNode* tree = treeOf(lines);
  // Both methods run on the same tree and must give the same outline. Following the crease would
  // halve the area to 400.
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "boundary walk" : "path follower");
    int32_t status = -1;
    const ItemListPtr outline = foldOutline(tree, walk, kOutlineOnly, &status);
    ASSERT_NE(outline.get(), nullptr);
    EXPECT_NEAR(area(outline.get()), 800.0, testkit::kChainedTolerance);  // counterclockwise, the crease not in it
    EXPECT_EQ(status, kFoldOutlinePlain);
    for (Item* i = outline.get(); i; i = i->next) EXPECT_EQ(i->typeCode, kFoldOutlineLineType);
  }
  freeItemTree(&tree);
}

TEST(FoldOutline, HoleIsAppendedInModeTwo) {
  std::vector<Item*> lines;
  addRectangle(&lines, 0, 0, 40, 20);
  addRectangle(&lines, 10, 5, 15, 10);
  ItemTreeNode* tree = treeOf(lines);
  int32_t status = -1;
  Item* outline = foldOutline(tree, true, kInnerAfterRemovingOutline, &status).release();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(status, kFoldOutlineInnerAdded);
  EXPECT_EQ(countItems(outline), 8);
  // The first four items are the outer boundary.
  Item* fifth = outline->next->next->next->next;
  // The list is cut in two so that each loop's area can be measured alone, and each half then has
  // to be freed by itself.
  Item* rest = fifth;
  outline->next->next->next->next = nullptr;
  EXPECT_NEAR(area(outline), 800.0, testkit::kChainedTolerance);
  // The sign is dropped, so the inner loop may run either way; its size is 5 by 5.
  EXPECT_NEAR(std::abs(area(rest)), 25.0, testkit::kChainedTolerance);
  freeItemList(&rest);
  freeItemList(&outline);

  // Outline only: nothing appended.
  EXPECT_EQ(countItems(foldOutline(tree, true, kOutlineOnly, &status).get()), 4);
  EXPECT_EQ(status, kFoldOutlinePlain);
  freeItemTree(&tree);
}

TEST(FoldOutline, OpenLinesGiveNoOutline) {
  // The lines meet at (10, 0), but their other ends stay open, so neither method can close a loop.
  std::vector<Item*> lines = {makeLine({0, 0}, {10, 0}), makeLine({10, 0}, {10, 10})};
  ItemTreeNode* tree = treeOf(lines);
  int32_t status = -1;
  EXPECT_EQ(foldOutline(tree, true, kOutlineOnly, &status), nullptr);
  EXPECT_EQ(foldOutline(tree, false, kOutlineOnly, &status), nullptr);
  freeItemTree(&tree);
}

}  // namespace fold_outline_test
}  // namespace
}  // namespace engine
