#pragma once
// The statement being parsed: the command-line buffer with the positions of
// its command word and arguments, the text handed to the engine that it is
// taken from, and the command code found for it.
//
// The record is part of the engine's global block; parserState() reaches it
// from code that needs nothing else of that block.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/status_word.h"

namespace engine {

// The code of a parsed command: 0..390 a command verb (its number in the
// command table), 391 the implied drawing command of a line that begins with a
// drawing option such as FROM or TO, 392 none.
using CommandCode = int32_t;
inline constexpr CommandCode kCommandVerbCount = 391;
inline constexpr CommandCode kImpliedDrawCommand = 391;
inline constexpr CommandCode kNoCommand = 392;

// Longest statement the command-line buffer holds.
inline constexpr int kCommandLineSize = 4096;
// `errorColumn` when no column is set.
inline constexpr int16_t kNoErrorColumn = 4095;

struct ParserState {
  // The statement being parsed. Positions are 1-based columns: commandLine[p] is
  // the character at position p (element 0 is unused), so lineLength is also the
  // position of the statement's last character.
  std::array<char, kCommandLineSize + 1> commandLine{};
  int16_t lineLength = 0;
  int16_t wordStart = 0;      // first position of the command word
  int16_t wordEnd = 0;        // first position after the command word
  int16_t wordLength = 0;     // wordEnd - wordStart; 0 = no word
  int16_t argumentStart = 0;  // first non-blank after the word; 0 = none
  int16_t parsePosition = 0;  // where argument parsing starts
  int16_t errorColumn = kNoErrorColumn;
  // Where scanNextWord goes on (engine/parser/text_utils.h); it leaves the
  // start of the word it found in wordStart (0 when none was left).
  int16_t scanPosition = 0;

  // The text handed to the engine, split into statements at ";" and "!".
  // rawLine[0..rawLength-1] holds it (0-based, NUL after it); rawPosition and
  // statementStart are 1-based positions in it.
  std::array<char, kCommandLineSize + 1> rawLine{};
  int16_t rawLength = 0;
  int16_t rawPosition = 0;     // separator that ended the last statement; 4095 after a comment
  int16_t statementStart = 0;  // first position of the current statement
  // The number of the program-file line that begins the current statement.
  int32_t currentLineNumber = 0;

  CommandCode commandCode = kNoCommand;

  // The command line put aside by setCommandLineText.
  std::array<char, kCommandLineSize + 1> savedCommandLine{};
  int16_t savedLineLength = 0;
};

// The parser record of the engine's global block.
ParserState& parserState();

// Replaces the statement in the command line (cut at the buffer's size); the
// first form on the engine's parser record.
void setCommandLine(std::string_view text);
void setCommandLine(ParserState& g, std::string_view text);
// Hands a line of command text to the statement reader, which takes its
// statements from the start; a text longer than the buffer is refused with
// "UITBUF" in the status (nothing is copied).
[[nodiscard]] bool setRawLine(ParserState& g, std::string_view text, platform::StatusWord& status);
// The command line at positions first..last.
std::string_view commandLineSpan(const ParserState& g, int first, int last);
// Puts the command line aside and the text in its place (cut at the buffer's
// 4096 characters); answers the length put in. restoreCommandLineText puts the
// line back. One line is kept, not a stack: calls come in pairs. The first
// forms work on the engine's parser record.
int16_t setCommandLineText(std::string_view text);
void restoreCommandLineText();
int16_t setCommandLineText(ParserState& g, std::string_view text);
void restoreCommandLineText(ParserState& g);

// Sets the status and puts g's error column at the position; answers false.
bool failAtColumn(ParserState& g, platform::StatusWord& status, platform::StatusCode code, int position);
// The character at a 1-based position of the command line; a blank outside
// the statement.
char commandLineCharAt(int position);

}  // namespace engine
