/*
 * Checks three validators: for error code patterns, for section names and for a command's integer
 * argument. Each reports through a status word that stays blank on success; the last two also
 * return whether it did, and the name check records the offending column. The tables pair an input
 * with its expected status. The integer cases need scanCommandWord first, since it locates the
 * argument.
 */
#include "engine/parser/word_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/parser/statement.h"
#include "platform/status_word.h"

namespace {
namespace word_checks_test {

using namespace engine;

void setLine(ParserState& g, const std::string& line) {
  std::memcpy(&g.commandLine[1], line.data(), line.size());
  g.lineLength = static_cast<int16_t>(line.size());
  // Cleared so that a column found after a check must come from that check.
  g.errorColumn = kNoErrorColumn;
}

TEST(ErrorCodePattern, UpperCasesAndRefusesOtherCharacters) {
  const struct {
    const char* in;
    const char* out;
    const char* status;
  } cases[] = {
      {"uil???", "UIL???", "      "},
      {"UIL-01", "UIL-01", "UIEINV"},
      {"a-b c?", "A-B C?", "UIEINV"},  // the loop goes on after a bad character
      {"ZZSTOP", "ZZSTOP", "      "},
  };
  for (const auto& c : cases) {
    platform::StatusWord status;
    // Six characters without a terminator, changed in place; hence the copies and comparisons by
    // length.
    std::array<char, 6> code;
    std::memcpy(code.data(), c.in, 6);
    checkErrorCodePattern(code, status);
    EXPECT_EQ(std::string(code.data(), 6), c.out) << c.in;
    EXPECT_EQ(status, c.status) << c.in;
  }
}

TEST(SectionName, Table) {
  const struct {
    const char* name;
    bool compound;
    const char* status;
    int column;
  } cases[] = {
      {"ABCDEFGHIJ", false, "      ", kNoErrorColumn},  // ten characters
      {"ABCDEFGHIJK", false, "USNLNG", 11},
      {"1ABC", false, "      ", kNoErrorColumn},  // a leading digit
      {"abc", false, "      ", kNoErrorColumn},   // checked upper-cased
      {"^AB", false, "UISCOM", 1},
      {"AB:CD", false, "UISCOM", 3},
      {"A-B", false, "UISNAM", 2},
      {"^^AB:CD", true, "      ", kNoErrorColumn},
      {"^:AB", true, "UISNAM", 2},
      {":AB:CD", true, "      ", kNoErrorColumn},  // a leading ":" is the root
      {"AB::CD", true, "UISNAM", 4},
      {"AB:", true, "UISNAM", 3},
      {"AB:1C", true, "UISNAM", 4},  // a digit right after ":"
      {"AB:ABCDEFGHIJ", true, "      ", kNoErrorColumn},
      {"AB:ABCDEFGHIJK", true, "USNLNG", 14},
      {"ABCDEFGHIJ.VN", true, "USNLNG", 12},  // "V" and "N" count as letters
      {"ABCDEFG.VN", true, "      ", kNoErrorColumn},
      {"AB.vn", true, "      ", kNoErrorColumn},
      {"AB.VN", false, "UISNAM", 3},
      {"AB.X", true, "UISNAM", 3},
  };
  for (const auto& c : cases) {
    ParserState g;
    // The name starts at column 3, so columns in the table are moved by 2: the colon of AB:CD is 3
    // there and 5 in the line.
    const std::string line = std::string("X ") + c.name;
    setLine(g, line);
    platform::StatusWord status;
    const bool ok = checkSectionName(g, c.compound, 3, static_cast<int>(line.size()), status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(ok, status.isBlank()) << c.name;
    EXPECT_EQ(g.errorColumn, c.column == kNoErrorColumn ? kNoErrorColumn : c.column + 2) << c.name;
  }
}

TEST(IntegerArgument, Table) {
  const struct {
    const char* line;
    const char* status;
    int value;
  } cases[] = {
      {"LAB 32767", "      ", 32767}, {"LAB 32768", "UIDVAL", -1}, {"LAB 12 3", "UIDSUR", -1},
      {"LAB", "UIDMIS", -1},         {"LAB 0", "      ", 0},       {"LAB 1x", "UIDINV", -1},
  };
  for (const auto& c : cases) {
    ParserState g;
    setLine(g, c.line);
    scanCommandWord(g);
    // Starting from -1 tells an untouched value from a parsed 0. The upper limit is that of
    // int16_t: 32767 is stored and 32768 refused.
    int16_t value = -1;
    platform::StatusWord status;
    const bool ok = readIntegerArgument(g, value, status);
    EXPECT_EQ(status, c.status) << c.line;
    EXPECT_EQ(ok, status.isBlank()) << c.line;
    EXPECT_EQ(value, c.value) << c.line;  // unchanged on every error
  }
}

}  // namespace word_checks_test
}  // namespace
