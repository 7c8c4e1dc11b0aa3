// The cut and crease items of a design's top-level sections, and its bend
// lines.
#include "engine/design_geometry/outline_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace outline_items_test {

using testing::TreeWorkspace;

Item* typedLine(int16_t type, float y, int16_t number) {
  LineItem* line = makeLine({0, y}, {10, y});
  line->typeCode = type;
  line->number = number;
  return line;
}

std::vector<int> typesOf(ItemTreeNode* tree) {
  Item* linked = nullptr;
  collectItemNodes(tree, &linked);
  std::vector<int> out;
  for (const Item* item = linked; item; item = item->next) out.push_back(item->typeCode);
  std::sort(out.begin(), out.end());
  return out;
}

struct Design : TreeWorkspace {
  Design() {
    ItemTreeNode* a = addSection("A", 100);
    add(typedLine(1, 0, 100), a);
    add(typedLine(2, 1, 200), a);
    add(typedLine(19, 2, 300), a);
    add(typedLine(30, 3, 400), a);
    ItemTreeNode* b = addSection("B", 200);
    b->record->sectionClass = 5;  // not an outline section
    add(typedLine(1, 5, 100), b);
    ItemTreeNode* late = addSection("C", 25200);  // numbered past 251.00
    add(typedLine(1, 6, 100), late);
  }
};

TEST(OutlineItemsTest, CutAndCreaseItemsOfTheOutlineSections) {
  Design design;
  ItemTreeNode* tree = collectOutlineItems(&design.workspace, false, false, 0);
  EXPECT_EQ(typesOf(tree), (std::vector<int>{1, 2}));
  freeItemTree(&tree);
  tree = collectOutlineItems(&design.workspace, true, false, 0);
  EXPECT_EQ(typesOf(tree), (std::vector<int>{1, 19}));
  freeItemTree(&tree);
}

TEST(OutlineItemsTest, BendLinesAreFoundByType) {
  Design design;
  EXPECT_FALSE(workspaceHasBends(&design.workspace));
  ItemTreeNode* bends = design.addSection("D", 300);
  design.add(typedLine(268, 7, 100), bends);
  EXPECT_TRUE(workspaceHasBends(&design.workspace));
}

}  // namespace outline_items_test
}  // namespace
}  // namespace engine
