/*
 * Exercises the text helpers under the parser: keyword and pattern matching, word scanning, token
 * reading, and copying, cutting and quoting in fixed buffers. The scanning tests share one flow,
 * in which scanNextWord moves through the command line and matchesPreviousWord tests the word it
 * has just passed. The buffer tests mostly go one character past the limit to settle whether a
 * helper cuts the text or refuses and leaves it untouched. Index bases differ between helpers, so
 * the expected positions are part of each contract.
 */
#include "engine/parser/text_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {
namespace text_utils_test {

using namespace engine;

KeywordSlot slot(const char* text) {
  // Zeroing first leaves the terminator at index 10 in place after the blanks and the text are
  // written. The text may have ten characters at most.
  KeywordSlot k{};
  std::memset(k.text, ' ', 10);
  std::memcpy(k.text, text, std::strlen(text));
  return k;
}

void setLine(ParserState& g, const std::string& line) {
  std::memcpy(&g.commandLine[1], line.data(), line.size());
  g.lineLength = static_cast<int16_t>(line.size());
}

// A match needs all the capitals and then only further letters of the keyword, in either case. ACT
// and ACTI pass for ACTion, AC is too short, and COPYX runs past the end of COPy.
TEST(MatchesKeyword, AbbreviationCoversEveryCapital) {
  ParserState g;
  setLine(g, "ACT ACTI action ACTION AC ACTIONXXXXX A COPY COPYX CO");
  const KeywordSlot action = slot("ACTion");
  EXPECT_TRUE(matchesKeyword(g, 1, 3, action));
  EXPECT_TRUE(matchesKeyword(g, 5, 8, action));
  EXPECT_TRUE(matchesKeyword(g, 10, 15, action));
  EXPECT_TRUE(matchesKeyword(g, 17, 22, action));
  EXPECT_FALSE(matchesKeyword(g, 24, 25, action));
  EXPECT_FALSE(matchesKeyword(g, 27, 37, action));  // eleven characters
  EXPECT_FALSE(matchesKeyword(g, 0, 2, action));    // no position 0
  const KeywordSlot copy = slot("COPy");
  EXPECT_TRUE(matchesKeyword(g, 41, 44, copy));
  EXPECT_FALSE(matchesKeyword(g, 46, 50, copy));
  EXPECT_FALSE(matchesKeyword(g, 52, 53, copy));
  EXPECT_TRUE(matchesKeyword(g, 39, 39, slot("A")));  // the blank after a whole keyword
  // The keyword fills its slot, so no blank ends it. Ten letters match here, although the command
  // verb lookup takes no more than nine.
  setLine(g, "CHANGETEXT");
  EXPECT_TRUE(matchesKeyword(g, 1, 10, slot("CHANGETEXt")));
}

TEST(ScanNextWord, WalksWordsOfWholeCharacters) {
  ParserState g;
  setLine(g, "  COPy  \xC3\xA9t\xC3\xA9 X  ");
  // The scan starts from this position, which the caller must set; later calls go on from where
  // the last one stopped.
  g.scanPosition = 1;
  scanNextWord(g);
  EXPECT_EQ(g.wordStart, 3);
  // One past the word: COPy fills 3 to 6. Together with wordStart this is the range
  // matchesPreviousWord compares.
  EXPECT_EQ(g.scanPosition, 7);
  EXPECT_TRUE(matchesPreviousWord(g, slot("COPy")));
  scanNextWord(g);
  EXPECT_EQ(g.wordStart, 9);
  EXPECT_EQ(g.scanPosition, 14);  // two two-byte letters and a t
  scanNextWord(g);
  EXPECT_EQ(g.wordStart, 15);
  scanNextWord(g);
  // A start of 0 means no word is left, and the match below is then false even for X, the last
  // real word.
  EXPECT_EQ(g.wordStart, 0);
  EXPECT_FALSE(matchesPreviousWord(g, slot("X")));
}

// A blank separates alternative patterns, so "X Y=" accepts YES through its second part. The
// wildcard may stand for nothing, as in A=C=E on ACE, and it must look past a first hit: in CBC
// the final C counts, not the leading one. A question mark stands for one character, but right
// after a wildcard it matches only a real question mark, as the "=?" cases show.
TEST(WordPatterns, WildcardQuestionMarkAndAnchor) {
  const struct {
    const char* patterns;
    const char* word;
    bool matches;
  } cases[] = {
      {"=", "ANY", true},       {"=", "", true},          {"A=", "ABC", true},
      {"=C", "ABC", true},      {"=C", "CBC", true},      {"=C", "ABCD", false},
      {"A=C=E", "ABCDE", true}, {"A=C=E", "ACE", true},   {"A?C", "ABC", true},
      {"A?C", "AC", false},     {"X Y=", "YES", true},    {"", "A", false},
      {"ABC", "ABCD", false},   {"ABCD", "ABC", false},   {"=?", "A?", true},
      {"=?", "AB", false},      {"A==", "A=", true},      {"a=c", "aXc", true},
  };
  for (const auto& c : cases) {
    // The matcher upper-cases both arguments in place, so it needs writable copies of the
    // literals.
    std::string patterns = c.patterns;
    std::string word = c.word;
    EXPECT_EQ(matchWordPatterns('=', patterns, word), c.matches) << c.patterns << " / " << c.word;
  }
  std::string patterns = "y=";
  std::string word = "yes";
  EXPECT_TRUE(matchWordPatterns('=', patterns, word));
  EXPECT_EQ(patterns, "Y=");
  EXPECT_EQ(word, "YES");
  std::string star = "B*";
  std::string box = "box";
  EXPECT_TRUE(matchWordPatterns('*', star, box));
}

TEST(NextToken, PlainQuotedAndNone) {
  std::array<char, 16> token{};
  int next = 0;
  // The doubled quote becomes one, and next is the zero-based index after the closing quote: the
  // token takes up 0 to 6.
  EXPECT_EQ(nextToken("'it''s' rest", 0, next, token), kQuotedToken);
  EXPECT_STREQ(token.data(), "it's");
  EXPECT_EQ(next, 7);
  EXPECT_EQ(nextToken("  ABC", 0, next, token), kPlainToken);
  EXPECT_STREQ(token.data(), "ABC");
  EXPECT_EQ(next, 5);
  EXPECT_EQ(nextToken("   ", 0, next, token), kNoToken);
  EXPECT_EQ(nextToken("\"open", 0, next, token), kQuotedToken);  // no closing quote: the rest
  EXPECT_STREQ(token.data(), "open");
  std::array<char, 4> small{};
  EXPECT_EQ(nextToken("LONGWORD", 0, next, small), kPlainToken);
  EXPECT_STREQ(small.data(), "LON");  // cut to the buffer
  // next passes the whole source word although only three letters fit; otherwise the tail WORD
  // would come back as a token of its own.
  EXPECT_EQ(next, 8);
}

TEST(SqueezeBlanks, OneBlankBetweenWords) {
  std::string text = "  A   B ";
  // The range is one-based and inclusive, and last is updated to the new end. A result of 0 means
  // nothing but blanks was there.
  int last = 8;
  squeezeBlanks(text, 1, last);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(text.substr(0, 3), "A B");
  std::string blanks = "   ";
  last = 3;
  squeezeBlanks(blanks, 1, last);
  EXPECT_EQ(last, 0);
}

TEST(BoundedCopies, CutOrRefuseWithinTheDestination) {
  std::array<char, 4> dest{'x', 'x', 'x', 'x'};
  copyAlfaBounded("AB", dest);
  EXPECT_STREQ(dest.data(), "AB");
  copyAlfaBounded("ABCDEF", dest);
  EXPECT_STREQ(dest.data(), "ABC");
  // A null source leaves the destination as it was rather than emptying it.
  copyAlfaBounded(nullptr, dest);
  EXPECT_STREQ(dest.data(), "ABC");

  std::array<char, 8> padded{};
  ASSERT_TRUE(padCopy(padded, "AB", '.', 5));
  EXPECT_STREQ(padded.data(), "AB...");
  ASSERT_TRUE(padCopy(padded, "ABCDEF", '.', 3));  // a longer source is kept whole
  EXPECT_STREQ(padded.data(), "ABCDEF");
  // Refusal happens before writing, so the earlier text survives. copyUpToChar below acts
  // differently: it fills the buffer with what fits and returns false.
  EXPECT_FALSE(padCopy(padded, "AB", '.', 8));  // eight and a terminator do not fit
  EXPECT_STREQ(padded.data(), "ABCDEF");

  std::array<char, 8> upTo{};
  EXPECT_TRUE(copyUpToChar(upTo, "NAME.EXT", '.'));
  EXPECT_STREQ(upTo.data(), "NAME");
  EXPECT_FALSE(copyUpToChar(upTo, "LONGERNAME", '.'));
  EXPECT_STREQ(upTo.data(), "LONGERN");
}

TEST(CStrings, CuttingAndPadding) {
  char field[8] = "AB";
  blankPadField(field, 6);
  EXPECT_EQ(std::string(field, 6), "AB    ");
  char word[16] = "ABC DEF";
  cutAtFirstBlank(word, 10);
  EXPECT_STREQ(word, "ABC");
  // Without a blank the limit decides: four characters stay. A leading blank, as in the next case,
  // leaves an empty text.
  char longWord[16] = "ABCDEFG";
  cutAtFirstBlank(longWord, 4);
  EXPECT_STREQ(longWord, "ABCD");
  char lead[16] = " ABC";
  cutAtFirstBlank(lead, 10);
  EXPECT_STREQ(lead, "");

  char keep[16] = "ABCDEF";
  keepFirstChars(3, keep);
  EXPECT_STREQ(keep, "ABC");
  keepFirstChars(0, keep);
  EXPECT_STREQ(keep, "");
  char strip[16] = "ABCDEF";
  stripLeadingChars(2, strip);
  EXPECT_STREQ(strip, "CDEF");
  stripLeadingChars(4, strip);
  EXPECT_STREQ(strip, "");
  std::string big(1500, 'x');
  // The terminator is made part of the string so that it lies within the range handed over. The
  // request for 1400 is capped at 1199 characters.
  big.push_back('\0');
  keepFirstChars(1400, big);
  EXPECT_EQ(std::strlen(big.c_str()), 1199u);

  // The last two spaces take two and three bytes, so trimming has to remove whole characters;
  // dropping single bytes could leave half of one.
  char spaces[32] = "AB \t\xC2\xA0\xE3\x80\x80";  // blank, tab, no-break space, ideographic space
  trimTrailingSpaces(spaces);
  EXPECT_STREQ(spaces, "AB");
}

// findSubstring counts from 0 and returns -1 for a miss, while findTextFrom counts from 1 and
// returns 0. A start of 0 and an empty search text also give 0 there.
TEST(CStrings, Searching) {
  EXPECT_EQ(findSubstring("CD", "ABCD"), 2);
  EXPECT_EQ(findSubstring("ABCDE", "ABCD"), -1);
  EXPECT_EQ(findTextFrom("ABCDCD", "CD", 4), 5);
  EXPECT_EQ(findTextFrom("ABCDCD", "CD", 6), 0);
  EXPECT_EQ(findTextFrom("ABCDCD", "", 1), 0);
  EXPECT_EQ(findTextFrom("ABCDCD", "CD", 0), 0);
  // The empty text passes, so a caller that needs a number must test for it separately. Four
  // digits are the limit.
  EXPECT_TRUE(isShortDigitString(""));
  EXPECT_TRUE(isShortDigitString("1234"));
  EXPECT_FALSE(isShortDigitString("12345"));
  EXPECT_FALSE(isShortDigitString("12a"));
  EXPECT_TRUE(sameTextIgnoreCase("Box", "BOX"));
  EXPECT_FALSE(sameTextIgnoreCase("Box", "Boxes"));
}

TEST(CStrings, QuotingDoublesTheQuoteAndRefusesWhatDoesNotFit) {
  char text[16] = "AB'C";
  ASSERT_TRUE(quoteString(text, '\''));
  EXPECT_STREQ(text, "'AB''C'");
  char tight[7] = "AB'C";  // the result needs 7 characters and a terminator
  EXPECT_FALSE(quoteString(tight, '\''));
  EXPECT_STREQ(tight, "AB'C");
  std::string s = "say \"hi\"";
  ASSERT_TRUE(quoteStdString(s, '"'));
  EXPECT_EQ(s, "\"say \"\"hi\"\"\"");
  // The two outer quotes count toward the limit: kMaxQuotedText - 1 letters end one over it,
  // kMaxQuotedText - 2 meet it exactly.
  std::string huge(kMaxQuotedText - 1, 'x');
  EXPECT_FALSE(quoteStdString(huge, '"'));
  std::string fits(kMaxQuotedText - 2, 'x');
  EXPECT_TRUE(quoteStdString(fits, '"'));
}

TEST(CStrings, SmallNumberFieldIsSevenCharacters) {
  // The field has no terminator, so it is read back by length. Short numbers are filled with
  // blanks and long ones keep their first seven digits.
  std::array<char, 7> out{};
  formatSmallNumberField(0, out);
  EXPECT_EQ(std::string(out.data(), 7), "0      ");
  formatSmallNumberField(9999, out);
  EXPECT_EQ(std::string(out.data(), 7), "9999   ");
  formatSmallNumberField(123456789, out);
  EXPECT_EQ(std::string(out.data(), 7), "1234567");
  char up[8] = "abc";
  EXPECT_STREQ(upcaseTextInPlace(up), "ABC");
}

}  // namespace text_utils_test
}  // namespace
