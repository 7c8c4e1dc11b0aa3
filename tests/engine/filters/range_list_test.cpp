/*
 * Checks the readers that turn range text into chains of range nodes or into pairs of real bounds.
 * Integer and decimal lists yield chains that the caller frees, and testkit::chainRanges flattens
 * these to pairs for comparison. Measured ranges write their bounds through pointers instead, and
 * scaled lengths also depend on the current context, which must be set before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/session/engine_globals.h"
#include "testkit/filter_probe.h"

namespace engine {
namespace {
namespace range_list_test {

using testkit::chainRanges;

using Ranges = testkit::RangePairs;

struct RangeCase {
  std::string text;
  Ranges ranges;
  std::string status;  // "" for none
};

TEST(RangeListText, ParsesItemsRangesAndOpenEnds) {
  // The limit lies between 131 and 132 characters of one number. These 132 digits are refused with
  // a status, whereas the last case, 127 zeros followed by 1111, has 131 and still reads as 1111.
  const std::string longNumber(132, '7');
  const std::vector<RangeCase> cases = {
      {"0..2,100..", {{0, 2}, {100, 32767}}, ""},
      {"1,99,268,270", {{1, 1}, {99, 99}, {268, 268}, {270, 270}}, ""},
      {"0..98,100..899,1000..", {{0, 98}, {100, 899}, {1000, 32767}}, ""},
      {"0..10,12,14..98,100..", {{0, 10}, {12, 12}, {14, 98}, {100, 32767}}, ""},
      {"100..", {{100, 32767}}, ""},
      {"..5", {{0, 5}}, ""},
      {"5", {{5, 5}}, ""},
      {" ,, 7", {{7, 7}}, ""},
      {"\t3\x01" "4\xc8" "5", {{3, 3}, {4, 4}, {5, 5}}, ""},  // control and high bytes separate
      {"9..3", {{9, 3}}, ""},                                  // holds nothing, kept as given
      {"-3..-1", {{-3, -1}}, ""},
      {"5,abc,..8", {{5, 5}, {5, 5}, {5, 8}}, ""},  // unreadable numbers keep the low before
      {"1.5,7", {{1, 1}, {7, 7}}, ""},              // a stray full stop ends the number
      {"99999,-99999", {{32767, 32767}, {-32768, -32768}}, ""},
      {"", {}, ""},
      {"4," + longNumber + ",6", {{4, 4}, {6, 6}}, "UIDVAL"},
      {"1.." + longNumber, {}, "UIDVAL"},
      {"2," + std::string(131, '1').replace(0, 127, 127, '0'), {{2, 2}, {1111, 1111}}, ""},
  };
  for (const RangeCase& c : cases) {
    // A fresh status word for each case keeps one case's code from showing up in the next.
    platform::StatusWord status;
    RangeNode* chain = parseRangeList(c.text.c_str(), kCatClasses, &status);
    EXPECT_EQ(chainRanges(chain), c.ranges) << c.text;
    EXPECT_EQ(status.trimmed(), c.status) << c.text;
    // Every node of the chain carries the category, and nextCategory stays null because the parser
    // builds one category only.
    for (const RangeNode* r = chain; r; r = r->nextRange) {
      EXPECT_EQ(r->category, kCatClasses);
      EXPECT_EQ(r->nextCategory, nullptr);
    }
    freeRangeChain(&chain);
  }
  EXPECT_EQ(parseRangeList(nullptr, 10), nullptr);
}

TEST(RangeListText, DecimalListsScaleItemNumbers) {
  // Item numbers are stored in hundredths: 1.5 becomes 150, and -0.019 becomes -1.9 and then -1.
  // An open upper end stays at 32767 and is not multiplied.
  const std::vector<std::pair<std::string, Ranges>> items = {
      {"1.5..2", {{150, 200}}},
      {"..3,4..", {{0, 300}, {400, 32767}}},
      {"1 2.25", {{100, 100}, {225, 225}}},
      {"-0.019", {{-1, -1}}},  // truncated towards zero
  };
  for (const auto& [text, ranges] : items) {
    RangeNode* chain = nullptr;
    parseDecimalRangeList(kCatItems, text.c_str(), &chain);
    EXPECT_EQ(chainRanges(chain), ranges) << text;
    freeRangeChain(&chain);
  }
  RangeNode* types = nullptr;
  // Other categories are not scaled, so 1.5 is simply cut to 1 and the range is 1..2.
  parseDecimalRangeList(kCatTypes, "1.5..2", &types);
  EXPECT_EQ(chainRanges(types), (Ranges{{1, 2}}));
  freeRangeChain(&types);
}

TEST(RangeListText, MeasuredRangesHaveFormsAndTolerances) {
  float low = 0, high = 0;
  int form = -1;
  ASSERT_TRUE(parseMeasureRange("..4", &low, &high, &form));
  // Form 0 means one side is open, 1 a single number and 2 a range with both bounds given.
  EXPECT_EQ(form, 0);
  EXPECT_FLOAT_EQ(low, 0.0f);
  EXPECT_FLOAT_EQ(high, 4.0f);
  ASSERT_TRUE(parseMeasureRange("2..", &low, &high, &form));
  EXPECT_EQ(form, 0);
  EXPECT_FLOAT_EQ(high, 9.9e9f);
  ASSERT_TRUE(parseMeasureRange(" 2.5 ", &low, &high, &form));
  EXPECT_EQ(form, 1);
  ASSERT_TRUE(parseMeasureRange("1..3", &low, &high, &form));
  EXPECT_EQ(form, 2);
  EXPECT_FALSE(parseMeasureRange("x..3", &low, &high, &form));
  // An unreadable bound is reported by the return value alone; the shared status stays blank.
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());

  // Lengths are scaled by the current workspace's unit scale: 1 for metric.
  EngineContext metric{engine::engineServices()};
  // The scope makes metric the current context for the rest of the test. Declared after it, the
  // scope ends first and never outlives the context it points to.
  CurrentContextScope context(&metric, nullptr);
  ASSERT_TRUE(parseScaledRange("10", true, &low, &high));
  // A single length is widened to 10 - 0.012954..10 + 0.012954, so that a measured value need not
  // match exactly.
  EXPECT_FLOAT_EQ(low, 10.0f - 0.012954f);
  EXPECT_FLOAT_EQ(high, 10.0f + 0.012954f);
  ASSERT_TRUE(parseScaledRange("10..20", true, &low, &high));
  // A closed range is widened by only 0.005 at each end, and the half-open ..20 below is not
  // widened at all.
  EXPECT_FLOAT_EQ(low, 9.995f);
  EXPECT_FLOAT_EQ(high, 20.005f);
  ASSERT_TRUE(parseScaledRange("..20", true, &low, &high));
  EXPECT_FLOAT_EQ(low, 0.0f);
  EXPECT_FLOAT_EQ(high, 20.0f);
  // With false the numbers are degrees: they are turned into radians and get no tolerance.
  ASSERT_TRUE(parseScaledRange("90..180", false, &low, &high));
  EXPECT_FLOAT_EQ(low, 90 * 0.01745329f);
  EXPECT_FLOAT_EQ(high, 180 * 0.01745329f);

  // With true a plain number such as 12345 is refused and a range is wanted. With false the open
  // decimal range 1.5.. passes, but a letter as a bound does not.
  EXPECT_TRUE(isValidRangeText("12..345", true));
  EXPECT_FALSE(isValidRangeText("12345", true));
  EXPECT_FALSE(isValidRangeText("1.5", true));
  EXPECT_TRUE(isValidRangeText("1.5..", false));
  EXPECT_FALSE(isValidRangeText("1..q", false));
}

}  // namespace range_list_test
}  // namespace
}  // namespace engine
