/*
 * Checks how a filter's category chain decides on item numbers, section classes and node numbers.
 * Each filter test starts from an empty filter, which lets everything through, then links range
 * nodes at the end of the chain and asks again. The node number test needs no filter and passes a
 * plain array instead.
 */
#include <gtest/gtest.h>

#include "engine/filters/filter_ranges.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace filter_ranges_test {

RangeNode* category(int32_t c, int16_t low, int16_t high) { return newCategoryRange(c, low, high); }

// Links a category chain at the end of the filter's first list.
RangeNode* addCategory(const ItemFilterPtr& filter, RangeNode* node) {
  // Walking the address of each link lets an empty chain and a filled one take the same path: with
  // no nodes the slot is the filter's own head pointer.
  RangeNode** slot = &filter->categories;
  while (*slot) slot = &(*slot)->nextCategory;
  *slot = node;
  return node;
}

TEST(FilterRanges, ItemRangesAndAppending) {
  ItemFilterPtr filter = newItemFilter();
  EXPECT_TRUE(numberInItemRanges(filter.get(), 12345));  // no item category: everything
  appendCategoryRange(kCatItems, 1, 2, filter.get());  // no such category: nothing
  EXPECT_EQ(filter->categories, nullptr);

  RangeNode* items = addCategory(filter, category(kCatItems, 100, 200));
  // The category exists now, so 500..500 hangs on its nextRange link and does not start a second
  // category.
  appendCategoryRange(kCatItems, 500, 500, filter.get());
  ASSERT_NE(items->nextRange, nullptr);
  EXPECT_EQ(items->nextRange->low, 500);
  EXPECT_EQ(items->nextRange->category, kCatItems);
  for (auto [n, in] : {std::pair{99, false}, {100, true}, {200, true}, {300, false}, {500, true}})
    EXPECT_EQ(numberInItemRanges(filter.get(), n), in) << n;
}

TEST(FilterRanges, SectionClassUsesTheLastClassCategory) {
  testing::TreeWorkspace content;
  testing::TreeWorkspace t;
  ItemTreeNode* s = t.addSection("A", 100);
  s->record->sectionClass = 7;
  ItemFilterPtr filter = newItemFilter();
  EXPECT_TRUE(sectionClassPasses(filter.get(), s));
  addCategory(filter, category(kCatClasses, 7, 7));
  EXPECT_TRUE(sectionClassPasses(filter.get(), s));
  // Class 7 still lies in the first category's 7..7, so the refusal shows that the later 1..2
  // alone decides.
  addCategory(filter, category(kCatClasses, 1, 2));
  EXPECT_FALSE(sectionClassPasses(filter.get(), s));
  // External sections always pass.
  testing::makeExternal(s, &content.workspace, identityTransform());
  EXPECT_TRUE(sectionClassPasses(filter.get(), s));
}

TEST(FilterRanges, NodeNumberListAppliesDirectlyUnderTopSections) {
  testing::TreeWorkspace t;
  ItemTreeNode* listed = t.addSection("A", 100);
  ItemTreeNode* unlisted = t.addSection("D", 300);
  ItemTreeNode* below = t.addSection("B", 300, listed);
  const int16_t numbers[] = {100, 200};
  EXPECT_TRUE(nodeNumberInList(numbers, 2, listed));
  EXPECT_FALSE(nodeNumberInList(numbers, 2, unlisted));
  // The 300 that fails for unlisted passes one level deeper, under a listed section.
  EXPECT_TRUE(nodeNumberInList(numbers, 2, below));
  EXPECT_TRUE(nodeNumberInList(numbers, 2, t.root()));
}

}  // namespace filter_ranges_test
}  // namespace
}  // namespace engine
