/*
 * Builds the ready-made item filters and compares their flags and category ranges with exact
 * lists. A filter is a set of kind flags plus a chain of categories, each with its own chain of
 * ranges; categoryOrder and rangesOf turn these into plain vectors. Order counts in the
 * comparisons, both of categories and of ranges, so a change that keeps the same numbers but lists
 * them differently fails. Several tests send one filter through builder after builder, so each
 * step also shows what is replaced and what is kept.
 */
#include "engine/filters/built_filters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "testkit/filter_probe.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace built_filters_test {

using testkit::rangesOf;
using testkit::categoryOrder;

using Ranges = testkit::RangePairs;

// Needs the three line flags on and the ten others off. It does not look at the class mode, level,
// part mode or categories, so the tests check those separately.
bool lineKindsOnly(const ItemFilter& f) {
  return f.straightLines && f.arcs && f.beziers && !f.construction && !f.texts && !f.dimensions &&
         !f.arrows && !f.fills && !f.strokes && !f.images && !f.masks && !f.graphics && !f.fileWindows;
}


TEST(BuiltFilters, ClassAndTypeFilters) {
  ItemFilterPtr f = newItemFilter();
  // These values are set so that the checks below can show the builder resetting them.
  f->level = 4;
  f->partMode = 1;
  f->windows = newRangeNode();
  initRangeFilter(nullptr, nullptr, f.get());
  EXPECT_TRUE(lineKindsOnly(*f));
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatClasses}));
  // An upper bound of 32767 stands for an open end. Without range texts the default classes are
  // 0..2 and 100 upward.
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 2}, {100, 32767}}));
  EXPECT_EQ(f->classMode, 2);
  EXPECT_EQ(f->level, 0);
  EXPECT_EQ(f->partMode, 0);
  EXPECT_EQ(f->windows, nullptr);

  // The same filter is used again without clearing: the category orders show that each of these
  // builders replaces the earlier categories and does not add to them.
  initTypeRangeFilter(kCuttingClasses, kCuttingLineTypes, f.get());
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatClasses, kCatTypes}));
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 1}, {99, 99}, {268, 268}, {270, 270}}));
  EXPECT_EQ(f->classMode, 0);

  // The first argument is the upper end of the range from 1. With true, 99 and 223..224 join the
  // types and classes 900..999 drop out; with false, neither happens.
  makeGenTypeFilter(2, true, f.get());
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatGenTypes, kCatClasses}));
  EXPECT_EQ(rangesOf(*f, kCatGenTypes), (Ranges{{1, 2}, {99, 99}, {223, 224}}));
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 2}, {100, 899}, {1000, 32767}}));
  makeGenTypeFilter(5, false, f.get());
  EXPECT_EQ(rangesOf(*f, kCatGenTypes), (Ranges{{1, 5}}));
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 2}, {100, 32767}}));

  makeCuttingTypeFilter(nullptr, f.get());
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 2}, {1000, 32767}}));
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 1}, {99, 99}, {268, 268}, {270, 270}}));

  makeLineTypeSpanFilter(true, f.get());
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{103, 104}}));
  EXPECT_EQ(f->classMode, 2);

  initNoConstructionFilter(f.get());
  EXPECT_FALSE(f->construction || f->masks);
  EXPECT_TRUE(f->texts && f->fileWindows && f->graphics);
  // The gaps leave out classes 11, 13 and 99.
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 10}, {12, 12}, {14, 98}, {100, 32767}}));
}

TEST(BuiltFilters, LineTypeClassFilters) {
  // Each run is written with both ends, even a single number such as 13..13. With true some runs
  // grow: 13..13 becomes 12..13 and 186..186 becomes 170..187.
  EXPECT_EQ(lineTypeClassText(false),
            " 1..9  13..13  15..16  19..19  41..79  93..94  96..96  186..186  218..218  223..224  251..256  "
            "261..261"
            "  267..270");
  EXPECT_EQ(lineTypeClassText(true),
            " 1..9  12..13  15..16  18..19  41..79  93..94  96..96  170..187  191..202  216..218  220..224  "
            "227..238"
            "  251..256  261..261  267..270");
  ItemFilterPtr f = newItemFilter();
  f->level = 3;
  filterFromLineTypes(true, f.get());
  EXPECT_TRUE(lineKindsOnly(*f));
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatClasses, kCatGenTypes}));
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 2}, {1000, 32767}}));
  // The same 15 runs as in the longer text above; index 7, counted from 0, is 170..187.
  EXPECT_EQ(rangesOf(*f, kCatGenTypes).size(), 15u);
  EXPECT_EQ(rangesOf(*f, kCatGenTypes)[7], (std::pair<int, int>{170, 187}));
  EXPECT_EQ(f->classMode, 2);
  EXPECT_EQ(f->level, 0);
}

// Without a workspace the builder gives four fixed types. With one it adds the TCODE of each line
// type that cuts, unless the list already holds that number.
TEST(BuiltFilters, CuttingTypesTakeTheWorkspacesCuttingLineTypes) {
  EngineContext* ws = newWorkspace(engine::engineServices());
  testkit::setLineTypeCount(ws, 4);
  const std::vector<std::pair<int, std::vector<std::pair<const char*, float>>>> definitions = {
      {1, {{"TCODE", 41}, {"ZIGZAG", 5}, {"WIDTH", 1}}},             // kind 5: cuts
      {2, {{"TCODE", 42}, {"WAVE", 5}, {"WIDTH", 1}, {"PCUT", 1}}},  // partial-cut wave: no
      {3, {{"TCODE", 43}, {"GENTP", 1}, {"MPERF", 3}}},              // plain knife: cuts
      {4, {{"TCODE", 99}, {"SIDBEV", 1}, {"WIDTH", 1}}},             // already held
  };
  for (const auto& [n, members] : definitions)
    for (auto [member, value] : members) testkit::setLineTypeMember(ws, n, member, value);
  ItemFilterPtr f = newItemFilter();
  makeCuttingTypeFilter(ws, f.get());
  // The added types follow the fixed four, with 43 ahead of 41 although 41 is defined first. 99
  // appears once and 42 not at all.
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 1}, {99, 99}, {268, 268}, {270, 270}, {43, 43}, {41, 41}}));
  // The release still works on the record, so it has to come before the record is freed.
  releaseWorkspace(ws);
  freeWorkspaceRecord(&ws);
}

TEST(BuiltFilters, RuleFiltersKeepTheItemNumbers) {
  ItemFilterPtr f = newItemFilter();
  f->categories = parseRangeList("300..500", kCatItems);
  // The chain is put together by hand, items first and then types. The builder keeps the first and
  // puts its own classes and generic types in place of the second.
  f->categories->nextCategory = parseRangeList("4", kCatTypes);
  makeRuleFilterKeepingItems(f.get());
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatItems, kCatClasses, kCatGenTypes}));
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{300, 500}}));
  EXPECT_EQ(rangesOf(*f, kCatGenTypes),
            (Ranges{{1, 9}, {13, 13}, {15, 15}, {16, 16}, {223, 224}, {251, 256}, {261, 261}, {267, 270}}));

  ItemFilterPtr rule = newItemFilter();
  addRuleClassCategory(f.get(), rule.get());
  // The rule's own classes go to the front and copies of the source's three categories follow.
  // Classes therefore occur twice, and rangesOf reads the first of them.
  EXPECT_EQ(categoryOrder(*rule), (std::vector<int>{kCatClasses, kCatItems, kCatClasses, kCatGenTypes}));
  EXPECT_EQ(rangesOf(*rule, kCatClasses), (Ranges{{0, 98}, {100, 899}, {1000, 32767}}));
  // Copying a chain onto its own end would lengthen it while it is being read. With one filter as
  // both source and destination only the new class category is added, which makes five.
  addRuleClassCategory(rule.get(), rule.get());  // source and destination the same
  EXPECT_EQ(categoryOrder(*rule).size(), 5u);

  ItemFilterPtr standard = newItemFilter();
  addStandardClassCategory(standard.get());
  addDefaultClassCategory(standard.get());
  // Both calls add at the front, so the default classes added last are found first and the
  // standard ones are next in the chain.
  EXPECT_EQ(rangesOf(*standard, kCatClasses), (Ranges{{0, 2}, {100, 32767}}));
  EXPECT_EQ(standard->categories->nextCategory->nextRange->high, 10);  // 0..2, 5..10, ...
}

TEST(BuiltFilters, LineWorkAndMeasureTypes) {
  ItemFilterPtr f = newItemFilter();
  f->texts = 1;
  f->partMode = 1;
  f->categories = parseRangeList("1..3", kCatTypes);
  restrictToLineWork(f.get());
  EXPECT_TRUE(lineKindsOnly(*f));
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatTypes, kCatClasses}));
  // The filter's own types stay and 99 is added behind them; the class category is then appended.
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 3}, {99, 99}}));
  EXPECT_EQ(rangesOf(*f, kCatClasses), (Ranges{{0, 0}, {1000, 32767}}));
  EXPECT_EQ(f->partMode, 0);

  ItemFilterPtr measure = newItemFilter();
  // A filter without types starts from a list that leaves out 84 and 183..194, and 184 is added to
  // it.
  restrictToMeasureTypes(measure.get(), 0);
  // 180 and 181 are still held by 85..182.
  EXPECT_EQ(rangesOf(*measure, kCatTypes), (Ranges{{1, 83}, {85, 182}, {195, 32767}, {184, 184}}));
  ItemFilterPtr measure2 = newItemFilter();
  measure2->categories = parseRangeList("7", kCatTypes);
  // A filter with types of its own keeps them and does not get the long list; mode 2 only adds 180
  // and 181.
  restrictToMeasureTypes(measure2.get(), 2);
  EXPECT_EQ(rangesOf(*measure2, kCatTypes), (Ranges{{7, 7}, {180, 180}, {181, 181}}));
  ItemFilterPtr measure1 = newItemFilter();
  restrictToMeasureTypes(measure1.get(), 1);
  EXPECT_EQ(rangesOf(*measure1, kCatTypes), (Ranges{{1, 83}, {85, 182}, {195, 32767}, {184, 184}}));
  ItemFilterPtr measure3 = newItemFilter();
  restrictToMeasureTypes(measure3.get(), 3);
  EXPECT_EQ(rangesOf(*measure3, kCatTypes),
            (Ranges{{1, 83}, {85, 182}, {195, 32767}, {184, 184}, {185, 185}}));

  ItemFilterPtr special = newItemFilter();
  excludeSpecialLineTypes(special.get());
  // Left out are 177..179 and 184..185.
  EXPECT_EQ(rangesOf(*special, kCatTypes), (Ranges{{0, 176}, {180, 183}, {186, 32767}}));

  ItemFilterPtr lin = newItemFilter();
  excludeLinType104(lin.get());
  EXPECT_EQ(rangesOf(*lin, kCatLinType), (Ranges{{0, 103}, {105, 32767}}));
  ItemFilterPtr lin2 = newItemFilter();
  // A category that is already there stays as it is. The ranges around 104 are added only when the
  // filter has none.
  lin2->categories = parseRangeList("1..2", kCatLinType);
  excludeLinType104(lin2.get());
  EXPECT_EQ(rangesOf(*lin2, kCatLinType), (Ranges{{1, 2}}));
}

TEST(BuiltFilters, ViewFilters) {
  EngineView view;
  initItemFilter(&view.filter);
  view.filter.categories = parseRangeList("700", kCatItems);
  // initViewRangeFilter is not handed a view: it takes the item numbers from the current one,
  // which this scope sets.
  CurrentContextScope scope(nullptr, &view);
  ItemFilterPtr f = newItemFilter();
  initViewRangeFilter(nullptr, "1..3", f.get());
  EXPECT_EQ(categoryOrder(*f), (std::vector<int>{kCatItems, kCatClasses, kCatGenTypes}));
  // The nodes must be different ones, so that changing or clearing f leaves the view's filter
  // alone.
  EXPECT_NE(findFilterCategory(f.get(), kCatItems), view.filter.categories);

  // This copy changes only flags and points at the view's own categories, so they must not be
  // relied on through it once the view's filter has been reset below.
  ItemFilter shown;
  filterViewWithoutLines(&view.filter, &shown);
  EXPECT_FALSE(shown.straightLines || shown.arcs || shown.beziers || shown.construction);
  EXPECT_TRUE(shown.fileWindows && shown.texts);
  EXPECT_EQ(shown.categories, view.filter.categories);  // shared
  // Mode 4 leaves the filter alone; only mode 5 clears it.
  resetFilterWhenMode5(4, &view.filter);
  EXPECT_NE(view.filter.categories, nullptr);
  resetFilterWhenMode5(5, &view.filter);
  EXPECT_EQ(view.filter.categories, nullptr);
}

TEST(BuiltFilters, LineTypeRunsText) {
  bool types[273] = {};
  types[1] = types[2] = types[3] = true;
  types[99] = true;
  // The last run ends at index 272, the end of the array, so it has to be closed without a false
  // entry after it.
  types[270] = types[271] = types[272] = true;
  EXPECT_EQ(lineTypeRunsText(types), " 1..3  99..99  270..272");
  bool all[273];
  std::fill(std::begin(all), std::end(all), true);
  // When every type is set there is nothing to restrict, and the text is empty.
  EXPECT_EQ(lineTypeRunsText(all), "");
}

// Both ends belong to a range, and an empty list holds nothing.
bool inRanges(const Ranges& ranges, int value) {
  for (const auto& [low, high] : ranges)
    if (low <= value && value <= high) return true;
  return false;
}

TEST(BuiltFilters, StructuralLinesFilter) {
  std::string classes, types;
  structuralFilterTexts(classes, types);
  EXPECT_EQ(classes, " 0..2  7..7  10..10  14..16  18..18  1000..");
  EXPECT_EQ(types, " 0..16  18..22  25..30  35..214  216..272");

  ItemFilterPtr f = newItemFilter();
  makeStructuralItemFilter(f.get());
  EXPECT_TRUE(lineKindsOnly(*f));
  EXPECT_EQ(f->classMode, 2);
  const Ranges c = rangesOf(*f, kCatClasses);
  for (int accepted : {0, 2, 7, 10, 14, 15, 16, 18, 1000, 1200, 32767}) EXPECT_TRUE(inRanges(c, accepted)) << accepted;
  // The numbers lie in the gaps, many right beside an accepted one: 999 is refused because the
  // open range starts at 1000, and below 273 because the last range of types ends at 272.
  for (int refused : {3, 6, 8, 11, 13, 17, 19, 999}) EXPECT_FALSE(inRanges(c, refused)) << refused;
  const Ranges t = rangesOf(*f, kCatGenTypes);
  for (int accepted : {0, 14, 16, 18, 22, 25, 35, 214, 216, 267, 272}) EXPECT_TRUE(inRanges(t, accepted)) << accepted;
  for (int refused : {17, 23, 24, 31, 34, 215, 273}) EXPECT_FALSE(inRanges(t, refused)) << refused;
}

}  // namespace built_filters_test
}  // namespace
}  // namespace engine
