// The cut and crease items of a design's top-level sections, and its bend
// lines.
#include "engine/design_geometry/outline_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace outline_items_test {

using testing::TreeWorkspace;

// Checks which items of a design are picked for its outline, and that a bend line is recognised by
// its type. The collected tree is reduced to a sorted list of type codes in which repeats stay, so
// a line taken from a section that should be left out shows up as an extra 1. The tree returned by
// the collecting call belongs to the test, which frees it after each use.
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
    add(testkit::line({0, 0}, {10, 0}, {.type = 1, .number = 100}), a);
    add(testkit::line({0, 1}, {10, 1}, {.type = 2, .number = 200}), a);
    add(testkit::line({0, 2}, {10, 2}, {.type = 19, .number = 300}), a);
    add(testkit::line({0, 3}, {10, 3}, {.type = 30, .number = 400}), a);
    ItemTreeNode* b = addSection("B", 200);
    b->record->sectionClass = 5;  // not an outline section
    add(testkit::line({0, 5}, {10, 5}, {.type = 1, .number = 100}), b);
    ItemTreeNode* late = addSection("C", 25200);  // numbered past 251.00
    add(testkit::line({0, 6}, {10, 6}, {.type = 1, .number = 100}), late);
  }
};

TEST(OutlineItemsTest, CutAndCreaseItemsOfTheOutlineSections) {
  Design design;
  ItemTreeNode* tree = collectOutlineItems(&design.workspace, false, false, 0);
  // Type 30 of section A is in neither result, and the single 1 shows that the lines of B and C
  // were passed over.
  EXPECT_EQ(typesOf(tree), (std::vector<int>{1, 2}));
  freeItemTree(&tree);
  // The first flag takes type 19 in place of type 2; the cut line of type 1 stays.
  tree = collectOutlineItems(&design.workspace, true, false, 0);
  EXPECT_EQ(typesOf(tree), (std::vector<int>{1, 19}));
  freeItemTree(&tree);
}

TEST(OutlineItemsTest, BendLinesAreFoundByType) {
  Design design;
  // None of the types 1, 2, 19 and 30 counts as a bend, so the line of type 268 alone changes the
  // answer.
  EXPECT_FALSE(workspaceHasBends(&design.workspace));
  ItemTreeNode* bends = design.addSection("D", 300);
  design.add(testkit::line({0, 7}, {10, 7}, {.type = 268, .number = 100}), bends);
  EXPECT_TRUE(workspaceHasBends(&design.workspace));
}

}  // namespace outline_items_test
}  // namespace
}  // namespace engine
