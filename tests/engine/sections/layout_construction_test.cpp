// A new layout's construction axes: two construction lines of type 31
// through the origin, 0.10 along y and 0.20 along x.
#include "engine/sections/layout_construction.h"

#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/sections/section_tree.h"
#include "tree_fixture.h"

namespace engine {
namespace {
namespace layout_construction_test {

TEST(LayoutConstruction, TwoAxesGoIntoTheSection) {
  testing::TreeWorkspace tree;
  ItemTreeNode* layout = tree.addSection("L1", 100);
  addLayoutConstructionItems(&tree.workspace, layout);
  EXPECT_EQ(testing::directNumbers(layout), (std::vector<int>{10, 20}));
  struct Axis {
    int16_t number;
    float dx, dy;
  };
  for (const Axis& a : {Axis{10, 0.0f, 1.0f}, Axis{20, 1.0f, 0.0f}}) {
    const Item* stored = findItem(layout, a.number);
    ASSERT_TRUE(stored) << a.number;
    const auto* line = static_cast<const ConItem*>(stored);
    ASSERT_EQ(line->kind, ItemKind::Con);
    EXPECT_EQ(line->typeCode, 31);
    EXPECT_EQ(line->form, 0);
    EXPECT_FLOAT_EQ(line->point.x, 0.0f);
    EXPECT_FLOAT_EQ(line->vector.x, a.dx);
    EXPECT_FLOAT_EQ(line->vector.y, a.dy);
  }
  addLayoutConstructionItems(&tree.workspace, nullptr);  // no section: nothing
}

}  // namespace layout_construction_test
}  // namespace
}  // namespace engine
