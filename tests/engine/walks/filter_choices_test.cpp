// The values a design offers to the filter dialogs, a filter read as the
// dialogs' state, and a filter built back from that state.
#include "engine/walks/filter_choices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/layers/layer_table.h"
#include "testkit/expect_geometry.h"
#include "testkit/filter_probe.h"
#include "tests/engine/layers/layers_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace filter_choices_test {

using testing::LayerWorkspace;
using testkit::RangePairs;
using testkit::rangesOf;

LineItem* typedLine(int16_t number, int16_t type, int16_t pointage = 0) {
  auto* line = static_cast<LineItem*>(testing::numberedLine(number));
  line->typeCode = type;
  line->pointage = pointage;
  return line;
}

TextItem* text(int16_t number, int16_t font, float size, float angle) {
  auto* item = newItemOf<TextItem>();
  item->number = number;
  item->typeCode = font;
  item->placement.size = size;
  item->placement.angle = angle;
  return item;
}

template <typename T>
std::vector<int> listOf(const T& values, int count) {
  return std::vector<int>(values.begin(), values.begin() + count);
}

template <int N>
std::vector<float> floatsOf(const FloatChoiceList<N>& list) {
  return std::vector<float>(list.values.begin(), list.values.begin() + list.count);
}

struct Records {
  std::unique_ptr<FilterChoices> choices = std::make_unique<FilterChoices>();
  std::unique_ptr<FilterDialogState> state = std::make_unique<FilterDialogState>();
};

// Root: S (1.00), O1 (2.00, class 1), O2 (3.00, class 98); two layers.
struct ChoiceDesign : LayerWorkspace {
  ChoiceDesign() {
    addLayer("S", 100);
    addLayer("O1", 200, 1);
    addLayer("O2", 300, 98);
    setNumber("ZNOL", 2);
    table.count = 2;
  }
  Records collect(uint16_t wanted, const ItemFilter* filter = nullptr, bool withTable = true) {
    Records r;
    CurrentContextScope current(&workspace, nullptr);
    collectFilterChoices(filter, withTable ? &table : nullptr, wanted, r.choices.get(), r.state.get());
    return r;
  }
  LayerTable table;
};

TEST(FilterChoices, LineValuesOfTheShownLayersOnlyEachOnce) {
  ChoiceDesign d;
  d.add(typedLine(101, 2, 3), d.section("S"));
  d.add(typedLine(102, 1, 255), d.section("S"));
  d.add(typedLine(103, 2, 3), d.section("S"));
  d.add(typedLine(104, 1, 1), d.section("S"));
  d.add(typedLine(201, 5, 7), d.section("O1"));
  d.add(typedLine(301, 9, 9), d.section("O2"));  // class 98: never listed

  d.table.shown = {};
  d.table.shown[0] = 1;
  Records only = d.collect(kWantLineTypes | kWantPointages | kWantBridgeCounts);
  EXPECT_EQ(listOf(only.choices->lineTypes, only.choices->lineTypeCount), (std::vector<int>{1, 2}));
  EXPECT_EQ(listOf(only.choices->pointages, only.choices->pointageCount), (std::vector<int>{1, 3, 255}));
  EXPECT_EQ(listOf(only.choices->bridgeCounts, only.choices->bridgeCountCount), (std::vector<int>{0}));

  d.table.shown[1] = d.table.shown[2] = 1;
  Records all = d.collect(kWantLineTypes);
  EXPECT_EQ(listOf(all.choices->lineTypes, all.choices->lineTypeCount), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(all.choices->pointageCount, 0);  // not wanted

  d.table.shown = {};
  Records none = d.collect(kWantLineTypes);
  EXPECT_EQ(none.choices->lineTypeCount, 0);
}

TEST(FilterChoices, CustomLineTypesOfOtherWorkspacesMatchByName) {
  const struct {
    const char* second;
    std::vector<int> expected;
  } cases[] = {{"RULE A", {45}}, {"RULE B", {45, 45}}};
  for (const auto& c : cases) {
    LayerWorkspace a, b;  // outlive the design that shows them
    ChoiceDesign d;
    a.setText("TYPES.TP5.NAME$", "RULE A");
    b.setText("TYPES.TP5.NAME$", c.second);
    a.add(typedLine(100, 45));
    b.add(typedLine(100, 45));
      testing::makeExternal(d.addSection("A", 110, d.section("S")), &a.workspace, testing::shift(0, 0));
    testing::makeExternal(d.addSection("B", 120, d.section("S")), &b.workspace, testing::shift(5, 0));
    d.add(typedLine(130, 3), d.section("S"));  // a standard type goes before the custom ones
    d.table.shown[0] = 1;
    Records r = d.collect(kWantLineTypes);
    std::vector<int> expected = c.expected;
    expected.insert(expected.begin(), 3);
    EXPECT_EQ(listOf(r.choices->lineTypes, r.choices->lineTypeCount), expected) << c.second;
  }
}

TEST(FilterChoices, FontsSizesAnglesAndColourSections) {
  ChoiceDesign d;
  d.setNumber("TYPES.F1.TCODE", 3);
  d.setText("TYPES.F1.NAME$", "Plain");
  d.setText("TYPES.C5.NAME$", "Signal");
  d.add(text(101, 3, 2.54f, 0.5235988f), d.section("S"));
  d.add(text(102, 7, 5.08f, 0.0f), d.section("S"));
  SectionItem* colour = newNamedSectionItem("COL", 110);
  colour->typeCode = 1005;
  colour->marginMode = 11;
  colour->margin = 0.5f;
  ItemTreeNode* colourNode = d.add(colour, d.section("S"));
  d.add(typedLine(111, 4), colourNode);  // inside a colour section: no line values
  d.add(typedLine(120, 1), d.section("S"));
  d.table.shown[0] = 1;

  Records r = d.collect(0xFFF0);
  const FilterChoices& c = *r.choices;
  EXPECT_EQ(listOf(c.fonts, c.fontCount), (std::vector<int>{3, 7}));
  EXPECT_STREQ(c.fontNames[0].data(), "Plain");
  EXPECT_STREQ(c.fontNames[1].data(), "Corvanta");
  ASSERT_EQ(c.textSizes.count, 2);
  EXPECT_NEAR(c.textSizes.values[0], 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(c.textSizes.values[1], 20.0f, testkit::kComputedTolerance);
  ASSERT_EQ(c.textAngles.count, 2);
  EXPECT_NEAR(c.textAngles.values[0], 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(c.textAngles.values[1], 30.0f, testkit::kChainedTolerance);
  EXPECT_EQ(listOf(c.colours, c.colourCount), (std::vector<int>{5}));
  EXPECT_STREQ(c.colourNames[0].data(), "Signal");
  EXPECT_EQ(floatsOf(c.strokeWidths), (std::vector<float>{0.5f}));
  EXPECT_EQ(listOf(c.lineTypes, c.lineTypeCount), (std::vector<int>{1}));
}

TEST(FilterChoices, FloatListsKeepTheFirstHundredDistinctValues) {
  ChoiceDesign d;
  for (int i = 0; i < 120; ++i) {
    LineItem* line = typedLine(int16_t(101 + i), 1);
    setLineCountedBridges(1, 20.0f - 0.1f * float(i), line);
    d.add(line, d.section("S"));
  }
  LineItem* same = typedLine(250, 1);
  setLineCountedBridges(1, 20.004f, same);  // within the tolerance of 20
  d.add(same, d.section("S"));
  d.table.shown[0] = 1;
  Records r = d.collect(kWantBridgeWidths | kWantBridgeCounts);
  ASSERT_EQ(r.choices->bridgeWidths.count, 100);
  EXPECT_NEAR(r.choices->bridgeWidths.values[0], 10.1f, testkit::kComputedTolerance);
  EXPECT_NEAR(r.choices->bridgeWidths.values[99], 20.0f, testkit::kComputedTolerance);
  for (int i = 1; i < 100; ++i) EXPECT_LT(r.choices->bridgeWidths.values[i - 1], r.choices->bridgeWidths.values[i]);
  EXPECT_EQ(listOf(r.choices->bridgeCounts, r.choices->bridgeCountCount), (std::vector<int>{1}));
}

RangeNode* realRange(int32_t category, float low, float high) {
  RangeNode* node = newCategoryRange(category, 0, 0);
  node->lowReal = low;
  node->highReal = high;
  return node;
}

TEST(FilterChoices, AFilterBecomesTicksAndRangeTexts) {
  ChoiceDesign d;
  for (int16_t p : {1, 2, 3, 255, 4}) d.add(typedLine(int16_t(100 + p % 100 + 1), 1, p), d.section("S"));
  d.add(typedLine(180, 2), d.section("S"));
  d.add(typedLine(181, 7), d.section("S"));
  d.table.shown[0] = 1;

  ItemFilterPtr filter = newItemFilter();
  filter->masks = 0;
  RangeNode* pointages = realRange(37, 1.5f, 1.5f);
  appendToRangeChain(&pointages, realRange(37, 1.0f, 3.0f));
  pushFilterCategory(filter.get(), pointages);
  pushFilterCategory(filter.get(), newCategoryRange(36, -32767, 2));
  RangeNode* lengths = realRange(40, 5.0f, 5.0f);
  appendToRangeChain(&lengths, realRange(40, 2.0f, 9.9e9f));
  pushFilterCategory(filter.get(), lengths);
  RangeNode* widths = realRange(39, 1.0f, 2.0f);
  appendToRangeChain(&widths, realRange(39, -9.9e9f, 3.0f));
  pushFilterCategory(filter.get(), widths);
  pushFilterCategory(filter.get(), realRange(43, 0.0f, 0.7853982f));
  pushFilterCategory(filter.get(), newCategoryRange(9, 4, 4));

  Records r = d.collect(kWantLineTypes | kWantPointages, filter.get());
  const FilterChoices& c = *r.choices;
  const FilterDialogState& st = *r.state;
  ASSERT_EQ(listOf(c.pointages, c.pointageCount), (std::vector<int>{0, 1, 2, 3, 4, 255}));
  EXPECT_EQ(listOf(st.pointageTicks, 6), (std::vector<int>{0, 1, 1, 1, 0, 1}));
  ASSERT_EQ(listOf(c.lineTypes, c.lineTypeCount), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(listOf(st.lineTypeTicks, 3), (std::vector<int>{1, 1, 0}));  // low bound -32767 counts as 0
  EXPECT_STREQ(st.texts[kTextLineLengths].data(), "5.000,2.000..");
  EXPECT_STREQ(st.texts[kTextBridgeWidths].data(), "..3.000");  // the last range of the category
  EXPECT_STREQ(st.texts[kTextTextAngles].data(), "0.000..45.000");
  EXPECT_EQ(st.subtypeTicks[0], 1);
  for (int use : {kUsePointages, kUseLineTypes, kUseLineLengths, kUseBridgeWidths, kUseTextAngles, kUseSubtypes})
    EXPECT_EQ(st.used[size_t(use)], 1) << use;
  EXPECT_EQ(st.used[kUseFonts], 0);
  EXPECT_EQ(st.kinds[10], 0);  // masks
  EXPECT_EQ(st.kinds[0], 1);
  // The filter read is left as it was.
  EXPECT_EQ(testkit::categoryOrder(*filter), (std::vector<int>{9, 43, 39, 40, 36, 37}));

  // In an inch workspace the lengths are shown in inches.
  d.workspace.unitFactor = 25.4f;
  ItemFilterPtr inch = newItemFilter();
  pushFilterCategory(inch.get(), realRange(39, 6.35f, 12.7f));
  pushFilterCategory(inch.get(), realRange(40, -9.9e9f, 25.4f));  // open bounds stay open
  Records r2 = d.collect(0, inch.get());
  EXPECT_STREQ(r2.state->texts[kTextBridgeWidths].data(), "0.250..0.500");
  EXPECT_STREQ(r2.state->texts[kTextLineLengths].data(), "..1.000");
}

struct BuildCase : ChoiceDesign {
  Records r;
  ItemFilterPtr target = newItemFilter();
  void build(bool withTable, bool includeMain = false) {
    CurrentContextScope current(&workspace, nullptr);
    buildFilterFromChoices(withTable ? &table : nullptr, *r.choices, *r.state, target.get(), includeMain);
  }
  std::vector<std::pair<float, float>> reals(int32_t category) {
    std::vector<std::pair<float, float>> out;
    for (const RangeNode* n = findFilterCategory(target.get(), category); n; n = n->nextRange)
      out.emplace_back(n->lowReal, n->highReal);
    return out;
  }
};

void setText(FilterDialogState& st, int text, const char* value) {
  std::snprintf(st.texts[size_t(text)].data(), kFilterRangeTextSize, "%s", value);
}

TEST(FilterBuild, TextsAndTicksBecomeCategoriesAfterTheLayers) {
  BuildCase b;
  b.table.shown[0] = b.table.shown[2] = 1;
  b.table.shown[3] = 1;  // beyond the count: not a layer
  FilterChoices& c = *b.r.choices;
  FilterDialogState& st = *b.r.state;
  st.kinds.fill(1);
  c.pointages[0] = 2;
  c.pointages[1] = 255;
  c.pointageCount = 2;
  st.pointageTicks = {1, 1};
  st.used[kUsePointages] = 1;
  c.fonts[0] = 4;
  c.fontCount = 1;
  st.used[kUseFonts] = 1;  // used, nothing ticked: no category
  setText(st, kTextLineLengths, "5, 2..4,3..,..1");
  st.used[kUseLineLengths] = 1;
  setText(st, kTextSlants, "30");
  st.used[kUseSlants] = 1;
  setText(st, kTextRadii, "7");  // not used: ignored
  b.target->windows = newCategoryRange(28, 0, 0);

  b.build(true);
  EXPECT_EQ(testkit::categoryOrder(*b.target), (std::vector<int>{8, 37, 40, 16}));
  EXPECT_EQ(rangesOf(*b.target, 8), (RangePairs{{100, 100}, {300, 300}}));
  EXPECT_EQ(b.reals(37), (std::vector<std::pair<float, float>>{{2.0f, 2.0f}, {1.5f, 1.5f}}));
  const auto lengths = b.reals(40);
  ASSERT_EQ(lengths.size(), 4u);
  EXPECT_NEAR(lengths[0].first, 4.987046f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lengths[0].second, 5.012954f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lengths[1].first, 1.995f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lengths[1].second, 4.005f, testkit::kRoundingTolerance);
  EXPECT_EQ(lengths[2], (std::pair<float, float>{3.0f, 9.9e9f}));
  EXPECT_EQ(lengths[3], (std::pair<float, float>{0.0f, 1.0f}));
  ASSERT_EQ(b.reals(16).size(), 1u);
  EXPECT_NEAR(b.reals(16)[0].first, 0.5235987f, 1e-6);
  EXPECT_EQ(b.target->windows, nullptr);
  EXPECT_EQ(b.target->classMode, 0);  // every kind: no graphics restriction

  // Include-main puts the base items first; with nothing shown the item part
  // selects nothing (without one the view would show every layer).
  b.build(true, true);
  EXPECT_EQ(rangesOf(*b.target, 8), (RangePairs{{10, 20}, {100, 100}, {300, 300}}));
  b.table.shown = {};
  b.build(true);
  EXPECT_EQ(testkit::categoryOrder(*b.target), (std::vector<int>{8, 37, 40, 16}));
  EXPECT_EQ(rangesOf(*b.target, 8), (RangePairs{{0, 0}}));
}

TEST(FilterBuild, WithoutATableALayoutKeepsItsItemAndClassCategories) {
  for (int mode : {0, 3, 6}) {
    BuildCase b;
    b.workspace.mode = mode;
    b.r.state->kinds.fill(1);
    pushFilterCategory(b.target.get(), newCategoryRange(kCatClasses, 1, 5));
    pushFilterCategory(b.target.get(), newCategoryRange(36, 1, 1));
    pushFilterCategory(b.target.get(), newCategoryRange(kCatItems, 200, 200));
    b.build(false);
    if (mode == 0)
      EXPECT_EQ(b.target->categories, nullptr);
    else
      EXPECT_EQ(testkit::categoryOrder(*b.target), (std::vector<int>{8, 25})) << mode;
  }
}

TEST(FilterBuild, GraphicsModeFollowsTheKindFlags) {
  // straight, arcs, beziers, construction, texts, dimensions, arrows, fills,
  // strokes, images, masks, graphics, file windows.
  const struct {
    std::array<uint8_t, 13> kinds;
    int mode;
    int graphics;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0}, 2, 0},
      {{0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0}, 1, 1},
      {{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1, 0},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 2, 0},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 1},
  };
  for (const auto& c : cases) {
    BuildCase b;
    b.r.state->kinds = c.kinds;
    b.build(false);
    EXPECT_EQ(b.target->classMode, c.mode);
    EXPECT_EQ(b.target->graphics, c.graphics);
  }
}

TEST(FilterBuild, ARoundTripKeepsTheFilter) {
  ChoiceDesign d;
  d.add(typedLine(101, 1), d.section("S"));
  d.add(typedLine(102, 2), d.section("S"));
  d.table.shown[0] = 1;
  ItemFilterPtr filter = newItemFilter();
  pushFilterCategory(filter.get(), newCategoryRange(36, 2, 2));
  Records r = d.collect(0xFFF0, filter.get());
  CurrentContextScope current(&d.workspace, nullptr);
  buildFilterFromChoices(&d.table, *r.choices, *r.state, filter.get(), false);
  EXPECT_EQ(testkit::categoryOrder(*filter), (std::vector<int>{8, 36}));
  EXPECT_EQ(rangesOf(*filter, 36), (RangePairs{{2, 2}}));
  EXPECT_EQ(rangesOf(*filter, 8), (RangePairs{{100, 100}}));
  // An item outside the layers, directly in the root, shows with the main design.
  d.add(typedLine(400, 1));
  buildFilterFromChoices(&d.table, *r.choices, *r.state, filter.get(), false);
  EXPECT_EQ(rangesOf(*filter, 8), (RangePairs{{100, 100}, {400, 400}}));
}

}  // namespace filter_choices_test
}  // namespace
}  // namespace engine
