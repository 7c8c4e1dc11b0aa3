/*
 * Checks two ways of turning parsed values back into command text: describing a failed parameter
 * and quoting arbitrary text. For the first, describe pushes values into a fresh EngineGlobals,
 * records them for an option and reads back commandLine, while option and command look up the
 * codes it needs by keyword. For the second, quoted forms are compared with literals, then random
 * texts are quoted, decoded by unquote and passed through the statement splitter. The pushes must
 * come before recordOptionParameter, because the record takes in what was pushed since the
 * previous one.
 */
#include "engine/command_params/param_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/parser/keywords.h"
#include "engine/parser/statement.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "platform/strings.h"

namespace {
namespace param_report_test {

using namespace engine;

// The keyword must be spelled as in the table, capitals included, since the comparison is exact.
// The result is the table index, which serves as the option number.
int option(const char* keyword) {
  for (size_t i = 0; i < optionKeywords().size(); ++i) {
    // A table entry is a field of ten characters padded with blanks, so the view gets its length
    // explicitly and needs no terminating zero. A keyword of ten letters has no blank, and then
    // find returns npos and the whole field is kept.
    std::string_view e(optionKeywords()[i].text, 10);
    e = e.substr(0, e.find(' '));
    if (e == keyword) return static_cast<int>(i);
  }
  ADD_FAILURE() << keyword;
  return kNoOption;
}

// Works like option, but is bounded by kCommandVerbCount, and the index found becomes the
// CommandCode.
CommandCode command(const char* keyword) {
  for (size_t i = 0; i < kCommandVerbCount; ++i) {
    std::string_view e(commandKeywords()[i].text, 10);
    e = e.substr(0, e.find(' '));
    if (e == keyword) return static_cast<CommandCode>(i);
  }
  ADD_FAILURE() << keyword;
  return kNoCommand;
}

// One parameter of a command: its numbers and texts, recorded for an option.
struct Param {
  int option;
  std::vector<float> numbers;
  std::vector<std::string> texts;
};

// The text describeFailedParam leaves for the last parameter of a command.
std::string describe(CommandCode code, const std::vector<Param>& params, float factor = 1.0f) {
  auto g = std::make_unique<EngineGlobals>();
  clearCommandState(*g);
  g->commandCode = code;
  for (const Param& p : params) {
    for (const std::string& t : p.texts) EXPECT_TRUE(pushText(*g, t));
    for (float n : p.numbers) EXPECT_TRUE(pushNumber(*g, n));
    // Recording inside the loop closes this parameter's share of the stacks; a single record after
    // the loop would give the values of all parameters to one option.
    recordOptionParameter(*g, p.option);
  }
  describeFailedParam(*g, params.back().option, factor);
  // The text starts at index 1 of commandLine, so lineLength characters are taken from there.
  return std::string(&g->commandLine[1], static_cast<size_t>(g->lineLength));
}

// A keyword is cut to its capitals when several small letters follow, as BOTtom gives BOT, but a
// single small letter is kept, as AXIs gives AXIS.
TEST(ParamReport, KeywordAbbreviations) {
  EXPECT_EQ(optionAbbreviation(optionKeywords()[option("AXIs")]), "AXIS");
  EXPECT_EQ(optionAbbreviation(optionKeywords()[option("BOTtom")]), "BOT");
  EXPECT_EQ(optionAbbreviation(optionKeywords()[option("FORMAT2")]), "FORMAT2");
  EXPECT_EQ(keywordLetters(KeywordSlot{"PLOtfit   "}), "PLOTFIT");
}

TEST(ParamReport, ValueForms) {
  const CommandCode zoom = command("ZOOm");
  // The same numbers read differently by option. In LENgths they are pairs: 0,5 gives ..5 because
  // 0 is an open start, 3,1e10 gives 3.. because 1e10 is an open end, and 2,2 gives a single 2.
  // For NEGate the number is a sum of 1 for X and 2 for Y, so 3 gives X Y. In BLEnd the first
  // number stands alone and the rest pair up with the texts.
  const struct {
    CommandCode code;
    std::vector<Param> params;
    // A leading argument has no keyword, so its expected text starts with the separating blank, or
    // is empty where the command shows nothing.
    const char* text;
  } cases[] = {
      {zoom, {{option("LENgth"), {12.5f, 3}, {}}}, "LEN 12.5 3"},
      {zoom, {{option("CENter"), {1, 2, 3, 4}, {}}}, "CEN (1,2) (3,4)"},
      {zoom, {{option("LENgths"), {0, 5, 3, 1e10f, 2, 2}, {}}}, "LEN ..5 3.. 2"},
      {zoom, {{option("ITEMREF"), {3.5f}, {":S:A"}}}, "ITEMREF (:S:A,3.5)"},
      {zoom, {{option("SECtion"), {}, {"A", "B"}}}, "SEC A B"},
      {zoom, {{option("COMMENT"), {}, {"say \"hi\""}}}, "COMMENT 'say \"hi\"'"},
      {zoom, {{option("RELAX"), {7}, {}}}, "RELAX"},
      {zoom, {{option("NEGate"), {2}, {}}}, "NEG Y"},
      {zoom, {{option("NEGate"), {3}, {}}}, "NEG X Y"},
      {zoom, {{option("FORmat"), {static_cast<float>(packNumberFormat('F', 6, 3))}, {}}}, "FOR 6/"},
      {zoom, {{option("FORMAT2"), {static_cast<float>(packNumberFormat('Q', 2, 3))}, {}}}, "FORMAT2 2//"},
      // Forms chosen by the command.
      {command("DRAG"), {{option("AXIs"), {4}, {}}}, "AXIS 4"},
      {zoom, {{option("AXIs"), {4}, {}}}, "AXIS"},
      {command("CLOse"), {{option("FILe"), {3}, {}}}, "FILE 3"},
      {zoom, {{option("FILe"), {}, {"A.TXT"}}}, "FILE A.TXT"},
      {command("CHOP"), {{option("EXTend"), {2}, {}}}, "EXT 2"},
      {zoom, {{option("EXTend"), {1, 2}, {}}}, "EXT (1,2)"},
      {command("FIXGaps"), {{option("SELection"), {1}, {}}}, "SEL"},
      {zoom, {{option("SELection"), {1}, {}}}, "SEL 1"},
      {command("MOVEEXT"), {{option("ENDPT"), {2}, {"S"}}}, "ENDPT (S,2)"},
      // Leading arguments.
      {zoom, {{kLeadingArgument, {1, 2}, {}}}, " (1,2)"},
      {command("DELete"), {{kLeadingArgument, {1, 3}, {"S"}}}, " (S,1)..(S,3)"},
      {command("DELete"), {{kLeadingArgument, {0, 1e10f}, {"S"}}}, " .."},
      {command("UNIts"), {{kLeadingArgument, {1}, {}}}, " I"},
      {command("UNIts"), {{kLeadingArgument, {0}, {}}}, " M"},
      {command("OPTion"), {{kLeadingArgument, {10}, {}}}, " PLOTFIT ON"},
      {command("OPTion"), {{kLeadingArgument, {33}, {}}}, " DEBUG OFF"},
      {command("SEArch"), {{kLeadingArgument, {0, 1, 2}, {"A", "A", "B"}}}, " A,TI B,W"},
      {command("BLEnd"), {{kLeadingArgument, {2, 1.5f, 2.5f}, {"S", "T"}}}, " 2 (S,1.5) (T,2.5)"},
      {command("CONstruct"), {{kLeadingArgument, {30, 1}, {}}}, " X 30"},
      {command("BYE"), {{kLeadingArgument, {1}, {}}}, ""},
  };
  for (const auto& t : cases) EXPECT_EQ(describe(t.code, t.params), t.text) << t.text;
}

// The switch lies at a factor of 10, which itself belongs to the second form: 9.9 gives letter D
// with 2, 10.0 gives F with 3.
TEST(ParamReport, NumberFormatFollowsUnitFactor) {
  const Param length{option("LENgth"), {1.5f}, {}};
  EXPECT_EQ(describe(command("ZOOm"), {length}, 9.9f), "LEN " + formattedNumber(1.5, 'D', 0, 2));
  EXPECT_EQ(describe(command("ZOOm"), {length}, 10.0f), "LEN " + formattedNumber(1.5, 'F', 0, 3));
}

TEST(ParamReport, LongTextsAreCutAtTheBuffer) {
  auto g = std::make_unique<EngineGlobals>();
  clearCommandState(*g);
  g->commandCode = command("ZOOm");
  const int sec = option("SECtion");
  ASSERT_TRUE(pushText(*g, std::string(4000, 'a')));
  // Both texts fit the text storage, but the line needs 4 characters for the keyword and blank,
  // 4000, a blank and 90, which makes 4095. One b is lost and the line ends at 4094.
  ASSERT_TRUE(pushText(*g, std::string(90, 'b')));
  recordOptionParameter(*g, sec);
  describeFailedParam(*g, sec, 1.0f);
  EXPECT_EQ(g->statusCode.str(), "UITBUF");
  EXPECT_EQ(g->lineLength, 4094);
  EXPECT_EQ(g->commandLine[4094], 'b');

  // A quoted text that could overflow is left out whole.
  clearCommandState(*g);
  // Emptied so that the UITBUF expected below can only come from the second description.
  g->statusCode.clear();
  const int comment = option("COMMENT");
  // Each line feed is quoted as four characters, and with the blanks between them the form would
  // take 14999.
  ASSERT_TRUE(pushText(*g, std::string(3000, '\n')));
  recordOptionParameter(*g, comment);
  describeFailedParam(*g, comment, 1.0f);
  EXPECT_EQ(g->statusCode.str(), "UITBUF");
  EXPECT_EQ(std::string(&g->commandLine[1], static_cast<size_t>(g->lineLength)), "COMMENT ");
}

TEST(CommandQuoting, Forms) {
  // Double quotes are the normal form. Single quotes are used when the text holds double quotes
  // but no single ones, and with both kinds the double ones are doubled. In #DCA5.3$ the numbers
  // are the two following bytes less 8: 13 gives 5 and 11 gives 3.
  const struct {
    // A std::string rather than a C string, so that the case with a zero byte keeps its length.
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"abc", "\"abc\""},
      {"  ", "\"  \""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's", "\"it's\""},
      {"it's \"x\"", "\"it's \"\"x\"\"\""},
      {"a;b!c[d]", "\"a;b!c[d]\""},
      {"a\nb", "\"a\" #10$ \"b\""},
      {"\tx", "#9$ \"x\""},
      {"\n\n", "#10$ #10$"},
      {std::string("\0", 1), "#0$"},
      {"x\x07", "\"x\" #BEE$"},
      {"\x7f", "#127$"},
      {"\x94\x0d\x0b", "#DCA5.3$"},
      {"\x94", "#148$"},                   // no row and column follow
      {"\x94\x05\x0b", "#148$ #5$ #11$"},  // a row the reader would not give back
      {"\x81z", "#REV$ \"z\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // whole UTF-8 characters stay in the quotes
      {"caf\xe9", "\"caf\" #233$"},        // a lone byte does not
  };
  for (const auto& t : cases) EXPECT_EQ(quoteCommandText(t.text), t.quoted) << t.quoted;
}

TEST(CommandQuoting, BoundedOutput) {
  char out[8];
  // Output is appended at length: two bytes are already taken, and the five of the quoted abc
  // bring it to 7.
  int16_t length = 2;
  EXPECT_TRUE(quoteTextForCommand("abc", out, length));
  EXPECT_EQ(length, 7);
  EXPECT_EQ(std::string(out + 2, 5), "\"abc\"");
  // One byte is left and three are needed, so the call fails and length stays as it was.
  EXPECT_FALSE(quoteTextForCommand("a", out, length));
  EXPECT_EQ(length, 7);
}

// Reads a quoted form back the way the command language reads its pieces.
bool unquote(const std::string& q, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < q.size()) {
    // Pieces are separated by exactly one blank. After a trailing blank, q[i] is the string's
    // terminating zero, which matches no piece and ends in the final return false.
    if (i > 0 && q[i++] != ' ') return false;
    if (q[i] == '"' || q[i] == '\'') {
      const char quote = q[i++];
      for (;; ++i) {
        if (i >= q.size()) return false;
        if (q[i] != quote) {
          out += q[i];
        } else if (quote == '"' && i + 1 < q.size() && q[i + 1] == '"') {
          // Steps onto the second quote of a doubled pair and keeps it; the loop then moves past
          // it. Within single quotes there is no doubling, so the first single quote ends the
          // piece.
          out += q[++i];
        } else {
          ++i;
          break;
        }
      }
    } else if (q[i] == '#') {
      const size_t end = q.find('$', i);
      if (end == std::string::npos) return false;
      const std::string name = q.substr(i + 1, end - i - 1);
      i = end + 1;
      if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
        out += static_cast<char>(std::stoi(name));
      } else if (name.rfind("DCA", 0) == 0 && name.size() > 3) {
        const size_t dot = name.find('.');
        out += '\x94';
        // Adds back the 8 that quoting took off, so DCA5.3 becomes the bytes 0x94, 13 and 11.
        out += static_cast<char>(std::stoi(name.substr(3, dot - 3)) + 8);
        out += static_cast<char>(std::stoi(name.substr(dot + 1)) + 8);
      } else {
        // A name that is also a display subject is refused, since it would not clearly mean the
        // attribute.
        if (lookupDisplaySubject(name) != 0) return false;
        const int a = lookupTextAttribute(name);
        if (a == kTextAttributeCount) return false;
        out += static_cast<char>(textAttributes()[static_cast<size_t>(a)].code);
      }
    } else {
      return false;
    }
  }
  return true;
}

TEST(CommandQuoting, AnyTextReadsBackAsOneStatementPiece) {
  // Holds the bytes of two whole UTF-8 characters, so random picks give both complete and broken
  // sequences, as well as quotes, separators and control bytes.
  static const char kBytes[] = "aZ \"';!&[]#$~\t\n\r\x01\x7f\x80\x94\xa0\xc3\xa9\xe2\x82\xac\xff";
  const std::string alphabet(kBytes, sizeof kBytes);  // the terminating zero byte too
  // A fixed seed, with raw values reduced by remainder instead of a distribution, gives the same
  // texts on each run and platform.
  std::mt19937 random(20);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // From 0 to 11 bytes, so the empty text is covered too.
    const int n = static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i) text += alphabet[random() % alphabet.size()];
    const std::string quoted = quoteCommandText(text);
    std::string back;
    ASSERT_TRUE(unquote(quoted, back)) << quoted;
    ASSERT_EQ(back, text) << quoted;
    ASSERT_TRUE(platform::isValidUtf8Chars(quoted.data(), quoted.size())) << quoted;

    // In a line of two statements the first ends exactly after the text.
    auto g = std::make_unique<EngineGlobals>();
    // The text may itself hold a semicolon, and the splitter must pass over it and stop at the one
    // added here.
    std::string line = "TEXt " + quoted + ";ZOOm 2";
    std::vector<char> buffer(line.begin(), line.end());
    int16_t length = static_cast<int16_t>(line.size());
    takeNextStatement(*g, buffer, length, g->statusCode);
    ASSERT_EQ(length, static_cast<int16_t>(line.size())) << quoted;  // no code-page conversion
    ASSERT_EQ(std::string(&g->commandLine[1], static_cast<size_t>(g->lineLength)), "TEXt " + quoted);
  }
}

}  // namespace param_report_test
}  // namespace
