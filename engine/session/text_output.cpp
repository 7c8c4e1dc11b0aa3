/*
 * Collects the engine's text output byte by byte in a fixed line and hands it to the text window,
 * standard output or a file unit. The writing functions format their value and pass its bytes to
 * appendByte, which applies the control-code rules; line ends go straight to storeByte.
 * flushOutputLine chooses the destination and empties the line. The input functions hand on
 * waiting output before each key, so prompts and echo appear first. The line, its length and the
 * redirection live in TextOutput, while the line count lives in the linked screen.
 */
#include "engine/session/text_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/parser/text_literal.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"
#include "engine/session/text_screen.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"

namespace engine {

namespace {

// The last length at which a cursor address still fits whole in the line.
constexpr int kLastCursorAddressStart = 77;

void setLineCount(TextOutput& out, int16_t n) {
  if (out.screen) out.screen->lineCount = n;
}

void drawPending(TextOutput& out) {
  if (out.window) out.window->drawPending();
}

// Stores one byte and hands the line on once it holds more than 80 bytes.
void storeByte(TextOutput& out, uint8_t b) {
  // The array holds 256 bytes, far above the hand-on limit of 80, so this test only matters if the
  // length was left high by other means. It keeps the index below inside the array.
  if (out.outputLineLength >= static_cast<int16_t>(out.outputLine.size())) flushOutputLine(out);
  out.outputLine[static_cast<size_t>(out.outputLineLength++)] = static_cast<char>(b);
}

void handOnWhenFull(TextOutput& out) {
  // The test follows the store, so the 81st byte still travels with the line it filled.
  if (out.outputLineLength > kOutputLineLimit) flushOutputLine(out);
}

// The append rule every appending operation applies to each byte.
void appendByte(TextOutput& out, uint8_t b) {
  if (b == kBellCode && !out.bellEnabled) return;
  // An address begun at length 77 ends at exactly 80 and causes no hand-on. From 78 on the line
  // goes out first, so the three bytes stay in one span, as trackWindowRow needs.
  if (b == kCursorAddressCode && out.outputLineLength > kLastCursorAddressStart) flushOutputLine(out);
  storeByte(out, b);
  if (b == kCursorAddressCode) setLineCount(out, 0);
  if (b == kClearScreenCode) setLineCount(out, 1);
  if (b == kClearGraphicsCode) flushOutputLine(out);
  handOnWhenFull(out);
}

void appendBytes(TextOutput& out, std::string_view text) {
  // The cast keeps codes from 128 up positive where char is signed; without it they would not
  // match the control codes.
  for (char c : text) appendByte(out, static_cast<uint8_t>(c));
}

// Follows the window's cursor row through the bytes handed to it.
void trackWindowRow(TextOutput& out, std::span<const char> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b == kEndOfLineCode) {
      ++out.windowRow;
    } else if (b == kClearScreenCode) {
      out.windowRow = 1;
    } else if (b == kCursorAddressCode && i + 2 < bytes.size()) {
      // The row byte carries an offset of 8: a byte of 13 means row 5. An address cut short at the
      // end of the span leaves the row unchanged.
      out.windowRow = static_cast<int16_t>(static_cast<uint8_t>(bytes[i + 2]) - 8);
      // Skips the column and row bytes, which would otherwise be tested as control codes
      // themselves.
      i += 2;
    }
  }
}

void showInWindow(TextOutput& out, std::span<const char> bytes) {
  if (bytes.empty()) return;
  // The row is followed even without a window, so textWindowRow still answers from the bytes sent.
  trackWindowRow(out, bytes);
  if (out.window) out.window->showBytes(bytes);
}

// A class-2 unit: the printable characters only, without a leading cursor
// address, and a line feed when the line was ended.
void printToStandardOutput(TextOutput& out, std::span<const char> bytes) {
  if (!bytes.empty() && static_cast<uint8_t>(bytes[0]) == kCursorAddressCode) {
    // An address takes three bytes; the minimum keeps a shorter span from being cut beyond its
    // end.
    bytes = bytes.subspan(std::min<size_t>(3, bytes.size()));
  }
  std::string kept;
  bool ended = false;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (isPrintableByte(b)) {
      kept += c;
    } else if (b == kEndOfLineCode) {
      ended = true;
    }
  }
  if (!out.standardOutput) return;
  // However many end codes the span holds, one line feed is written, after all the kept
  // characters.
  if (ended) {
    std::fprintf(out.standardOutput, "%.*s\n", static_cast<int>(kept.size()), kept.data());
  } else if (!kept.empty()) {
    std::fprintf(out.standardOutput, "%.*s", static_cast<int>(kept.size()), kept.data());
  }
}

void writeToUnit(platform::FileUnit& unit, std::span<const char> bytes) {
  for (char c : bytes) {
    // Other control codes are passed to the unit unchanged; only the end code is translated.
    if (static_cast<uint8_t>(c) == kEndOfLineCode) {
      platform::endFileUnitLine(unit);
    } else {
      platform::putFileUnitChar(unit, c);
    }
  }
}

void appendFormatted(TextOutput& out, double value, char letter, int16_t width, int16_t decimals) {
  std::array<char, kNumberBufferSize> buffer;
  int16_t end = 0;
  formatNumber(value, letter, width, decimals, buffer, 0, end);
  // The end position serves as the length because formatting starts at 0. A negative one is raised
  // to 0, since the cast to size_t would turn it into a huge length.
  appendBytes(out, std::string_view(buffer.data(), static_cast<size_t>(std::max<int16_t>(end, 0))));
}

void ringBell(TextOutput& out) {
  if (out.bellEnabled) appendByte(out, kBellCode);
}

}  // namespace

TextOutput& textOutput() {
  TextOutput& out = engineGlobals().output;
  // The link is made on first use, and a screen that is already set is kept.
  if (!out.screen) out.screen = &textScreen();
  return out;
}

int16_t textWindowRow(const TextOutput& out) { return out.windowRow; }

bool isPrintableByte(uint8_t b) {
  // The first test rejects 0-31 and 128-159, which have neither bit 5 nor bit 6 set; the second
  // rejects 127 and 255. So 147 (0x93) fails the first test, while 160 (0xA0) passes both.
  return (b & 0x60) != 0 && (b & 0x7F) < 127;
}

// ---- appending ----

void writeChar(TextOutput& out, char c) { appendByte(out, static_cast<uint8_t>(c)); }

void writeText(TextOutput& out, const char* text) {
  if (text) appendBytes(out, text);
}

void writeStdString(TextOutput& out, std::string_view text) { appendBytes(out, text); }

void writeLine(TextOutput& out, const char* text) {
  writeText(out, text);
  writeNewLine(out);
}

void writeNewLine(TextOutput& out) {
  storeByte(out, kEndOfLineCode);
  // With 80 bytes waiting, the end code makes 81 and the line goes out here. The flush below then
  // finds an empty line, for which no destination writes anything.
  handOnWhenFull(out);
  flushOutputLine(out);
  drawPending(out);
  if (!out.outputRedirected && out.screen) ++out.screen->lineCount;
}

void writeNewLineAndEcho(TextOutput& out) {
  writeNewLine(out);
  if (!out.messageEcho || !out.traceChannel) return;
  // The line's bytes stay in the buffer after the hand-on; find the last
  // hand-on by its end-of-line code.
  const auto* line = out.outputLine.data();
  // flushOutputLine resets the length but leaves the bytes, which is what makes this search work.
  // For a text of 100 plain characters, 81 go out first and the remaining 19 are stored from the
  // start again, so the trace gets those 19. The end code can stand at index 80 at most, hence 81
  // bytes are searched.
  const void* end = std::memchr(line, kEndOfLineCode, static_cast<size_t>(kOutputLineLimit + 1));
  if (!end) return;
  const auto count = static_cast<int16_t>(static_cast<const char*>(end) - line);
  platform::writeFileUnitLine(*out.traceChannel, line, count);
}

void writeNumber(TextOutput& out, double value, int16_t width, int16_t decimals) {
  appendFormatted(out, value, 'D', width, decimals);
}

void writeNumberAuto(TextOutput& out, float value, int16_t width, float unitFactor) {
  const EngineDisplaySettings& d = engineDisplaySettings();
  if (unitFactor > 10.0f) {
    appendFormatted(out, value, d.inchFormatLetter, width, d.inchDecimals);
  } else {
    appendFormatted(out, value, d.metricFormatLetter, width, d.metricDecimals);
  }
}

void writeValueOrBig(TextOutput& out, float value, float unitFactor) {
  if (value >= 1e10f) {
    writeStdString(out, " BIG");
  } else {
    writeNumberAuto(out, value, 1, unitFactor);
  }
}

void moveTextCursor(TextOutput& out, int16_t column, int16_t row) {
  // This byte goes first because appendByte makes room for the whole sequence when it sees it.
  // Column 1, row 5 is sent as 148, 9, 13.
  appendByte(out, kCursorAddressCode);
  writeChar(out, static_cast<char>(column + 8));
  writeChar(out, static_cast<char>(row + 8));
}

void moveTextCursorToCell(TextOutput& out, ScreenCell cell) { moveTextCursor(out, cell.column, cell.row); }

void writeKeyword(TextOutput& out, const KeywordSlot& keyword) {
  // The length is given explicitly, so the keyword text needs no terminating zero.
  appendBytes(out, std::string_view(keyword.text, 10));
}

void writeKeywordTrimmed(TextOutput& out, const KeywordSlot& keyword) {
  for (int i = 0; i < 10; ++i) {
    if (keyword.text[i] != ' ') writeChar(out, keyword.text[i]);
  }
}

void writeSectionName(TextOutput& out, std::string_view name) {
  // Anything beyond ten characters is ignored, and an empty name is treated like a blank one.
  name = name.substr(0, 10);
  if (name.empty() || name[0] == ' ') {
    appendByte(out, ':');
    return;
  }
  for (char c : name) {
    if (c != ' ') writeChar(out, c);
  }
}

void writeVariableName(TextOutput& out, const VariableName& name) {
  std::array<char, kMaxVariableNameText + 1> text{};
  int16_t last = 0;
  variableNameToText(name, 1, last, text.data(), kMaxVariableNameText);
  // Positions count from 1 here, so the last one is also the length; the clamp keeps the view
  // inside the buffer.
  appendBytes(out, std::string_view(text.data(), static_cast<size_t>(std::clamp<int>(last, 0, kMaxVariableNameText))));
}

void writeNamePart(TextOutput& out, int32_t part, bool pad) {
  constexpr int kCapacity = 16;
  std::array<char, kCapacity> text{};
  int16_t last = 0;
  unpackNamePart(part, 1, last, text.data(), kCapacity);
  const int length = std::clamp<int>(last, 0, kCapacity);
  appendBytes(out, std::string_view(text.data(), static_cast<size_t>(length)));
  // Padding only fills up: a part of 5 characters gets three blanks, one of 8 or more gets none.
  for (int i = length; pad && i < 8; ++i) writeChar(out, ' ');
}

void writeTextLiteral(TextOutput& out, std::string_view text) { writeStdString(out, formatTextLiteral(text)); }

void writeCurrentLineNumber(TextOutput& out, int32_t lineNumber) {
  appendFormatted(out, lineNumber, 'D', 4, 0);
  writeStdString(out, ": ");
}

// ---- handing on ----

void flushOutputLine(TextOutput& out) {
  const std::span<const char> bytes(out.outputLine.data(), static_cast<size_t>(std::max<int16_t>(out.outputLineLength, 0)));
  // Redirection without a unit falls back to the window, like a unit of class 0 or 1.
  platform::FileUnit* unit = out.outputRedirected ? out.outputChannel : nullptr;
  if (!unit || unit->unitClass < 2) {
    showInWindow(out, bytes);
  } else if (unit->unitClass == 2) {
    printToStandardOutput(out, bytes);
  } else {
    writeToUnit(*unit, bytes);
  }
  // Only the length is reset; writeNewLineAndEcho still reads the bytes afterwards.
  out.outputLineLength = 0;
}

void flushTextOutput(TextOutput& out) {
  flushOutputLine(out);
  drawPending(out);
}

// ---- line count ----

void setOutputLineCount(TextOutput& out, int16_t n) { setLineCount(out, n); }

int16_t outputLineCount(const TextOutput& out) { return out.screen ? out.screen->lineCount : 0; }

void resetOutputLineCount(TextOutput& out) { setLineCount(out, 0); }

// ---- input ----

void waitForKey(TextOutput& out, uint8_t& key) {
  setLineCount(out, 0);
  flushOutputLine(out);
  drawPending(out);
  // Without a window the answer is Enter, which ends the loop in readLineWithEcho instead of
  // leaving it waiting forever.
  key = out.window ? out.window->waitForKey() : kEndOfLineCode;
}

void readLine(TextOutput& out, int16_t maxLength, std::span<char> chars, int16_t& length) {
  readLineWithEcho(out, maxLength, 0, chars, length);
}

void readLineWithEcho(TextOutput& out, int16_t maxLength, int16_t initialLength, std::span<char> chars,
                      int16_t& length) {
  // The limit respects both the caller's maximum and the buffer, and the starting length is held
  // within it, so each index into chars stays valid.
  const int limit = std::clamp<int>(maxLength, 0, static_cast<int>(chars.size()));
  int k = std::clamp<int>(initialLength, 0, limit);
  for (int i = 0; i < k; ++i) writeChar(out, chars[static_cast<size_t>(i)]);
  for (;;) {
    uint8_t key = 0;
    waitForKey(out, key);
    if (key == kEndOfLineCode) break;
    if (key == kDeleteKey) {
      if (k > 0) {
        --k;
        // Steps back, overwrites the character with a blank and steps back again, leaving the
        // cursor where the deleted character stood.
        writeChar(out, static_cast<char>(kBackspaceCode));
        writeChar(out, ' ');
        writeChar(out, static_cast<char>(kBackspaceCode));
      } else {
        ringBell(out);
      }
    } else if (isPrintableByte(key) && k < limit) {
      chars[static_cast<size_t>(k++)] = static_cast<char>(key);
      writeChar(out, static_cast<char>(key));
    } else {
      ringBell(out);
    }
  }
  writeNewLine(out);
  length = static_cast<int16_t>(k);
}

}  // namespace engine
