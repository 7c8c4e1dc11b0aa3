#include <gtest/gtest.h>

#include "engine/filters/filter_ranges.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {

RangeNode* category(int32_t c, int16_t low, int16_t high) { return newCategoryRange(c, low, high); }

struct Filter {
  ItemFilter f;
  Filter() { initItemFilter(&f); }
  ~Filter() { resetItemFilter(&f); }
  RangeNode* add(RangeNode* node) {
    RangeNode** slot = &f.categories;
    while (*slot) slot = &(*slot)->nextCategory;
    *slot = node;
    return node;
  }
};

TEST(FilterRanges, ItemRangesAndAppending) {
  Filter filter;
  EXPECT_TRUE(numberInItemRanges(&filter.f, 12345));  // no item category: everything
  appendCategoryRange(kCatItems, 1, 2, &filter.f);  // no such category: nothing
  EXPECT_EQ(filter.f.categories, nullptr);

  RangeNode* items = filter.add(category(kCatItems, 100, 200));
  appendCategoryRange(kCatItems, 500, 500, &filter.f);
  ASSERT_NE(items->nextRange, nullptr);
  EXPECT_EQ(items->nextRange->low, 500);
  EXPECT_EQ(items->nextRange->category, kCatItems);
  for (auto [n, in] : {std::pair{99, false}, {100, true}, {200, true}, {300, false}, {500, true}})
    EXPECT_EQ(numberInItemRanges(&filter.f, n), in) << n;
}

TEST(FilterRanges, SectionClassUsesTheLastClassCategory) {
  testing::TreeWorkspace content;
  testing::TreeWorkspace t;
  ItemTreeNode* s = t.addSection("A", 100);
  s->record->sectionClass = 7;
  Filter filter;
  EXPECT_TRUE(sectionClassPasses(&filter.f, s));
  filter.add(category(kCatClasses, 7, 7));
  EXPECT_TRUE(sectionClassPasses(&filter.f, s));
  filter.add(category(kCatClasses, 1, 2));
  EXPECT_FALSE(sectionClassPasses(&filter.f, s));
  // External sections always pass.
  testing::makeExternal(s, &content.workspace, identityTransform());
  EXPECT_TRUE(sectionClassPasses(&filter.f, s));
}

TEST(FilterRanges, NodeNumberListAppliesDirectlyUnderTopSections) {
  testing::TreeWorkspace t;
  ItemTreeNode* listed = t.addSection("A", 100);
  ItemTreeNode* unlisted = t.addSection("D", 300);
  ItemTreeNode* below = t.addSection("B", 300, listed);
  const int16_t numbers[] = {100, 200};
  EXPECT_TRUE(nodeNumberInList(numbers, 2, listed));
  EXPECT_FALSE(nodeNumberInList(numbers, 2, unlisted));
  EXPECT_TRUE(nodeNumberInList(numbers, 2, below));
  EXPECT_TRUE(nodeNumberInList(numbers, 2, t.root()));
}

}  // namespace
}  // namespace engine
