#pragma once
// The engine's output line: the one path by which engine code writes text for
// the user. Characters, texts, numbers and control codes are appended to a
// fixed line; the line is handed on at an end-of-line code (3), at a clear-
// graphics code (147), or once it holds more than 80 bytes, so at most 81
// bytes travel at once. A direct-cursor-addressing sequence (148, column + 8,
// row + 8) is never split between two hand-ons.
//
// Where a finished line goes: the engine's text window, unless output is
// redirected to a file unit; a unit of class 3 or more gets every byte (an
// end-of-line code becomes CR LF), class 2 (standard output) only the
// printable characters, classes 0 and 1 go to the window after all.
//
// Control codes: bytes 0-31 and 128-159. The line acts on 3 (end of line),
// 7 (bell, dropped while the bell is off), 146 (clear the screen: line count
// 1), 147 (clear graphics: hand on at once) and 148 (cursor address: line
// count 0); the window interprets the rest.
//
// The record lives in the engine's global block and is used only by the
// thread that holds the engine. Appending never allocates.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "engine/parser/keywords.h"
#include "engine/variables/variable_name.h"

namespace platform {
struct FileUnit;
}

namespace engine {

struct TextScreen;

// Control codes of the output line.
inline constexpr uint8_t kEndOfLineCode = 3;
inline constexpr uint8_t kBellCode = 7;
inline constexpr uint8_t kBackspaceCode = 8;
inline constexpr uint8_t kDeleteKey = 127;
inline constexpr uint8_t kNormalCode = 128;
inline constexpr uint8_t kClearToEndOfLineCode = 145;
inline constexpr uint8_t kClearScreenCode = 146;
inline constexpr uint8_t kClearGraphicsCode = 147;
inline constexpr uint8_t kCursorAddressCode = 148;
inline constexpr uint8_t kYellowCode = 158;

// Bytes after which the line is handed on.
inline constexpr int kOutputLineLimit = 80;

// The engine's text window as the output line sees it; the front end
// implements it. Without a window the line's bytes are dropped.
class TextWindow {
 public:
  virtual ~TextWindow() = default;
  // Characters and control codes of one handed-on line, in order.
  virtual void showBytes(std::span<const char> bytes) = 0;
  // Draws what has been shown but not yet drawn.
  virtual void drawPending() = 0;
  // Waits for one key and answers its code (3 Enter, 127 delete to the left).
  virtual uint8_t waitForKey() = 0;
  // Whether a user can type keys into the window; a headless window answers
  // every wait at once and is not asked questions.
  virtual bool takesKeys() const { return true; }
  // Clears the whole window.
  virtual void clear() = 0;
};

struct TextOutput {
  // The unit that receives finished lines while outputRedirected is 1.
  platform::FileUnit* outputChannel = nullptr;
  uint8_t outputRedirected = 0;
  int16_t outputLineLength = 0;
  std::array<char, 256> outputLine{};  // not terminated
  uint8_t bellEnabled = 1;

  // Where lines go and what they count; set up by the front end at start.
  TextWindow* window = nullptr;         // null: no text window
  TextScreen* screen = nullptr;         // keeps lineCount; null: not counted
  std::FILE* standardOutput = stdout;   // what a class-2 unit prints to
  // Message echo: with it on, lines ended by writeNewLineAndEcho are written
  // to the trace unit as well.
  uint8_t messageEcho = 0;
  platform::FileUnit* traceChannel = nullptr;
  // The row the text window's cursor stands on, as the bytes handed to the
  // window move it: 1 after a clear-screen code, one row down per line end,
  // the row of a cursor address.
  int16_t windowRow = 1;
};

// The output line of the engine's global block, linked to the engine's text
// screen.
TextOutput& textOutput();

// ---- appending ----
void writeChar(TextOutput& out, char c);
// Bytes up to the terminating zero; nothing for null.
void writeText(TextOutput& out, const char* text);
void writeStdString(TextOutput& out, std::string_view text);
// writeText, then writeNewLine.
void writeLine(TextOutput& out, const char* text);
// Ends the line: appends 3, hands the line on, lets the window draw, and adds
// 1 to the line count unless output is redirected.
void writeNewLine(TextOutput& out);
// writeNewLine; with message echo on and a trace unit, the ended line (its
// last hand-on) is written to the trace unit as a line of its own.
void writeNewLineAndEcho(TextOutput& out);
// The value in format "D" with the width and decimals.
void writeNumber(TextOutput& out, double value, int16_t width, int16_t decimals);
// The value in the inch display format when the unit factor is above 10, else
// in the metric one, with the width.
void writeNumberAuto(TextOutput& out, float value, int16_t width, float unitFactor);
// " BIG" for 1e10 and above (an unset or unbounded value), else
// writeNumberAuto with width 1.
void writeValueOrBig(TextOutput& out, float value, float unitFactor);
// The cursor-address sequence 148, column + 8, row + 8 (1-based column, row).
void moveTextCursor(TextOutput& out, int16_t column, int16_t row);
struct ScreenCell {
  int16_t row = 0;
  int16_t column = 0;
};
void moveTextCursorToCell(TextOutput& out, ScreenCell cell);
// All ten characters of a keyword, blanks included.
void writeKeyword(TextOutput& out, const KeywordSlot& keyword);
// The ten characters without their blanks.
void writeKeywordTrimmed(TextOutput& out, const KeywordSlot& keyword);
// A ten-character section name without blanks; a name whose first character
// is blank (the top section) is written ":".
void writeSectionName(TextOutput& out, std::string_view name);
void writeVariableName(TextOutput& out, const VariableName& name);
// One packed name part; with pad, blanks up to eight characters.
void writeNamePart(TextOutput& out, int32_t part, bool pad);
// The text in its command-language literal form (formatTextLiteral): quoted
// runs, control codes by their keywords, other bytes by their numbers.
void writeTextLiteral(TextOutput& out, std::string_view text);
// The line number of the statement being run in format "D", width 4, then
// ": ". The caller passes the current call level's line number (0 when the
// level runs no program file).
void writeCurrentLineNumber(TextOutput& out, int32_t lineNumber);

// ---- handing on ----
void flushOutputLine(TextOutput& out);
// flushOutputLine, then lets the window draw.
void flushTextOutput(TextOutput& out);

// ---- line count (kept in the text screen) ----
void setOutputLineCount(TextOutput& out, int16_t n);
int16_t outputLineCount(const TextOutput& out);
void resetOutputLineCount(TextOutput& out);

// ---- input from the text window ----
// Line count 0, hand the line on, draw, then wait for one key.
void waitForKey(TextOutput& out, uint8_t& key);
// readLineWithEcho from an empty text.
void readLine(TextOutput& out, int16_t maxLength, std::span<char> chars, int16_t& length);
// Reads a line with echo: the first initialLength characters of chars are the
// starting text; printable keys are stored and echoed up to maxLength (and the
// buffer's size), 127 deletes to the left, Enter (3) ends; anything else, a
// full buffer or delete at an empty one sounds the bell. The characters are
// not terminated.
void readLineWithEcho(TextOutput& out, int16_t maxLength, int16_t initialLength, std::span<char> chars,
                      int16_t& length);

// The row of the text window's cursor (see windowRow).
int16_t textWindowRow(const TextOutput& out);

// Whether a byte is a printable character (32-126, 160-254).
bool isPrintableByte(uint8_t b);

}  // namespace engine
