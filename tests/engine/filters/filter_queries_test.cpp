/*
 * Asks filters which items and sections a view shows, and turns their ranges into text and back.
 * FilterView builds a view whose filter holds chosen categories, and TreeWorkspace supplies the
 * sections whose numbers and classes are tested against it. For sections the workspace mode
 * decides whether the question is answered at all and which category is asked. A missing view,
 * workspace or category means that nothing is shown, not that everything is.
 */
#include "engine/filters/filter_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/filters/range_lists.h"
#include "testkit/filter_probe.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace filter_queries_test {

using Ranges = testkit::RangePairs;

// A view whose filter holds the ranges of one category.
struct FilterView {
  EngineViewPtr view{newEngineView()};
  FilterView() { initEngineView(view.get()); }
  // Builds one category from the pairs and hands the finished chain to the filter. Bounds are
  // stored as 16-bit numbers, so a pair must fit that range. Returning the object lets calls be
  // strung together.
  FilterView& ranges(int32_t category, const Ranges& ranges) {
    RangeNode* chain = nullptr;
    for (auto [low, high] : ranges)
      appendToRangeChain(&chain, newCategoryRange(category, static_cast<int16_t>(low), static_cast<int16_t>(high)));
    pushFilterCategory(&view->filter, chain);
    return *this;
  }
};

TEST(FilterQueries, ItemNumbersAreShownByTheFirstItemCategoryInclusively) {
  FilterView none;
  EXPECT_FALSE(isItemNumberShown(none.view.get(), 300));  // no category 8: nothing is shown
  EXPECT_FALSE(isItemNumberShown(nullptr, 300));
  FilterView open;
  open.ranges(kCatItems, {{300, kOpenHigh}});
  EXPECT_FALSE(isItemNumberShown(open.view.get(), 299));
  EXPECT_TRUE(isItemNumberShown(open.view.get(), 300));
  EXPECT_TRUE(isItemNumberShown(open.view.get(), 30000));
  FilterView two;
  two.ranges(kCatItems, {{100, 100}, {500, 700}});
  EXPECT_TRUE(isItemNumberShown(two.view.get(), 700));
  // 400 lies between the two ranges of the one category, so both have to be looked at before the
  // answer is no.
  EXPECT_FALSE(isItemNumberShown(two.view.get(), 400));
}

TEST(FilterQueries, NamedRootSectionsAreAskedOnlyOfSheetLayouts) {
  testing::TreeWorkspace t;
  t.addSection("DIE", 300);
  t.addSection("RUBBER", 400);
  FilterView v;
  v.ranges(kCatItems, {{300, 300}});
  // DIE has number 300 and the filter holds it, so the mode alone makes this answer false.
  t.workspace.mode = 1;
  EXPECT_FALSE(isNamedSectionShown(&t.workspace, v.view.get(), "DIE"));
  t.workspace.mode = 3;
  EXPECT_TRUE(isNamedSectionShown(&t.workspace, v.view.get(), "DIE"));
  EXPECT_FALSE(isNamedSectionShown(&t.workspace, v.view.get(), "RUBBER"));
  EXPECT_FALSE(isNamedSectionShown(&t.workspace, v.view.get(), "RLAYOUT"));  // no such section
  EXPECT_FALSE(isNamedSectionShown(nullptr, v.view.get(), "DIE"));
  FilterView none;
  EXPECT_FALSE(isNamedSectionShown(&t.workspace, none.view.get(), "DIE"));
}

TEST(FilterQueries, ShownSectionsOfAClassAreCountedByWorkspaceKind) {
  testing::TreeWorkspace t;
  t.addSection("S", 100)->record->sectionClass = 9;  // 1.00 itself is never examined
  t.addSection("O1", 200)->record->sectionClass = 9;
  t.addSection("O2", 300)->record->sectionClass = 9;
  t.addSection("O3", 400)->record->sectionClass = 2;
  t.addSection("O4", 25200)->record->sectionClass = 9;  // beyond 251.00
  FilterView v;
  // 200 lies in the first two ranges, yet its section may count only once. 100 and 25200 are held
  // too, which shows that those sections are left out because of their numbers and not because of
  // the filter.
  v.ranges(kCatItems, {{0, 250}, {200, 300}, {25200, 25200}});
  v.ranges(kCatClasses, {{5, 9}});
  struct Case {
    int32_t mode;
    int32_t sectionClass;
    int32_t count;
  };
  // In modes 1, 4 and 5 the item numbers decide, so class 9 gives two sections, at 200 and 300.
  // Section 400 has class 2, but no range holds it. In mode 3 only the class is tested against
  // 5..9, which gives 1 or 0 and no real count.
  const Case cases[] = {
      {1, 9, 2}, {4, 9, 2}, {5, 9, 2}, {1, 2, 0},  // counted once though two ranges hold 2.00
      {3, 9, 1}, {3, 4, 0},                         // sheet layouts ask the class category
      {0, 9, 0}, {2, 9, 0},
  };
  for (const Case& c : cases) {
    // Mode and class in one number: 309 is mode 3 with class 9.
    SCOPED_TRACE(c.mode * 100 + c.sectionClass);
    t.workspace.mode = c.mode;
    EXPECT_EQ(countShownSectionsOfClass(&t.workspace, v.view.get(), c.sectionClass), c.count);
  }
  FilterView none;
  t.workspace.mode = 1;
  EXPECT_EQ(countShownSectionsOfClass(&t.workspace, none.view.get(), 9), 0);
  EXPECT_EQ(countShownSectionsOfClass(&t.workspace, nullptr, 9), 0);
}

TEST(FilterQueries, RangeTextsOfClassesAndItems) {
  FilterView v;
  v.ranges(kCatClasses, {{0, 2}, {5, 5}, {-3, 4}, {100, kOpenHigh}});
  v.ranges(kCatItems, {{0, 0}, {300, 500}, {1250, 1300}});
  std::string text = "old";
  classRangeText(v.view->filter, &text);
  // The range from -3 is left out, a range of one number is written as that number, and the open
  // end is left blank. The old content of the string is replaced.
  EXPECT_EQ(text, "0..2 5 100..");
  itemRangeCommand(v.view->filter, &text);
  // Only the whole part of each lower bound is written: 300 gives 3 and 1250 gives 12. The range
  // 0..0 is left out.
  EXPECT_EQ(text, "ITEM 3 12");
  FilterView none;
  classRangeText(none.view->filter, &text);
  EXPECT_EQ(text, "");
  itemRangeCommand(none.view->filter, &text);
  EXPECT_EQ(text, "");
}

TEST(FilterQueries, GenericTypesReplaceTheFirstTypeCategoryAtTheHead) {
  FilterView v;
  v.ranges(kCatTypes, {{1, 1}});
  v.ranges(kCatClasses, {{0, 2}});
  // The size is taken before the replacement. One old node goes back and four are needed, so the
  // pool can only stay level or shrink if the old one is returned.
  const int pooled = rangeNodePoolSize();
  replaceGenTypeRanges("1,3..7,9,31..38", &v.view->filter);
  EXPECT_EQ(testkit::categoryOrder(v.view->filter), (std::vector<int>{kCatGenTypes, kCatClasses}));
  EXPECT_EQ(testkit::rangesOf(v.view->filter, kCatGenTypes), (Ranges{{1, 1}, {3, 7}, {9, 9}, {31, 38}}));
  EXPECT_LE(rangeNodePoolSize(), pooled);  // the old ranges went back to the pool and were reused
  // The second call finds generic types instead of plain ones and must replace them too, or there
  // would be two such categories.
  replaceGenTypeRanges("93,94", &v.view->filter);
  EXPECT_EQ(testkit::categoryOrder(v.view->filter), (std::vector<int>{kCatGenTypes, kCatClasses}));
  EXPECT_EQ(testkit::rangesOf(v.view->filter, kCatGenTypes), (Ranges{{93, 93}, {94, 94}}));
}

TEST(FilterQueries, FilterFlagsCompareAllButTheArrowFlag) {
  ItemFilterPtr a = newItemFilter();
  ItemFilterPtr b = newItemFilter();
  b->arrows = 0;
  EXPECT_TRUE(sameFilterFlags(*a, *b));
  b->fileWindows = 0;
  EXPECT_FALSE(sameFilterFlags(*a, *b));
  // The flag is put back first, so that the next comparison differs in graphics alone.
  b->fileWindows = 1;
  b->graphics = 0;
  EXPECT_FALSE(sameFilterFlags(*a, *b));
}

TEST(FilterQueries, RangeListTextsAsTypedInTheFilterDialog) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},       {"1..3,5..", true}, {"..4", true},   {"2.5", true},   {" 1 .. 3 ", true},
      {"1..x", false},  {"x", false},       {"1,,2", false}, {"..", false},   {"1..3,y..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(checkRangeListText(c.text), c.valid);
    // Even a refused text must leave the shared engine status blank, so checking what was typed
    // does not look like an engine error.
    EXPECT_TRUE(engineStatus().statusCode.isBlank());
  }
  EXPECT_FALSE(checkRangeListText(std::string(512, '1').c_str()));  // longer than the dialog's field
}

}  // namespace filter_queries_test
}  // namespace
}  // namespace engine
