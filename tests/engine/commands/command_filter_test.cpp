/*
 * Checks how the recorded options of a command become the item filter. Options go into the
 * fixture's own EngineGlobals, but the result is read from commandItemFilter(), which is shared,
 * so it is reset after each test. Kind options set flags, while value options become nodes in a
 * list of categories, each with its own chain of ranges.
 */
#include "engine/commands/command_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commands/parsed_command.h"

namespace {

using namespace engine;

class FilterCommand : public ::testing::Test {
 protected:
  void SetUp() override { clearCommandState(*g); }
  // The filter outlives the fixture, unlike g, so it has to be emptied here.
  void TearDown() override { resetCommandFilterState(); }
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
    // Categories are linked by nextCategory and the ranges inside one by nextRange. Null means
    // that no option asked for the category.
    for (const RangeNode* n = commandItemFilter().categories; n; n = n->nextCategory)
      if (n->category == c) return n;
    return nullptr;
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(FilterCommand, NoKindOptionAcceptsEveryKindArcAloneOnlyArcs) {
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  // A reference to the shared filter, so the checks after the second build see the new flags
  // through it.
  const ItemFilter& f = commandItemFilter();
  EXPECT_TRUE(f.straightLines && f.arcs && f.texts && f.dimensions && f.construction && f.images);

  clearCommandState(*g);
  recordOptionParameter(*g, optionKeywordNumber("ARC"));
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_TRUE(f.arcs);
  EXPECT_FALSE(f.straightLines || f.texts || f.beziers || f.images);
}

TEST_F(FilterCommand, RangesFromOptionValues) {
  // Item numbers are kept in hundredths, so 1.5 becomes 150. The type limit 1e10 is cut to 32767,
  // and LINROT turns degrees into radians: 90 becomes 1.5707963.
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

TEST_F(FilterCommand, StrokeWithANumberIsNotTheStrokeOption) {
  // With a number the option does not narrow the kinds, so fills, strokes and graphics stay
  // accepted as if it were absent.
  numbers("STROKE", {5.0f});
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_TRUE(commandItemFilter().fills && commandItemFilter().strokes && commandItemFilter().graphics);
}

TEST_F(FilterCommand, NickWidthLeftOutWithTheSecondTo) {
  numbers("NICKWIDTH", {1.0f, 2.0f});
  numbers("TO", {});  // the first TO is not the second
  recordOptionParameter(*g, kOptionSecondTo);
  ASSERT_TRUE(buildItemFilter(*g, nullptr));
  EXPECT_EQ(category(44), nullptr);
}

TEST_F(FilterCommand, LevelByTheCountRuleAndNames) {
  // A level has to be a whole number, so 2.5 is refused.
  numbers("LEVel", {2.5f});
  EXPECT_FALSE(buildItemFilterWithLevel(*g, nullptr, 7));
  EXPECT_EQ(g->statusCode, "UIDINT");

  g->statusCode.clear();
  clearCommandState(*g);
  // Two names form one category with two chained nodes in the order given, and the level passed in
  // is kept beside them.
  texts("SNAmes", {"A1", "B2"});
  ASSERT_TRUE(buildItemFilterWithLevel(*g, nullptr, 7));
  EXPECT_EQ(commandItemFilter().level, 7);
  const RangeNode* names = category(26);
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(names->text.data(), "A1");
  ASSERT_NE(names->nextRange, nullptr);
  EXPECT_STREQ(names->nextRange->text.data(), "B2");
}

TEST_F(FilterCommand, NameLongerThanTheNodeAreaIsRefused) {
  // 259 characters are the longest name taken: with the closing null they make 260. One more
  // character is refused, not cut short.
  texts("INClude", {std::string(259, 'N')});
  ASSERT_TRUE(buildItemFilterWithLevel(*g, nullptr, 0));
  EXPECT_EQ(std::string(category(27)->text.data()).size(), 259u);

  clearCommandState(*g);
  texts("INClude", {std::string(260, 'N')});
  EXPECT_FALSE(buildItemFilterWithLevel(*g, nullptr, 0));
  EXPECT_EQ(g->statusCode, "UITBUF");
}

}  // namespace
