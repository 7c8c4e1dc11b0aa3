#pragma once
// The I-code machine: runs compiled code, a statement at a time. It pushes
// values on the evaluation stacks (the parsed-command record), binds them to
// the options of the command that follows, performs assignments, copies and
// DEFine, registers RECover codes, opens TRY blocks, jumps, and stops at the
// next command instruction with commandCode set and the command's parameters
// bound; the caller (the dispatcher) runs the command and calls again for the
// next statement. END stops it with currentOpcode 1.
//
// Code comes from one of two places:
//  - a program file: fileCode and tablePosition name the program (its address
//    table); pages are read through the page cache; slot is 0 or less;
//  - a snippet in the page buffers: slot > 0 is the buffer of position 1024
//    (page 1), slot + 1 that of 2048, and so on; fileCode and tablePosition
//    are 0, and labels and variable names come from the program of the
//    current execution level.
// A position is page * 1024 + offset (pages from 1); 0 starts a program at the
// start of its code. On return the position is that of the instruction after
// the last one run; after a failure in a program file of the current level it
// is past the failing statement, and commandCode names the command that
// statement would have run (392 when none).
//
// Everything the machine keeps lives in the global block; the machine holds
// nothing of its own between calls. The caller holds the engine lock and
// clears the command state (clearCommandState) before a new statement.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/context/icode_services.h"
#include "engine/files/file_layer.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct EngineContext;

// currentOpcode values the callers test.
inline constexpr int16_t kOpcodeEnded = 1;          // the code reached END
inline constexpr int16_t kOpcodeNestedCommand = 5;  // a nested command text stopped on a command
// Where a snippet's code starts.
inline constexpr int32_t kSnippetStart = 1024;
// Kinds of text compiled while the machine runs.
inline constexpr int kCommandTextKind = 316;     // a whole command line
inline constexpr int kTextExpressionKind = 345;  // a text expression
inline constexpr int kKeypadExpressionKind = 348;

// Runs from position until a command instruction, END or a failure.
void runIcode(EngineGlobals& g, FileLayer& fl, int fileCode, int32_t tablePosition,
              int32_t& position, int16_t slot);
// The same on the engine's global block and file layer.
void runIcode(int fileCode, int32_t tablePosition, int32_t& position, int16_t slot);

// Looks ahead from position in the program of the current execution level
// (its pages read through the page cache) for the command the next
// statement runs, running nothing: commandCode becomes that command, 392
// when the statement ends without one (or a page cannot be read), and stays
// as it was at an opcode 5. The position moves past the code that ended the
// walk; the status is never changed.
void peekNextCommand(EngineGlobals& g, FileLayer& fl, int32_t& position);

// A snippet whose code pushes one number constant and ends (a label or a
// number written as such) run as runIcode runs it from its page: the status,
// the number stack, currentOpcode and the position end the same, and the page
// is not needed. False, with nothing done, for any other code.
[[nodiscard]] bool runConstantSnippet(EngineGlobals& g, FileLayer& fl, std::span<const uint8_t> code,
                                      int32_t& position);

// The position of a label in a program's label table; 0 when the table does
// not hold it or a page cannot be read.
int32_t findLabel(FileLayer& fl, int label, int fileCode, int32_t tablePosition);

// The label a computed jump or GOTo names: x + 0.5 truncated. False when x,
// taken as an unsigned whole number, exceeds 32767.1: negative values, values
// beyond any integer type, infinities and values that are not a number.
[[nodiscard]] bool labelOfJumpValue(float x, int& label);

// A computed jump or GOTo: the label is x + 0.5 truncated. "UIDVAL" when x,
// taken as an unsigned whole number, exceeds 32767.1 (negative values
// included); "ULBMIS" when the program of fileCode and tablePosition (0, 0:
// of the current execution level) has no such label; else position becomes
// the label's position and the answer is true.
[[nodiscard]] bool jumpToComputedLabel(EngineGlobals& g, FileLayer& fl, float x, int fileCode,
                                       int32_t tablePosition, int32_t& position);

// Closes every control level above the current execution level's control
// base whose range no longer holds the position (start < position < end
// keeps a level): restores the RECover codes, and for a TRY the workspace's
// rebuild flag.
void unwindControlLevels(EngineGlobals& g, int32_t position);

// The services that lie above the machine (engine/context/icode_services.h)
// are those of the workspace the statement runs in (runningServices): an
// instruction that needs one the record does not hold fails with "UICSYS".

// While set, the next text compileAndRunText compiles or recalls has its code
// copied here, and the pointer is cleared.
std::vector<uint8_t>*& compiledCodeCapture();

}  // namespace engine
