/*
 * Drives the buffered output line and checks where its bytes end up. Writers append to outputLine,
 * which is handed on when it fills, when a line ends, on a flush, or at once for some control
 * codes. The destination is the window by default; with redirection on, the class of the output
 * unit decides between the window, standard output and a file. Checks either read the pending
 * buffer directly or look at what the window, the memory file or the trace unit has received, so
 * the line must be ended or flushed before the receiving side is complete. Line input is tested
 * through the echo it writes to the same line.
 */
#include "engine/base/engine_status.h"
#include "engine/session/text_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"
#include "output_fixture.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"

namespace {
namespace text_output_test {

using namespace engine;
using testing_session::OutputFixture;

// Byte 3 closes a line sent to the window; a file unit gets a carriage return and line feed
// instead.
const std::string kEnd(1, '\x03');

// Takes int codes because values such as 148 in a list of char would be a narrowing error where
// char is signed.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// A callback stream that keeps what is written to it.
class MemoryStream : public platform::FileUnitCallbacks {
 public:
  std::string written;
  // Only the write direction matters here, so read reports no data and seek simply agrees to the
  // requested offset.
  std::int32_t read(platform::OsHandle, char*, std::int32_t) override { return 0; }
  std::int32_t write(platform::OsHandle, const char* data, std::int32_t count) override {
    written.append(data, static_cast<size_t>(count));
    return count;
  }
  std::int64_t seek(platform::OsHandle, std::int64_t offset, int) override { return offset; }
};

// The unit is attached to the address of the stream beside it, so a MemoryUnit has to stay where
// it was built. A copy's unit would still write to the first object's stream. Declaring the stream
// first also makes it outlive the unit on destruction.
struct MemoryUnit {
  MemoryStream stream;
  platform::FileUnit unit;
  MemoryUnit() {
    platform::initFileUnit(unit);
    platform::attachCallbackStream(true, unit, &stream);
    platform::StatusWord st;
    platform::openFileUnit(false, true, false, false, unit, st);
    EXPECT_TRUE(st.isBlank());
  }
  // Closes the unit before looking at the stream, so the result is everything that has arrived by
  // the time the unit is closed. Call it once, after the last write.
  std::string close() {
    platform::StatusWord st;
    platform::closeFileUnit(unit, st);
    return stream.written;
  }
};

TEST(OutputLine, HandsOnAt81BytesAndAtTheLineEnd) {
  OutputFixture f;
  writeStdString(f.out, std::string(85, 'x'));
  writeNewLine(f.out);
  // The first 81 letters leave as soon as the line is full, without an end byte; the other 4 wait
  // for writeNewLine.
  ASSERT_EQ(f.window.handOns.size(), 2u);
  EXPECT_EQ(f.window.handOns[0], std::string(81, 'x'));
  EXPECT_EQ(f.window.handOns[1], std::string(4, 'x') + kEnd);
  EXPECT_EQ(f.out.outputLineLength, 0);
  EXPECT_EQ(f.screen.lineCount, 2);  // 1 at start, one line ended
  EXPECT_GE(f.window.draws, 1);
}

TEST(OutputLine, CursorAddressIsNeverSplit) {
  OutputFixture f;
  writeStdString(f.out, std::string(78, 'a'));
  // A cursor address is three bytes: 148, column + 8 and row + 8, so (5, 7) becomes 148, 13, 15.
  // Since 78 + 3 = 81 would reach the hand-on length, the letters go out first and the address
  // starts a fresh line.
  moveTextCursor(f.out, 5, 7);
  EXPECT_EQ(f.window.handOns, std::vector<std::string>{std::string(78, 'a')});
  EXPECT_EQ(std::string(f.out.outputLine.data(), 3), bytes({148, 13, 15}));
  EXPECT_EQ(f.out.outputLineLength, 3);
  // Moving the cursor restarts the count of lines at 0.
  EXPECT_EQ(f.screen.lineCount, 0);

  OutputFixture g;  // at 77 bytes the sequence still fits: 80 bytes, nothing handed on
  writeStdString(g.out, std::string(77, 'a'));
  moveTextCursor(g.out, 1, 1);
  EXPECT_TRUE(g.window.handOns.empty());
  EXPECT_EQ(g.out.outputLineLength, 80);
}

TEST(OutputLine, ControlCodesTheLineActsOn) {
  OutputFixture f;
  // With the bell off, the bell character never enters the line, so it takes up none of its
  // length.
  f.out.bellEnabled = 0;
  writeText(f.out, "A\aB");
  EXPECT_EQ(std::string(f.out.outputLine.data(), static_cast<size_t>(f.out.outputLineLength)), "AB");
  f.out.bellEnabled = 1;
  writeText(f.out, "\a");
  EXPECT_EQ(std::string(f.out.outputLine.data(), static_cast<size_t>(f.out.outputLineLength)), "AB\a");
  writeChar(f.out, static_cast<char>(kClearGraphicsCode));  // hands on at once
  ASSERT_EQ(f.window.handOns.size(), 1u);
  EXPECT_EQ(f.window.handOns[0], "AB\a" + bytes({147}));
  // An arbitrary count of 9 makes the reset to 1 by the clear-screen code visible.
  f.screen.lineCount = 9;
  writeChar(f.out, static_cast<char>(kClearScreenCode));
  EXPECT_EQ(f.screen.lineCount, 1);
}

TEST(OutputLine, StandardOutputGetsPrintableCharactersOnly) {
  OutputFixture f;
  platform::FileUnit unit;
  platform::initFileUnit(unit);
  // When output is redirected, class 2 routes the line to the standardOutput stream; class 1 still
  // means the window, as TerminalUnitsGoToTheWindow checks.
  unit.unitClass = 2;
  char* text = nullptr;
  size_t size = 0;
  // open_memstream sets text and size reliably only after a flush or close, so the stream is
  // closed before the comparison. The buffer then belongs to the caller and is released with free.
  f.out.standardOutput = open_memstream(&text, &size);
  f.out.outputChannel = &unit;
  f.out.outputRedirected = 1;
  moveTextCursor(f.out, 1, 1);
  writeChar(f.out, static_cast<char>(129));
  writeText(f.out, "Box \xE9");  // 0xE9 is a printable character of the upper half
  writeChar(f.out, static_cast<char>(128));
  writeNewLine(f.out);
  writeNewLine(f.out);  // no printable characters: a bare line feed
  writeText(f.out, "open");
  flushOutputLine(f.out);  // not ended: no line feed
  std::fclose(f.out.standardOutput);
  EXPECT_EQ(std::string(text, size), "Box \xE9\n\nopen");
  std::free(text);
  EXPECT_EQ(f.screen.lineCount, 0);  // redirected lines are not counted
  EXPECT_TRUE(f.window.handOns.empty());
}

TEST(OutputLine, FileChannelKeepsControlCodesAndEndsLines) {
  OutputFixture f;
  MemoryUnit file;
  f.out.outputChannel = &file.unit;
  f.out.outputRedirected = 1;
  // A code that standard output would drop is kept in a file, ahead of the text it applies to.
  writeChar(f.out, static_cast<char>(137));
  writeLine(f.out, "red");
  writeLine(f.out, "two");
  EXPECT_EQ(file.close(), bytes({137}) + "red\r\ntwo\r\n");
  EXPECT_TRUE(f.window.handOns.empty());
}

TEST(OutputLine, TerminalUnitsGoToTheWindow) {
  OutputFixture f;
  platform::FileUnit unit;
  platform::initFileUnit(unit);
  unit.unitClass = 1;
  f.out.outputChannel = &unit;
  // Redirection is on, yet the unit's class wins and the line reaches the window with its usual
  // end byte.
  f.out.outputRedirected = 1;
  writeLine(f.out, "T");
  EXPECT_EQ(f.window.all(), "T" + kEnd);
}

TEST(OutputLine, WithoutAWindowBytesAreDropped) {
  TextScreen screen;
  TextOutput out;
  out.screen = &screen;
  // Without a window the line is still emptied and still counted, so writers need no special case:
  // the count goes from 1 to 2.
  writeLine(out, "nowhere");
  EXPECT_EQ(out.outputLineLength, 0);
  EXPECT_EQ(screen.lineCount, 2);
}

// Restores the global display settings from a copy taken at construction. Doing it in the
// destructor covers an early return from a failed ASSERT too.
struct DisplaySettingsGuard {
  EngineDisplaySettings saved = engineDisplaySettings();
  ~DisplaySettingsGuard() { engineDisplaySettings() = saved; }
};

TEST(OutputWriters, NumbersNamesAndKeywords) {
  DisplaySettingsGuard guard;
  OutputFixture f;
  // Reads the pending line and sets its length back to 0, so each check sees one write only and
  // the buffer never fills up to a hand-on.
  auto line = [&] {
    std::string s(f.out.outputLine.data(), static_cast<size_t>(f.out.outputLineLength));
    f.out.outputLineLength = 0;
    return s;
  };
  writeNumber(f.out, 3.14159, 8, 2);
  EXPECT_EQ(line(), "    3.14");
  // The limit for BIG lies above 9.9e9 and no higher than 1e10; the next check stays just below
  // it.
  writeValueOrBig(f.out, 1e10f, 1.0f);
  EXPECT_EQ(line(), " BIG");
  writeValueOrBig(f.out, 9.9e9f, 1.0f);
  EXPECT_EQ(line(), formattedNumber(9.9e9f, 'D', 1, 2));  // the metric display format
  // The last argument selects the display format and does not convert the value: with 25.4 the 2.5
  // is still written as 2.5, only with the inch letter and decimals.
  writeNumberAuto(f.out, 2.5f, 0, 25.4f);
  EXPECT_EQ(line(), formattedNumber(2.5, 'F', 0, 3));  // the inch display format
  engineDisplaySettings().metricFormatLetter = '.';
  engineDisplaySettings().metricDecimals = 1;
  writeNumberAuto(f.out, 2.5f, 6, 1.0f);
  EXPECT_EQ(line(), "   2.5");
  writeCurrentLineNumber(f.out, 12);
  EXPECT_EQ(line(), "  12: ");
  // Control codes by their keywords, the cursor address with its place.
  writeTextLiteral(f.out, std::string("it's \x89" "a\x94\x0b\x0c", 10));
  // Plain runs come out in quotes and codes as keywords between # and $, separated by spaces. The
  // bytes 0x94 0x0b 0x0c are 148, 11, 12; taking 8 off the last two gives column 3 and row 4,
  // hence DCA3.4.
  EXPECT_EQ(line(), "\"it's \" #RED$ \"a\" #DCA3.4$");
  writeTextLiteral(f.out, "");
  EXPECT_EQ(line(), "\"\"");

  writeSectionName(f.out, "          ");
  EXPECT_EQ(line(), ":");
  writeSectionName(f.out, "LIDS      ");
  EXPECT_EQ(line(), "LIDS");
  KeywordSlot keyword{};
  // 11 bytes are the ten characters of the padded name and the terminating zero.
  std::memcpy(keyword.text, "COPy      ", 11);
  writeKeyword(f.out, keyword);
  EXPECT_EQ(line(), "COPy      ");
  writeKeywordTrimmed(f.out, keyword);
  EXPECT_EQ(line(), "COPy");

  VariableName name;
  // The range 1 to 14 is counted from 1 and includes both ends, covering the whole name with its
  // final $.
  ASSERT_EQ(parseVariableName(engine::engineStatus().statusCode, "STDR.P3.NCOPY$", 1, 14, name),
            kTextVariable);
  writeVariableName(f.out, name);
  EXPECT_EQ(line(), "STDR.P3.NCOPY$");
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, "ABC", 1, 3, part);
  // The flag asks for padding to 8 characters; without it the blanks are left out.
  writeNamePart(f.out, part, true);
  EXPECT_EQ(line(), "ABC     ");
  writeNamePart(f.out, part, false);
  EXPECT_EQ(line(), "ABC");
}

TEST(LineInput, EchoEditingAndBell) {
  OutputFixture f;
  for (char c : std::string("abcdef")) f.window.keys.push_back(static_cast<uint8_t>(c));
  f.window.keys.push_back(3);
  char buffer[16] = {};
  int16_t length = 0;
  readLine(f.out, 5, buffer, length);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::string(buffer, 5), "abcde");
  EXPECT_EQ(f.window.all(), "abcde\a" + kEnd);  // the sixth letter rings the bell once
  EXPECT_EQ(f.screen.lineCount, 1);             // 0 while typing, then one line ended

  OutputFixture g;
  // Key 127 deletes, 3 ends the input, and 1 has no meaning here. A delete with nothing typed and
  // the stray key each ring the bell.
  g.window.keys = {127, 'x', 1, 127, 3};
  readLine(g.out, 5, buffer, length);
  EXPECT_EQ(length, 0);
  // The deletion is echoed as backspace, blank, backspace: it overwrites the letter and leaves the
  // cursor in its place.
  EXPECT_EQ(g.window.all(), "\ax\a\b \b" + kEnd);  // delete at empty, x, a stray key, delete

  OutputFixture h;
  char start[8] = {'A', 'B'};
  h.window.keys = {'C', 3};
  // The two letters already in the buffer are echoed first, then typing continues after them, so C
  // becomes the third character.
  readLineWithEcho(h.out, 8, 2, start, length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(h.window.all(), "ABC" + kEnd);

  OutputFixture quiet;  // with the bell off nothing is rung
  quiet.out.bellEnabled = 0;
  quiet.window.keys = {127, 3};
  readLine(quiet.out, 5, buffer, length);
  EXPECT_EQ(quiet.window.all(), kEnd);
}

TEST(OutputLine, MessageEchoCopiesTheEndedLineToTheTraceUnit) {
  OutputFixture f;
  MemoryUnit trace;
  f.out.messageEcho = 1;
  f.out.traceChannel = &trace.unit;
  writeText(f.out, "Interrupted");
  writeNewLineAndEcho(f.out);
  // The flag is looked at for each ended line: the second line reaches the window but not the
  // trace unit.
  f.out.messageEcho = 0;
  writeText(f.out, "quiet");
  writeNewLineAndEcho(f.out);
  EXPECT_EQ(trace.close(), "Interrupted\r\n");
  EXPECT_EQ(f.window.all(), "Interrupted" + kEnd + "quiet" + kEnd);
}

TEST(OutputLine, GlobalLineIsLinkedToTheTextScreen) {
  // This reads the process-wide line, so the checks hold only if no earlier test in the process
  // left it changed.
  TextOutput& out = textOutput();
  EXPECT_EQ(out.screen, &textScreen());
  EXPECT_EQ(&out, &engineGlobals().output);
  EXPECT_EQ(out.bellEnabled, 1);
  EXPECT_EQ(out.outputRedirected, 0);
}

}  // namespace text_output_test
}  // namespace
