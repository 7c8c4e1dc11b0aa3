// The output filters: item-range texts, the class ranges and kinds of each
// output kind, the layout's rubber sections, the fall-back to the first
// overlay with extent, and a range token past 131 characters refused.
#include "engine/scan/output_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/sections/section_cursor.h"
#include "testkit/filter_probe.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace output_filters_test {

using Ranges = testkit::RangePairs;
using testkit::categoryOrder;
using testkit::rangesOf;

TEST(ItemRangeText, NumbersRangesAndOpenEnds) {
  const struct {
    const char* text;
    Ranges want;
  } cases[] = {
      {"1..3,7,10..", {{100, 300}, {700, 700}, {1000, 32767}}},
      {"..2.5", {{0, 250}}},
      {" 0.07  4.5..4.75 ", {{7, 7}, {450, 475}}},
      {"1..2..3", {{100, 300}}},  // the last ".." splits: "1..2" reads as 1
  };
  for (const auto& c : cases) {
    ItemFilterPtr f = newItemFilter();
    ASSERT_TRUE(parseItemRangeText(c.text, f.get())) << c.text;
    EXPECT_EQ(rangesOf(*f, kCatItems), c.want) << c.text;
  }
  // The ranges stand in front of the categories already there.
  ItemFilterPtr f = newItemFilter();
  appendCategoryRange(kCatClasses, 0, 2, f.get());
  pushFilterCategory(f.get(), newCategoryRange(kCatClasses, 0, 2));
  ASSERT_TRUE(parseItemRangeText("5", f.get()));
  EXPECT_EQ(categoryOrder(*f).front(), kCatItems);
}

TEST(ItemRangeText, ATokenPastTheLimitRefusesTheWholeText) {
  ItemFilterPtr f = newItemFilter();
  const std::string fits = std::string(kItemRangeTokenLimit - 1, '0') + "1";
  ASSERT_TRUE(parseItemRangeText(fits, f.get()));
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{100, 100}}));
  ItemFilterPtr g = newItemFilter();
  EXPECT_FALSE(parseItemRangeText("3 " + std::string(kItemRangeTokenLimit, '0') + "1", g.get()));
  EXPECT_EQ(g->categories, nullptr);
}

struct OutputWorkspace : testing::LayerWorkspace {
  SectionCursor root() {
    SectionCursor cursor;
    setSectionCursor(&workspace, workspace.root, &cursor);
    return cursor;
  }
};

TEST(OutputFilter, KindsPickClassesAndSwitchKindsOff) {
  OutputWorkspace ws;
  ws.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  const struct {
    int kind;
    Ranges classes;
    bool dimensions;
  } cases[] = {
      {0, {{0, 2}, {98, 98}, {100, 32767}}, false}, {1, {{0, 2}, {3, 98}, {100, 32767}}, true},
      {2, {{0, 2}, {3, 5}, {100, 32767}}, true},    {3, {{0, 2}, {8, 8}, {100, 32767}}, true},
      {4, {{0, 0}, {9, 9}, {100, 32767}}, false},   {5, {{0, 98}, {100, 32767}}, true},
      {6, {{0, 10}, {12, 98}, {100, 32767}}, true}, {9, {{0, 2}, {3, 98}, {100, 32767}}, false},
  };
  for (const auto& c : cases) {
    ItemFilterPtr f = newItemFilter();
    ASSERT_TRUE(makeOutputFilter(c.kind, -1, 0, nullptr, f.get(), ws.root(), false)) << c.kind;
    EXPECT_EQ(rangesOf(*f, kCatClasses), c.classes) << c.kind;
    EXPECT_EQ(f->dimensions != 0, c.dimensions) << c.kind;
    EXPECT_EQ(f->construction, 0) << c.kind;
    EXPECT_EQ(f->masks, 0) << c.kind;
    const bool preview = c.kind == 0 || c.kind == 2 || c.kind == 4;
    EXPECT_EQ(f->images == 0, preview) << c.kind;
    if (preview) EXPECT_EQ(f->classMode, 2) << c.kind;
  }
  // An extent part narrows kind 1's first class range.
  ItemFilterPtr f = newItemFilter();
  ASSERT_TRUE(makeOutputFilter(1, -1, 1, nullptr, f.get(), ws.root(), false));
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 0}, {1, 98}, {100, 32767}}));
  // A workspace read from an EPSF file keeps class mode 0; suppress keeps the images.
  ws.workspace.load.fileKind = 3;
  ASSERT_TRUE(makeOutputFilter(0, -1, 0, nullptr, f.get(), ws.root(), false));
  EXPECT_EQ(f->classMode, 0);
  ASSERT_TRUE(makeOutputFilter(0, -1, 0, nullptr, f.get(), ws.root(), true));
  EXPECT_NE(f->images, 0);
  // A range text too long is refused.
  EXPECT_FALSE(makeOutputFilter(0, -1, 0, std::string(200, '1').c_str(), f.get(), ws.root(), false));
}

TEST(OutputFilter, ALayoutFromItsRootShowsItsItemsAndRubberSections) {
  OutputWorkspace ws;
  ws.workspace.mode = 3;
  ws.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  ws.addLayer("RUBBER", 30000 - 400);
  ws.addLayer("RCOVER", 30000 - 300);
  ItemFilterPtr f = newItemFilter();
  ASSERT_TRUE(makeOutputFilter(1, -1, 0, nullptr, f.get(), ws.root(), false));
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{100, 25100}, {29600, 29600}, {29700, 29700}}));
}

TEST(OutputFilter, NothingSelectedFallsBackToTheFirstOverlayWithExtent) {
  OutputWorkspace ws;
  ws.addLayer("O1", 500);
  ItemTreeNode* second = ws.addLayer("O2", 600);
  ws.add(testkit::line({0, 0}, {10, 0}, {.number = 100}), second);
  ItemFilterPtr f = newItemFilter();
  // Item 9 is not there: the filter lets the overlay O2 through alone.
  ASSERT_TRUE(makeOutputFilter(1, -1, 0, "9", f.get(), ws.root(), false));
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{600, 600}}));
  EXPECT_EQ(rangesOf(*f, kCatClasses), Ranges{});
}

}  // namespace output_filters_test
}  // namespace
}  // namespace engine
