#pragma once
// Writing status messages, the call trace of a stopped or failed program and
// the failing command line with a caret, all through the output line.
//
// writeCallTrace reads the call levels as a list the call-level code fills:
// entry i describes level i (entry 0, typed input, is never shown), with its
// line number already resolved (the line counter of a text command file, or
// the compiled program's source line at the level's position).
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "platform/status_word.h"

namespace engine {

// Kinds of program file.
inline constexpr int32_t kTextCommandFile = 1;
inline constexpr int32_t kCompiledProgram = 2;

// Call types below this one are levels called by name (not ACTion or GOSUB
// levels inside a program).
inline constexpr int32_t kFirstInnerCallType = 4;

struct CallTraceLevel {
  int32_t lineNumber = 0;
  int32_t fileKind = kTextCommandFile;
  int32_t callType = 0;
  std::string_view name;      // the level's name (the procedure of a compiled program)
  std::string_view fileName;  // the program file's name
};

// Appends a blank and the undefined variable's name to the terminated text
// when the status is "UIVUND"; otherwise leaves it. Cut to fit the buffer;
// false when something was cut.
bool appendUndefinedVariableName(const EngineGlobals& g, std::span<char> text);

// One output line: the bell (dropped while the bell is off), then the code's
// message text (the undefined variable's name after "UIVUND"; framed before
// the engine has started), ended with writeNewLineAndEcho.
void writeMessage(EngineGlobals& g, TextOutput& out, const platform::StatusWord& code);

// An empty line, then one line per program level from levels.size() - 1 down
// to level 1: "    Error in", "  Stopped in" (a "Z" code) or "          In" (a
// blank code) for the innermost, " Called from" for the others, then " line "
// and the line number, and " in file " and the file name (a text command
// file) or a blank, the procedure's name, " file " and the file name (a
// compiled program). A deep stack shows its innermost screen rows - 3 levels.
void writeCallTrace(TextOutput& out, const TextScreen& screen, const platform::StatusWord& code,
                    std::span<const CallTraceLevel> levels);

// The command line (a window of screen width - 1 characters around the column
// when it is wider), then a caret under the column when the column is within
// the line.
void showErrorPosition(TextOutput& out, const ParserState& g, int32_t screenWidth, int16_t column);

}  // namespace engine
