/*
 * Checks the character helpers at their edges: stepping back over a UTF-8 character, upper-casing
 * single bytes, and matching an abbreviated word inside a text.
 */
#include "engine/parser/chars.h"

#include <gtest/gtest.h>

namespace {
namespace chars_test {

using namespace engine;

TEST(CharServices, Utf8LengthBefore) {
  // Byte offsets: "a" is 0, the euro sign 1 to 3, "b" 4, the umlaut 5 and 6, the emoji 7 to 10.
  // Offset 12 lies past the 11 bytes and gives 0.
  const std::string_view text =
      "a\xE2\x82\xAC"
      "b\xC3\xA4\xF0\x9F\x98\x80";
  EXPECT_EQ(utf8LengthBefore(text, 1), 1);  // after "a"
  EXPECT_EQ(utf8LengthBefore(text, 4), 3);  // after the euro sign
  EXPECT_EQ(utf8LengthBefore(text, 5), 1);
  EXPECT_EQ(utf8LengthBefore(text, 7), 2);
  EXPECT_EQ(utf8LengthBefore(text, 11), 4);
  EXPECT_EQ(utf8LengthBefore(text, 0), 0);
  EXPECT_EQ(utf8LengthBefore(text, 12), 0);
  EXPECT_EQ(utf8LengthBefore("\x80\x80", 2), 1);  // stray continuation bytes stop at the start
}

TEST(CharServices, UpcaseCharIsSafeForEveryByte) {
  EXPECT_EQ(upcaseChar('a'), 'A');
  EXPECT_EQ(upcaseChar('z'), 'Z');
  EXPECT_EQ(upcaseChar('Q'), 'Q');
  EXPECT_EQ(upcaseChar('{'), '{');
  // Where char is signed these bytes arrive as negative values, so a table indexed by the raw char
  // would be read out of bounds.
  for (int b = 0x80; b <= 0xFF; ++b) EXPECT_EQ(upcaseChar(static_cast<char>(b)), static_cast<char>(b)) << b;
}

TEST(CharServices, DriverKeywordAcceptsLengthsBetweenItsLimits) {
  // At most 4 and at least 3 letters. Positions are one-based and inclusive; 0, or an end past the
  // 28 characters, is refused.
  const DriverKeyword notn{4, 3, {'N', 'O', 'T', 'N', ' ', ' ', ' ', ' ', ' '}};
  const std::string_view text = "x not NOTN notn no NOTNX NOX";
  const struct {
    int first, last;
    bool match;
  } cases[] = {{3, 5, true},    {7, 10, true}, {12, 15, true}, {17, 18, false},  // too short
               {20, 24, false},                                                  // too long
               {26, 28, false}, {0, 3, false}, {26, 29, false}};
  for (const auto& c : cases)
    EXPECT_EQ(matchAbbreviatedWord(text, c.first, c.last, notn), c.match) << c.first;
}

}  // namespace chars_test
}  // namespace
