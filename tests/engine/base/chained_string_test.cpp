/*
 * Checks strings kept as chains of small nodes, where null stands for the empty string. Text is
 * packed into a chain, measured or read back, and then freed through the handle's address, which
 * also nulls the handle. Lengths are passed explicitly, so zero bytes are ordinary text.
 */
#include "engine/base/chained_string.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
namespace chained_string_test {

TEST(ChainedString, NodeCountFollowsLength) {
  struct Case {
    int length;
    int nodes;
  };
  // The counts fit a first node of 8 characters and later nodes of 10: 18 fills two nodes, 19
  // opens a third, and 32767 leaves 32759 after the first, needing 3276 more.
  for (Case c : {Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{18, 2}, Case{19, 3}, Case{20, 3}, Case{32767, 3277}}) {
    std::string text(c.length, 'x');
    for (int i = 0; i < c.length; ++i) text[i] = static_cast<char>('a' + i % 26);
    ChainedString s = nullptr;
    packStdString(text, &s);
    EXPECT_EQ(stringNodeCount(s), c.nodes) << c.length;
    EXPECT_EQ(stringLength(s), c.length);
    EXPECT_EQ(stringToStd(s), text);
    freeString(&s);
    EXPECT_EQ(s, nullptr);
  }
}

TEST(ChainedString, EmptyTextIsNull) {
  ChainedString s = reinterpret_cast<ChainedString>(0x1);  // overwritten, not freed
  packString("abc", 0, &s);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(copyString(nullptr), nullptr);
  EXPECT_EQ(stringToStd(nullptr), "");
  char buf[4] = {'k', 'e', 'e', 'p'};
  int16_t len = 5;
  unpackString(nullptr, buf, 4, &len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(std::string(buf, 4), "keep");
  freeString(&s);  // null stays null
  EXPECT_EQ(s, nullptr);
}

TEST(ChainedString, ZeroBytesAndUnpackWithoutTerminator) {
  const char raw[] = {'a', '\0', 'b', '\0', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
  ChainedString s = nullptr;
  packString(raw, sizeof raw, &s);
  char buf[16];
  // The filler shows that unpacking writes no terminator: position 11, just past the text, must
  // still hold '#'.
  std::fill(buf, buf + 16, '#');
  int16_t len = 0;
  unpackString(s, buf, sizeof buf, &len);
  ASSERT_EQ(len, 11);
  EXPECT_EQ(std::string(buf, 11), std::string(raw, 11));
  EXPECT_EQ(buf[11], '#');
  // A buffer smaller than the text gets only what fits.
  char small[5];
  unpackString(s, small, sizeof small, &len);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(std::string(small, 5), std::string(raw, 5));
  freeString(&s);
}

TEST(ChainedString, CopyIsIndependentAndReplaceFreesOld) {
  ChainedString s = nullptr;
  packStdString("a text longer than one node", &s);
  ChainedString c = copyString(s);
  ASSERT_NE(c, s);
  EXPECT_EQ(stringToStd(c), stringToStd(s));
  replaceStringStd(&s, "short");
  EXPECT_EQ(stringToStd(s), "short");
  EXPECT_EQ(stringToStd(c), "a text longer than one node");
  // Replacing with length 0 frees the old chain and leaves null, so only the copy remains to be
  // freed.
  replaceString(&s, "", 0);
  EXPECT_EQ(s, nullptr);
  freeString(&c);
}

}  // namespace chained_string_test
}  // namespace
}  // namespace engine
