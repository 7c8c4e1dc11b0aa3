/*
 * Feeds options and values into the command state by hand and reads back the item filter built
 * from them. A test pushes values, records the option that owns them, calls a builder, then
 * inspects the kind flags and the category list. The builders read the EngineGlobals owned by the
 * fixture, but the filter they fill is reached through commandItemFilter() and outlives it, so it
 * is reset after each test. A category node leads to the next category by nextCategory and to
 * further ranges of its own by nextRange.
 */
#include "engine/command_params/command_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "testkit/expect_geometry.h"

namespace {
namespace command_filter_test {

using namespace engine;

class FilterCommand : public ::testing::Test {
 protected:
  void SetUp() override { clearCommandState(*g); }
  // Clearing *g would not reach the filter, and ItemRangesOfTheItemOptionStandAlone needs its
  // category list to start out null.
  void TearDown() override { resetCommandFilterState(); }
  // Values go in before the option is recorded, which is how they become its values; an empty list
  // records the option with none. A failed ASSERT_TRUE leaves only this helper, so the option
  // stays unrecorded while the test runs on.
  void numbers(const char* option, std::vector<float> values) {
    for (float v : values) ASSERT_TRUE(pushNumber(*g, v));
    recordOptionParameter(*g, optionKeywordNumber(option));
  }
  void texts(const char* option, std::vector<std::string> values) {
    for (const std::string& t : values) ASSERT_TRUE(pushText(*g, t));
    recordOptionParameter(*g, optionKeywordNumber(option));
  }
  // The first node of a category in the command filter.
  const RangeNode* category(int32_t c) {
    for (const RangeNode* n = commandItemFilter().categories; n; n = n->nextCategory)
      if (n->category == c) return n;
    return nullptr;
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(FilterCommand, NoKindOptionAcceptsEveryKindArcAloneOnlyArcs) {
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  // A reference, so the checks after the second build read the new flags.
  const ItemFilter& f = commandItemFilter();
  EXPECT_TRUE(f.straightLines && f.arcs && f.texts && f.dimensions && f.construction && f.images);

  clearCommandState(*g);
  recordOptionParameter(*g, optionKeywordNumber("ARC"));
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_TRUE(f.arcs);
  EXPECT_FALSE(f.straightLines || f.texts || f.beziers || f.images);
}

TEST_F(FilterCommand, RangesFromOptionValues) {
  // Item numbers are kept in hundredths, so 1.5 becomes 150. Below, 1e10 is held to 32767 and 90
  // degrees comes out as 1.5707963 radians.
  numbers("ITEms", {1.5f, 2.0f});
  numbers("TYPes", {3.0f, 1e10f, 7.0f});  // the odd last number is dropped
  numbers("LINROT", {0.0f, 90.0f});
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  const RangeNode* items = category(8);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->low, 150);
  EXPECT_EQ(items->high, 200);
  const RangeNode* types = category(10);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->low, 3);
  EXPECT_EQ(types->high, 32767);
  EXPECT_EQ(types->nextRange, nullptr);
  const RangeNode* rot = category(41);
  ASSERT_NE(rot, nullptr);
  EXPECT_FLOAT_EQ(rot->lowReal, 0.0f);
  EXPECT_NEAR(rot->highReal, 1.5707963f, 1e-6);
}

// A number after STROKE stops it from selecting a kind, so fills, strokes and graphics all stay
// on.
TEST_F(FilterCommand, StrokeWithANumberIsNotTheStrokeOption) {
  numbers("STROKE", {5.0f});
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_TRUE(commandItemFilter().fills && commandItemFilter().strokes && commandItemFilter().graphics);
}

// Name lookup gives the first TO, so the second has to be recorded by its own constant. With it
// present, NICKWIDTH adds no category 44.
TEST_F(FilterCommand, NickWidthLeftOutWithTheSecondTo) {
  numbers("NICKWIDTH", {1.0f, 2.0f});
  numbers("TO", {});  // the first TO is not the second
  recordOptionParameter(*g, kOptionSecondTo);
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_EQ(category(44), nullptr);
}

TEST_F(FilterCommand, LevelByTheCountRuleAndNames) {
  numbers("LEVel", {2.5f});
  EXPECT_FALSE(buildItemFilterWithLevel(*g, nullptr, 7));
  EXPECT_EQ(g->statusCode, "UIDINT");

  // The value of LEVel is optional: without one the level is 0.
  g->statusCode.clear();
  clearCommandState(*g);
  numbers("LEVel", {});
  ASSERT_TRUE(buildItemFilterWithLevel(*g, nullptr, 7));
  EXPECT_EQ(commandItemFilter().level, 0);

  g->statusCode.clear();
  clearCommandState(*g);
  texts("SNAmes", {"A1", "B2"});
  ASSERT_TRUE(buildItemFilterWithLevel(*g, nullptr, 7));
  EXPECT_EQ(commandItemFilter().level, 7);
  const RangeNode* names = category(26);
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(names->text.data(), "A1");
  ASSERT_NE(names->nextRange, nullptr);
  EXPECT_STREQ(names->nextRange->text.data(), "B2");
}

// The node text is read as a C string, so 259 characters and the closing zero take 260; one more
// character is refused with UITBUF.
TEST_F(FilterCommand, NameLongerThanTheNodeAreaIsRefused) {
  texts("INClude", {std::string(259, 'N')});
  ASSERT_TRUE(buildItemFilterWithLevel(*g, nullptr, 0));
  EXPECT_EQ(std::string(category(27)->text.data()).size(), 259u);

  clearCommandState(*g);
  texts("INClude", {std::string(260, 'N')});
  EXPECT_FALSE(buildItemFilterWithLevel(*g, nullptr, 0));
  EXPECT_EQ(g->statusCode, "UITBUF");
}

TEST_F(FilterCommand, CategoryRangesByValueKind) {
  struct Case {
    const char* option;
    FilterValueKind kind;
    std::vector<float> values;
    float low, high;  // whole and item kinds compare the integer fields
  };
  // The factor 25.4 acts on two kinds: Length turns 1 into 25.4, and Scaled turns 10 into 10 *
  // 25.4 / 100 = 2.54. Raw keeps -1 and 3 and drops the unpaired 9.
  const Case cases[] = {
      {"TYPes", FilterValueKind::Whole, {2.4f, 1e10f}, 2, 32767},
      {"ITEms", FilterValueKind::Item, {1.5f, 2.0f}, 150, 200},
      {"LENgths", FilterValueKind::Length, {1.0f, 2.0f}, 25.4f, 50.8f},
      {"LINROT", FilterValueKind::Angle, {0.0f, 90.0f}, 0.0f, 1.5707963f},
      {"TEXSIZE", FilterValueKind::Scaled, {10.0f, 20.0f}, 2.54f, 5.08f},
      {"VALues", FilterValueKind::Raw, {-1.0f, 3.0f, 9.0f}, -1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    clearCommandState(*g);
    numbers(c.option, c.values);
    RangeNode* chain = nullptr;
    appendCategoryRanges(*g, optionKeywordNumber(c.option), 99, c.kind, 25.4f, &chain);
    ASSERT_NE(chain, nullptr) << c.option;
    EXPECT_EQ(chain->nextRange, nullptr) << c.option << ": one node per pair";
    if (c.kind == FilterValueKind::Whole || c.kind == FilterValueKind::Item) {
      EXPECT_EQ(chain->low, c.low) << c.option;
      EXPECT_EQ(chain->high, c.high) << c.option;
    } else {
      EXPECT_NEAR(chain->lowReal, c.low, testkit::kRoundingTolerance) << c.option;
      EXPECT_NEAR(chain->highReal, c.high, testkit::kRoundingTolerance) << c.option;
    }
    // The chain belongs to the caller, so it is freed before the next case starts from null.
    freeRangeList(&chain);
  }
}

// Unlike buildItemFilter without a kind option, this builder switches texts, dimensions and images
// off by itself.
TEST_F(FilterCommand, LineFilterSelectsLinesWithTheirCategories) {
  numbers("LINTYPE", {3.0f, 4.0f});
  numbers("LINLEN", {1.0f, 2.0f});
  numbers("TYPes", {1.0f, 2.0f});  // not a line-filter option
  buildLineFilter(*g, nullptr);
  const ItemFilter& f = commandItemFilter();
  EXPECT_TRUE(f.straightLines && f.arcs && f.beziers && f.fills && f.strokes);
  EXPECT_FALSE(f.texts || f.dimensions || f.construction || f.images || f.graphics);
  ASSERT_NE(category(36), nullptr);
  EXPECT_EQ(category(36)->low, 3);
  ASSERT_NE(category(40), nullptr);
  EXPECT_FLOAT_EQ(category(40)->highReal, 2.0f);
  EXPECT_EQ(category(10), nullptr);
}

TEST_F(FilterCommand, CountingSelections) {
  // Start values that the call must overwrite, so an output left untouched shows up.
  bool restricted = true;
  int count = -1;
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  countFilterSelections(*g, restricted, count);
  EXPECT_FALSE(restricted);
  EXPECT_EQ(count, 0);

  clearCommandState(*g);
  numbers("ITEms", {1.0f, 2.0f, 5.0f, 6.0f});
  // Recorded before A and B are pushed, so that these go to the leading argument and not to LINes.
  texts("LINes", {});
  ASSERT_TRUE(pushText(*g, "A"));
  ASSERT_TRUE(pushText(*g, "B"));
  recordOptionParameter(*g, kLeadingArgument);
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  countFilterSelections(*g, restricted, count);
  EXPECT_TRUE(restricted) << "LINes leaves out other kinds";
  EXPECT_EQ(count, 4) << "two item lists and two item ranges";
  countFilterSelectionsFor(nullptr, restricted, count);
  EXPECT_EQ(count, 2);

  clearCommandState(*g);
  numbers("TYPes", {1.0f, 2.0f});
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  countFilterSelections(*g, restricted, count);
  EXPECT_TRUE(restricted) << "a category other than item numbers";
}

// Reads ITEm, not ITEms, into a chain the caller frees; 4.5 becomes 450 and the shared filter
// gains no category.
TEST_F(FilterCommand, ItemRangesOfTheItemOptionStandAlone) {
  numbers("ITEm", {3.0f, 4.5f});
  RangeNode* chain = nullptr;
  getItemRanges(*g, &chain);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->category, 8);
  EXPECT_EQ(chain->low, 300);
  EXPECT_EQ(chain->high, 450);
  freeRangeList(&chain);
  EXPECT_EQ(commandItemFilter().categories, nullptr);
}

}  // namespace command_filter_test
}  // namespace
