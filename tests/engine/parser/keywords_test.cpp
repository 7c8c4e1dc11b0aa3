/*
 * Pins the parser's keyword tables and the lookups that search them. An entry's position in its
 * table serves as its code, so the first tests fix the sizes, the padding and the places of chosen
 * entries. The later ones run the abbreviation rule over commands, options, functions, display
 * subjects and text attributes, then the exact match for reserved words. The last test reads
 * option words straight from a command line held in a local record. An inserted or moved entry
 * shifts the codes behind it and shows up here first.
 */
#include "engine/parser/keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "engine/session/engine_globals.h"

namespace {
namespace keywords_test {

using namespace engine;

// Takes the full ten characters, padding included, so comparisons also catch a wrong number of
// blanks.
std::string text(const KeywordSlot& slot) {
  return std::string(slot.text, 10);
}

TEST(KeywordTables, CountsAndClosingEntries) {
  EXPECT_EQ(commandKeywords().size(), 393u);
  EXPECT_EQ(optionKeywords().size(), 296u);
  EXPECT_EQ(functionKeywords().size(), 316u);
  EXPECT_EQ(displaySubjects().size(), 61u);
  EXPECT_EQ(textAttributes().size(), 19u);
  EXPECT_EQ(reservedWords().size(), 119u);
  // The closing entries sit at the indexes that stand for special results: 392 is what a command
  // lookup returns when nothing matches, and 295 is the same for option text.
  EXPECT_EQ(text(commandKeywords()[391]), "~~~IL~~~~~");
  EXPECT_EQ(text(commandKeywords()[392]), "~~null~~~~");
  EXPECT_EQ(text(optionKeywords()[295]), "~~~~~~~~~~");
}

TEST(KeywordTables, EveryEntryIsTenBlankPaddedCharacters) {
  for (auto table : {commandKeywords(), optionKeywords(), functionKeywords(), displaySubjects()}) {
    for (const KeywordSlot& slot : table) {
      // The terminator lies outside the ten characters, so a keyword that fills its slot can still
      // be read as a C string.
      ASSERT_EQ(slot.text[10], '\0');
      const std::string t = text(slot);
      const size_t end = t.find_last_not_of(' ');
      ASSERT_NE(end, std::string::npos);
      // The first blank must come right after the last letter, which rules out a blank inside a
      // keyword. With a letter in the tenth place, index 9, there must be no blank at all, hence
      // npos.
      EXPECT_EQ(t.find(' '), t.find_last_not_of(' ') == 9 ? std::string::npos : end + 1) << t;
    }
  }
}

TEST(KeywordTables, EntriesStandAtTheirNumbers) {
  struct Case {
    std::span<const KeywordSlot> table;
    int number;
    const char* text;
  };
  // Case matters in these literals: the capitals are the part a user has to type. "ZOOm" at 390
  // accepts ZOO and ZOOM but not ZO.
  const Case cases[] = {
      {commandKeywords(), 0, "ACTion    "},    {commandKeywords(), 36, "CHANGETEXt"},
      {commandKeywords(), 133, "ZUVAzedi  "},  {commandKeywords(), 149, "IZUVAzedi "},
      {commandKeywords(), 186, "QNS       "},  {commandKeywords(), 189, "QNVARSET  "},
      {commandKeywords(), 322, "SCANCFF2  "},  {commandKeywords(), 375, "UNGROUPALl"},
      {commandKeywords(), 390, "ZOOm      "},  {optionKeywords(), 0, "ABOut     "},
      {optionKeywords(), 97, "OVRASVG   "},    {optionKeywords(), 136, "INClude   "},
      {optionKeywords(), 161, "QNFLAT    "},   {optionKeywords(), 266, "TO        "},
      {optionKeywords(), 294, "WSIDE     "},   {functionKeywords(), 0, "ABSolute  "},
      {functionKeywords(), 1, "ALIGNOSCAL"},   {functionKeywords(), 177, "MB2UTF8   "},
      {functionKeywords(), 315, "YORD      "}, {displaySubjects(), 0, "Section   "},
      {displaySubjects(), 6, "SYStem    "},    {displaySubjects(), 60, "UTCTIME   "},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.table[c.number]), c.text) << c.number;
}

TEST(KeywordTables, TextAttributeCodes) {
  const struct {
    const char* keyword;
    int code;
  } expected[] = {{"DCA", 148},    {"BEEp", 7},      {"NORmal", 128}, {"UNDerline", 144}, {"REVerse", 129},
                  {"DIM", 136},    {"BLInk", 143},   {"YELlow", 158}, {"RED", 137},       {"CYAn", 141},
                  {"GREen", 139},  {"MAGenta", 142}, {"YELREV", 157}, {"MAGREV", 133},    {"YELUND", 134},
                  {"MAGUND", 135}, {"CEL", 145},     {"CLA", 146},    {"CLG", 147}};
  // Stops the test on a size mismatch, since the loop below indexes both arrays with the same
  // counter.
  ASSERT_EQ(std::size(expected), textAttributes().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const std::string t = text(textAttributes()[i].keyword);
    EXPECT_EQ(t.substr(0, t.find(' ')), expected[i].keyword);
    EXPECT_EQ(textAttributes()[i].code, expected[i].code);
  }
}

TEST(KeywordTables, ReservedWordsFirstAndLast) {
  EXPECT_STREQ(reservedWords().front(), "ARC");
  EXPECT_STREQ(reservedWords()[71], "ORIENT");
  EXPECT_STREQ(reservedWords().back(), "WSCALE");
}

// A word must cover the capitals of an entry and may go on only with its remaining letters, so
// MERGE finds 208, MERGEARC finds 204, and MERGEA between them finds nothing. Ten letters are too
// many: CHANGETEX gives 36, CHANGETEXT gives 392. Lower case is not folded here, as "act" shows,
// and the closing entries cannot be reached by typing their text.
TEST(AbbreviationRule, CommandVerbs) {
  const struct {
    const char* word;
    int code;
  } cases[] = {
      {"ZOO", 390},       {"ZOOM", 390},  {"ZO", 392},      {"SET", 335},      {"SETC", 336},
      {"DS", 92},         {"DSE", 392},   {"DSET", 93},     {"END", 392},      {"ENDI", 106},
      {"DOU", 392},       {"DOUBLE", 89}, {"DOUBLELN", 89}, {"CHANGETEX", 36}, {"CHANGETEXT", 392},
      {"UNGROUPAL", 375}, {"MERGE", 208}, {"MERGEA", 392},  {"MERGEARC", 204}, {"SCANCFF", 322},
      {"BRI", 30},        {"MAC", 193},   {"MACR", 193},    {"ZUV", 392},      {"ZUVA", 133},
      {"ZUVAZEDI", 133},  {"IZUVA", 149}, {"QNS", 186},     {"QNVARE", 392},   {"QNVAREXE", 187},
      {"A", 392},         {"ACT", 0},     {"AC", 392},      {"~~~IL", 392},    {"~~NULL", 392},
      {"act", 392},
  };
  for (const auto& c : cases) EXPECT_EQ(lookupCommandVerb(c.word), c.code) << c.word;
}

// Unlike the command verb lookup, this one folds case: "centerx" gives 30. TO gives 265 although
// entry 266 also reads TO, because the lower entry of a pair wins. Ten letters, an empty text and
// bytes outside ASCII give 295.
TEST(AbbreviationRule, OptionText) {
  const struct {
    const char* text;
    int option;
  } cases[] = {
      {"centerx", 30},    {"CENTER", 28},  {"HORIZONTAL", 295}, {"HORIZONTA", 131}, {"BRI", 14},
      {"OFF", 178},       {"OFFS", 179},   {"ORI", 185},        {"ORIG", 187},      {"CENTR", 29},
      {"CLASSE", 38},     {"CONTROL", 47}, {"CFF", 32},         {"DDES", 63},       {"VDS", 286},
      {"CONVQN", 49},     {"TO", 265},     {"OVRA", 295},       {"OVRASVG", 97},    {"QNF", 295},
      {"QNFLAT", 161},    {"X", 295},      {"", 295},           {"WSIDE", 294},     {"WSIDEX", 295},
      {"\xC3\x84X", 295}, {"AB\x80", 295},
  };
  for (const auto& c : cases) EXPECT_EQ(lookupOptionText(c.text), c.option) << c.text;
  EXPECT_EQ(lookupOptionText(nullptr), kNoOption);
  // Takes a word padded to ten characters. Nine letters and a blank can match; HORIZONTAL fills
  // the field and is refused, like the ten-letter text above.
  EXPECT_EQ(lookupOptionWord("CENTERX   "), 30);
  EXPECT_EQ(lookupOptionWord("HORIZONTAL"), kNoOption);
}

// The higher entry of a same-word pair is reached only through a command's
// option groups, never by the rule: no spelling of any option finds it.
TEST(AbbreviationRule, HigherOfAPairIsNeverTheResult) {
  const int neverFound[] = {15,  52,  136, 139, 150, 186, 201, 210, 229,
                            232, 236, 247, 250, 259, 266, 278, 284, 290};
  for (const KeywordSlot& slot : optionKeywords().first(kOptionCount)) {
    std::string full = text(slot);
    full.erase(full.find_last_not_of(' ') + 1);
    // The cast matters because std::toupper is undefined for negative values other than EOF.
    for (auto& ch : full) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Tries each leading part from two to nine letters; a tenth letter would be refused by the
    // lookup anyway.
    for (size_t n = 2; n <= full.size() && n <= 9; ++n) {
      const int found = lookupOptionText(full.substr(0, n).c_str());
      for (int never : neverFound) EXPECT_NE(found, never) << full.substr(0, n);
    }
  }
}

// The result conventions differ by table. Functions and text attributes count from 0, and a miss
// gives kNoFunction or kTextAttributeCount. Display subjects count from 1 with 0 for a miss, so
// UTCTIME, at table index 60, comes back as 61.
TEST(AbbreviationRule, FunctionsSubjectsAndAttributes) {
  EXPECT_EQ(findKeyword(functionKeywords(), "ABS", kNoFunction), 0);
  EXPECT_EQ(findKeyword(functionKeywords(), "YORD", kNoFunction), 315);
  EXPECT_EQ(findKeyword(functionKeywords(), "INTER", kNoFunction), 135);
  // Gives the first function entry for a letter in either case; letters without entries, such as K
  // and Z, and characters that are no letters give kNoFunction.
  EXPECT_EQ(functionLetterStart('a'), 0);
  EXPECT_EQ(functionLetterStart('Y'), 315);
  EXPECT_EQ(functionLetterStart('J'), 152);
  EXPECT_EQ(functionLetterStart('K'), kNoFunction);
  EXPECT_EQ(functionLetterStart('Z'), kNoFunction);
  EXPECT_EQ(functionLetterStart('#'), kNoFunction);
  EXPECT_EQ(lookupDisplaySubject("DATE"), 5);
  EXPECT_EQ(lookupDisplaySubject("SE"), 1);  // Section comes before SEArch
  EXPECT_EQ(lookupDisplaySubject("SEA"), 11);
  EXPECT_EQ(lookupDisplaySubject("UTCTIME"), 61);
  EXPECT_EQ(lookupDisplaySubject("NOPE"), 0);
  EXPECT_EQ(lookupTextAttribute("DCA"), 0);
  EXPECT_EQ(lookupTextAttribute("MAG"), 11);
  EXPECT_EQ(lookupTextAttribute("MAGREV"), 13);
  EXPECT_EQ(lookupTextAttribute("YE"), kTextAttributeCount);
}

// No abbreviation applies: VARIAB is an entry, so the longer VARIABL fails, just as BOTTOMS does
// not count as BOT. Empty and null texts are answered with 0.
TEST(ReservedWords, ExactCaseSensitiveMatch) {
  EXPECT_EQ(isReservedWord("BOT"), 1);
  EXPECT_EQ(isReservedWord("bot"), 0);
  EXPECT_EQ(isReservedWord("BOTTOMS"), 0);
  EXPECT_EQ(isReservedWord("VARIAB"), 1);
  EXPECT_EQ(isReservedWord("VARIABL"), 0);
  EXPECT_EQ(isReservedWord("WSCALE"), 1);
  EXPECT_EQ(isReservedWord("WSCALEWSCALE"), 0);
  EXPECT_EQ(isReservedWord(""), 0);
  EXPECT_EQ(isReservedWord(nullptr), 0);
}

TEST(OptionAt, WordsOfTheCommandLine) {
  EngineGlobals g;
  const char line[] = "LINE FROM 1,2 centerx HORIZONTAL \xC3\x84T";
  // The command line is one-based, so the text goes in at index 1 and FROM stands at 6 to 9. The
  // literal's terminator is not copied.
  std::memcpy(&g.commandLine[1], line, sizeof line - 1);
  g.lineLength = sizeof line - 1;
  int option = -1;
  lookupOptionAt(g, 6, 9, option);
  EXPECT_EQ(option, 119);
  lookupOptionAt(g, 15, 21, option);
  EXPECT_EQ(option, 30);
  // A refusal overwrites the argument too: the 30 left by centerx must not survive.
  lookupOptionAt(g, 23, 32, option);  // ten characters
  EXPECT_EQ(option, kNoOption);
  lookupOptionAt(g, 34, 36, option);  // not one-byte ASCII
  EXPECT_EQ(option, kNoOption);
  lookupOptionAt(g, 0, 4, option);
  EXPECT_EQ(option, kNoOption);
  // Ranges that start at 0 or run past the 4096-character buffer are refused before the word is
  // looked at.
  lookupOptionAt(g, 4095, 4097, option);
  EXPECT_EQ(option, kNoOption);
  EXPECT_TRUE(isOptionWordAt(g, 6, 9));
  EXPECT_TRUE(isOptionWordAt(g, 1, 4));     // LINE finds LINes
  EXPECT_FALSE(isOptionWordAt(g, 11, 13));  // 1,2
}

}  // namespace keywords_test
}  // namespace
