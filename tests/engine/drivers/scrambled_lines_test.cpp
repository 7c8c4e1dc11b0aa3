// The line scrambler of data files and driver output: lines keyed by their
// number, kept printable, and given back with the blanks of their last group.
#include "engine/drivers/scrambled_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine {
namespace {
namespace scrambled_lines_test {

bool printable(const std::string& text) {
  for (const char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}

// The text with blanks up to the header's seven characters and whole groups
// after them.
std::string padded(std::string text, int group) {
  const std::size_t header = 2 * kScrambleTextGroup - 1;
  std::size_t length = header;
  while (length < text.size()) length += static_cast<std::size_t>(group);
  text.resize(length, ' ');
  return text;
}

TEST(ScrambledLines, LinesComeBackWithTheBlanksOfTheirLastGroup) {
  struct Case {
    std::string line;
    int group;  // numeric lines are cut into longer groups
  };
  const Case cases[] = {{"", kScrambleNumericGroup},
                        {"-12.50 3.7", kScrambleNumericGroup},
                        {"0123456789.- 0123456789.-", kScrambleNumericGroup},
                        {"\\DATA DESC = Carton box, 3 colours", kScrambleTextGroup},
                        {"ABC", kScrambleTextGroup},
                        {std::string(400, '~') + "!", kScrambleTextGroup}};
  for (const Case& c : cases) {
    for (const int key : {2, 3, 9, 1000}) {
      const std::string scrambled = scrambleLine(c.line, key);
      EXPECT_TRUE(printable(scrambled)) << c.line;
      EXPECT_NE(scrambled, c.line);
      EXPECT_EQ(scrambled.size() % kScrambleCodeGroup, 0u);
      EXPECT_EQ(descrambleLine(scrambled, key), padded(c.line, c.group)) << c.line << " key " << key;
    }
  }
  // Keys 2 and 10 share a row of weights; 3 does not.
  EXPECT_EQ(scrambleLine("Same row", 2), scrambleLine("Same row", 10));
  EXPECT_NE(scrambleLine("Same row", 2), scrambleLine("Same row", 3));
  EXPECT_NE(descrambleLine(scrambleLine("Same row", 2), 3), padded("Same row", kScrambleTextGroup));
}

TEST(ScrambledLines, KeyOneAndCleaning) {
  EXPECT_EQ(scrambleLine("\tLine one", 1), " Line one");
  EXPECT_EQ(descrambleLine("\tLine one", 1), " Line one");
  std::string text = "A\tB\x01" "C\xC4" "D\xA9" "E\x7F";
  cleanLineText(text);
  EXPECT_EQ(text, "A BCaDE");  // an accented letter keeps its base letter, other bytes go
  EXPECT_EQ(descrambleLine(scrambleLine("A\tB\x01" "C", 7), 7), padded("A BC", kScrambleTextGroup));
}

TEST(ScrambledLines, EveryGroupValueFitsAndComesBack) {
  std::mt19937 random(7);
  for (int key = 0; key < 8; ++key) {
    EXPECT_LT(knapsackSum(0x3FFFFFFF, key), 95ull * 95 * 95 * 95 * 95) << key;  // five printable digits
    for (int i = 0; i < 1000; ++i) {
      const std::uint32_t value = random() & 0x3FFFFFFF;
      EXPECT_EQ(knapsackValue(knapsackSum(value, key), key), value);
    }
  }
  EXPECT_EQ(numericDigits(0, false), "        ");
  EXPECT_EQ(numericDigits(13 * 13 - 1, false), "      --");
  EXPECT_EQ(numericDigits(95 * 95 - 1, true), "  ~~");
}

}  // namespace scrambled_lines_test
}  // namespace
}  // namespace engine
