#pragma once
// Call levels of the interpreter: every running program occupies one
// execution level (0 is typed input, 40 the deepest). A call pushes a level
// (finding and opening the program, or inheriting the caller's context for
// code that runs in the caller's file), its end pops it and resumes the
// caller, and an error or a stop unwinds levels.
//
// A program found by name is a compiled program (a file that starts with
// "I-code ": it runs from the address table on its first page, with its
// program variables, arguments and local subroutines) or a command-text file.
// A text file's lines are read once when it is opened; each level keeps its
// own reader place (the level's text program code), so a caller resumes where
// it stopped. Procedures inside another compiled file are not looked up.
//
// An EXEcute with a placement nests it in the placements of its callers (at
// most three deep): section cursors map through the placement in force, and
// the view's cursor position and direction read in the program's coordinates
// until the level ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/transform2d.h"
#include "engine/files/icode_container.h"
#include "engine/session/engine_globals.h"

namespace engine {

// Where a compiled program's address table lies in its file (page 1).
inline constexpr int32_t kProgramTablePosition = kPage1TablePosition;

// These three are asked for every statement a program reads, and are inline.
inline LevelRecord& runningLevel(EngineGlobals& g) {
  CallLevels& c = g.interpreter.calls;
  return c.levelRecords[static_cast<size_t>(c.executionLevel)];
}
// The command-text file behind a text program code (a level's fileCode), or
// null when no level runs one under that code.
inline ProgramText* programTextOfCode(EngineGlobals& g, int code) {
  const int k = code - kFirstTextProgramCode;
  if (k < 0 || k >= kTextProgramCount) return nullptr;
  ProgramText& t = g.interpreter.calls.programTexts[static_cast<size_t>(k)];
  return t.users > 0 ? &t : nullptr;
}
// The command-text file a level runs, or null when it runs none.
inline ProgramText* levelProgramText(EngineGlobals& g, int level) {
  if (level < 0 || level > kMaxExecutionLevel) return nullptr;
  return programTextOfCode(g, g.interpreter.calls.levelRecords[static_cast<size_t>(level)].fileCode);
}

// Starts a program as a new level. type is one of kCallExecute ..
// kCallCompiledText; name is the program (for type 4 it becomes the caller's
// name); position is where code in the caller's file starts (line * 256 +
// column; negative: an action of one line). On failure the status is set and
// the running level is unchanged: "AEXLEV" when the running level is 39 (40
// while a REAd level is running) or deeper, "UFANEX" when no file is found.
[[nodiscard]] bool pushCallLevel(EngineGlobals& g, int32_t type, std::string& name, int32_t position);
// The same with a placement (EXEcute only; the identity places nothing) and
// the name of a local subroutine to start at (types 0, 1 and 3 of a compiled
// program). A fourth nested placement fails with "AEXLEV"; the program's
// variable set-up passes its own codes (see program_variables.h). A failed
// push gives back what it took.
[[nodiscard]] bool pushCallLevel(EngineGlobals& g, int32_t type, const Transform2D& placement, std::string& name,
                                 const std::string& subroutine, int32_t position);
// Ends the running level and resumes its caller.
void popCallLevel(EngineGlobals& g, bool report);
// Pops levels after an error or a stop: one level, or with repeat every level
// while the status stays blank. With checkUnclosed, a text file with open
// blocks reports "AMENDT" (TRY or RECover open), "AMENDI" (IF or ELSe) or
// "AENDME" (any other), and a forward label search still pending "ULBMIS",
// with errorLine at the block or the jump.
void unwindCallLevels(EngineGlobals& g, bool repeat, bool checkUnclosed, bool closeMenu);
// Positions the running level's text file so that line n is the current
// line (n = 0: before the first) and the reader continues at column k.
void repositionTextFile(EngineGlobals& g, int line, int column);
// Where the statement after the current one starts in the running level:
// in a command-text file line * 256 + column, as repositionTextFile takes
// it; in a compiled program the I-code position of the next statement; 0 at
// typed input.
int32_t positionAfterStatement(EngineGlobals& g);

// The statement reader of command-text files, which the interpreter hands
// to the parser's readNextStatement (engine/parser/statement.h): the next
// statement of the current line of the channel's text program, reading
// further lines as they run out ("UIFEOF" at the end); a code of the
// engine's file layer goes to the file layer's own reader
// (readFileStatement), so that one reader serves both. "UFROPN" for a
// channel that is neither.
void readProgramTextStatement(ParserState& p, uint8_t channel, platform::StatusWord& status);

}  // namespace engine
