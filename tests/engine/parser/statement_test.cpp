/*
 * Follows a statement from the raw input line to a command code. takeNextStatement cuts the next
 * piece out of the raw line, scanCommandWord finds the word and its argument, and
 * lookupCommandWord turns the word into a code or an error status. readNextStatement joins these
 * steps, first converting ANSI text to UTF-8, and on a nonzero channel it gets its lines from a
 * reader callback. The steps share one ParserState, whose positions count bytes: from 1 in the
 * command line, from 0 in the raw line.
 */
#include "engine/parser/statement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include "engine/base/engine_status.h"

namespace {
namespace statement_test {

using namespace engine;

// Bytes behind the new text keep what an earlier line left there, so lineLength alone marks the
// end. The line must fit the buffer, as nothing is checked here.
void setLine(ParserState& g, const std::string& line) {
  std::memcpy(&g.commandLine[1], line.data(), line.size());
  g.lineLength = static_cast<int16_t>(line.size());
}

// The parser's record with the status it left.
struct Parsed : ParserState, EngineStatus {};

// Scans and looks up one statement into its own status word; the engine's
// stays as it was.
Parsed parse(const std::string& line) {
  engineStatus() = EngineStatus{};
  Parsed g;
  setLine(g, line);
  // The scan must come first: the lookup works on the word limits it stores.
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  EXPECT_TRUE(engineStatus().statusCode.isBlank()) << line;
  return g;
}

// The parse position is where the statement compiler goes on: at the argument, or one past the
// word if there is none. "zoo 5" and "ENDI" both give 5. A statement opening with FROM or TO gets
// 391 and keeps the position of that word, since the word belongs to the arguments. An unknown
// word gives 392 with UICNAM; pardoned words have the first letter of that status blanked.
TEST(CommandWord, LookupTable) {
  const struct {
    const char* line;
    int code;
    const char* status;
    int parsePosition;
  } cases[] = {
      {"zoo 5", 390, "      ", 5},
      {"ZO", 392, "UICNAM", 3},
      {"SET A=1", 335, "      ", 5},
      {"SETC", 336, "      ", 5},
      {"DS", 92, "      ", 3},
      {"DSE", 392, "UICNAM", 4},
      {"DSET X=1", 93, "      ", 6},
      {"END", 392, "UICNAM", 4},
      {"ENDI", 106, "      ", 5},
      {"DOU", 392, "UICNAM", 4},
      {"CHANGETEXT", 392, "UICNAM", 11},
      {"CHANGETEX", 36, "      ", 10},
      {"FROM 0,0 TO 10,10", 391, "      ", 1},
      {"  TO 5,5", 391, "      ", 3},
      {"F 1", 392, "UICNAM", 3},
      {"MACHINE", 392, " ICNAM", 8},       // pardoned: left to the statement compiler
      {"MACHINERY12", 392, " ICNAM", 12},  // pardoned even when too long
      {"machine", 392, " ICNAM", 8},
      {"MacHINE", 392, "UICNAM", 8},  // typed neither "MAC" nor "mac"
      {"MAC", 193, "      ", 4},
      {"MACR", 193, "      ", 5},
      {"A[2]=1", 392, " ICNAM", 7},
      {"ABCDEFGHIJ 1", 392, "UICNAM", 12},
      {"zuva", 133, "      ", 5},  // renamed entries out of alphabetical order
      {"IZUVA", 149, "      ", 6},
      {"QNS", 186, "      ", 4},
      {"\xC3\x84X", 392, "UICNAM", 4},
  };
  for (const auto& c : cases) {
    const Parsed g = parse(c.line);
    EXPECT_EQ(g.commandCode, c.code) << c.line;
    EXPECT_EQ(g.statusCode.str(), c.status) << c.line;
    EXPECT_EQ(g.parsePosition, c.parsePosition) << c.line;
  }
}

TEST(CommandWord, ScanDelimitsWordAndArgument) {
  engineStatus() = EngineStatus{};
  ParserState g;
  setLine(g, "  ZOOM   5,5   ");
  scanCommandWord(g);
  // wordEnd is one past the last letter, so the length is 7 - 3 = 4. The blanks at 7 to 9 are
  // skipped and the argument starts at 10.
  EXPECT_EQ(g.wordStart, 3);
  EXPECT_EQ(g.wordEnd, 7);
  EXPECT_EQ(g.wordLength, 4);
  EXPECT_EQ(g.argumentStart, 10);
  EXPECT_EQ(g.parsePosition, 10);
  EXPECT_EQ(g.lineLength, 12);  // trailing blanks cut

  // setLine leaves the old "5,5" behind at 10 to 12. The scan has to stop at lineLength and reset
  // argumentStart, or the previous argument would be taken for this one.
  setLine(g, "ZOOM   ");
  scanCommandWord(g);
  EXPECT_EQ(g.argumentStart, 0);
  EXPECT_EQ(g.lineLength, 4);
  EXPECT_EQ(g.parsePosition, 5);

  // Lengths are in bytes: 2 + 3 = 5, and the argument follows at 7.
  setLine(g, "\xC3\xA4\xE2\x82\xAC 1");  // two multi-byte characters
  scanCommandWord(g);
  EXPECT_EQ(g.wordLength, 5);
  EXPECT_EQ(g.argumentStart, 7);
}

TEST(CommandWord, AllBlankStatementIsNoCommandWithoutError) {
  Parsed g = parse("     ");
  EXPECT_EQ(g.wordLength, 0);
  EXPECT_EQ(g.commandCode, kNoCommand);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(g.lineLength, 5);  // trailing blanks stay when there is no word
  EXPECT_EQ(g.parsePosition, 6);
}

TEST(CommandWord, MultiByteCharacterCutOffAtTheEndStaysInsideTheStatement) {
  engineStatus() = EngineStatus{};
  ParserState g;
  // Filler letters make an overrun visible: \xE2 announces three bytes, which would carry the word
  // end from 3 to 5 and take in two Qs.
  g.commandLine.fill('Q');
  setLine(g, "A\xE2");
  scanCommandWord(g);
  EXPECT_EQ(g.wordEnd, 3);
  EXPECT_EQ(g.wordLength, 2);

  // The buffer now has no blank from 1 to 4096, so the word fills it and ends one past the last
  // index. The lookup must turn down a word of this size without copying it whole.
  g.commandLine[kCommandLineSize] = '\xF0';  // a lead byte in the buffer's last position
  g.lineLength = kCommandLineSize;
  scanCommandWord(g);
  EXPECT_EQ(g.wordEnd, kCommandLineSize + 1);
  lookupCommandWord(g, engineStatus().statusCode);
  EXPECT_EQ(g.commandCode, kNoCommand);
}

TEST(Statements, SplitAtSeparatorsOutsideQuotes) {
  engineStatus() = EngineStatus{};
  ParserState g;
  // Semicolons split and "!" starts a comment, but not inside quotes, and "!" not inside brackets
  // either. The semicolon in the comment therefore yields no fourth statement.
  const std::string raw = "ZOOM 5;TEXT 'a;b' \"c!d\";A[!]=1! rest; ignored";
  std::memcpy(g.rawLine.data(), raw.data(), raw.size());
  g.rawLength = static_cast<int16_t>(raw.size());
  g.rawPosition = 0;
  const char* expected[] = {"ZOOM 5", "TEXT 'a;b' \"c!d\"", "A[!]=1"};
  for (const char* statement : expected) {
    takeNextStatement(g, g.rawLine, g.rawLength, engineStatus().statusCode);
    EXPECT_EQ(std::string(&g.commandLine[1], g.lineLength), statement);
  }
  EXPECT_EQ(g.rawPosition, 4095);  // the rest is a comment

  g.rawPosition = 0;
  const std::string comment = "! all comment";
  std::memcpy(g.rawLine.data(), comment.data(), comment.size());
  g.rawLength = static_cast<int16_t>(comment.size());
  takeNextStatement(g, g.rawLine, g.rawLength, engineStatus().statusCode);
  // A line that is only a comment gives an empty statement rather than an error.
  EXPECT_EQ(g.lineLength, 0);
  EXPECT_EQ(g.rawPosition, 4095);
}

void setRaw(ParserState& g, const std::string& raw) {
  std::memcpy(g.rawLine.data(), raw.data(), raw.size());
  g.rawLength = static_cast<int16_t>(raw.size());
  g.rawPosition = 0;
}

TEST(Statements, AnsiLinesAreConvertedBeforeSplitting) {
  engineStatus() = EngineStatus{};
  ParserState g;
  setRaw(g, "TEXT '\xE9t\xE9';ZOOM");  // Windows-1252 accents
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(std::string(&g.commandLine[1], g.lineLength), "TEXT '\xC3\xA9t\xC3\xA9'");
  // 15 bytes came in and each accent grew by one. The second read then works on the converted line
  // and must not convert it again.
  EXPECT_EQ(g.rawLength, 17);
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(g.commandCode, 390);

  setRaw(g, "ZOOM '\xC3\xA9'");  // valid UTF-8 stays as it is
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(g.rawLength, 9);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(Statements, ConvertedLineThatOutgrowsTheBufferFails) {
  engineStatus() = EngineStatus{};
  ParserState g;
  // Converted, the line would need 2 + 2 * 3000 = 6002 bytes. The cut falls at 2 + 2 * 2047 =
  // 4096, which happens to end on a whole accent.
  setRaw(g, "X " + std::string(3000, '\xE9'));  // each accent grows to two bytes
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(engineStatus().statusCode, "UITBUF");
  EXPECT_EQ(g.rawLength, 4096);  // whole characters only: "X " and 2047 accents
  EXPECT_EQ(std::string(&g.rawLine[4094], 2), "\xC3\xA9");
  EXPECT_EQ(g.commandCode, kNoCommand);  // no lookup after the failure
}

TEST(Statements, ReadNextFromRawLineLooksTheWordUp) {
  engineStatus() = EngineStatus{};
  ParserState g;
  const std::string raw = "CHA 1; zoom";
  std::memcpy(g.rawLine.data(), raw.data(), raw.size());
  g.rawLength = static_cast<int16_t>(raw.size());
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(g.commandCode, 35);
  readNextStatement(g, 0, engineStatus().statusCode);
  EXPECT_EQ(g.commandCode, 390);
  // The blank after the semicolon stays in the statement, so the word starts at 2.
  EXPECT_EQ(g.wordStart, 2);
}

std::deque<std::string> programLines;

// Stands in for a program file: each call puts one queued line into the command line, and an empty
// queue sets UIFEOF and leaves the line alone.
void fakeProgramReader(ParserState& g, uint8_t, platform::StatusWord& status) {
  if (programLines.empty()) {
    status.set("UIFEOF");
    return;
  }
  setLine(g, programLines.front());
  programLines.pop_front();
}

TEST(Statements, ProgramChannelSkipsEmptyStatementsAndStopsAtEnd) {
  engineStatus() = EngineStatus{};
  ParserState g;
  programLines = {"", "   ", "ZOOM 2"};
  readNextStatement(g, 3, engineStatus().statusCode, fakeProgramReader);
  EXPECT_EQ(g.commandCode, 390);
  EXPECT_TRUE(programLines.empty());

  // A preset code shows whether a lookup took place. The blank line is skipped, the next read
  // fails, and the loop must end there instead of asking again.
  g.commandCode = 35;
  programLines = {"  "};
  readNextStatement(g, 3, engineStatus().statusCode, fakeProgramReader);
  EXPECT_EQ(engineStatus().statusCode, "UIFEOF");
  EXPECT_EQ(g.commandCode, 35);  // no lookup after a failed read

  // The status still holds UIFEOF from the last read and has to be blank before the next case.
  // Without a reader a program channel reports UFROPN.
  engineStatus().statusCode.clear();
  readNextStatement(g, 3, engineStatus().statusCode);
  EXPECT_EQ(engineStatus().statusCode, "UFROPN");
}

}  // namespace statement_test
}  // namespace
