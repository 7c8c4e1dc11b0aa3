#pragma once
// Running one statement from fetch to error report: the statement is taken
// from the text handed to the engine (rawLine), compiled into I-code and run
// by the I-code machine up to its command code; the dispatcher then runs the
// command. Failures are reported through the message line; the parsed-command
// state is cleared after every statement, whatever happened.
//
// This edition fetches statements of typed input (execution level 0) only:
// running programs, block statements and macro calls are left to the
// interpreter loop that reads program files.
#include <string_view>
#include <vector>

#include "engine/session/engine_globals.h"

namespace engine {

struct EngineServices;

// Runs the next statement: of rawLine at level 0, else of the running
// program. A failed statement goes through the statement completion, which
// reports it, lets a block catch it or drops it (a warning). `result` is the
// caller's one-character summary, blank on entry: it gets the first letter of
// the code that ended the statement ("W" for a warning) and stays blank on
// success and when a block caught the error; `reported` (may be null) gets
// that code.
void executeParsedCommand(char& result, platform::StatusWord* reported = nullptr);

// Runs one statement given as text at level 0 (the program level is put back
// afterwards); the code of an error that ended it is left in the status word
// after its report. A text longer than the line buffer is refused with
// "UITBUF".
void executeCommandText(std::string_view text);

// Kinds of text compileAndRunText compiles (besides the command line 316,
// the text expression 345 and the logical expression 348).
inline constexpr int kPointExpressionKind = 349;
// Commands whose texts compiled inside another compilation are substituted
// at once rather than late.
inline constexpr CommandCode kCmdDirectory = 84;
inline constexpr CommandCode kCmdDo = 87;
inline constexpr CommandCode kCmdSearch = 330;

// Compiles the text in the command-line buffer as the kind into the next
// scratch I-code page and runs it with the I-code machine; the scratch state
// is given back on return, so nested texts stack up and unwind like calls.
// With lateEvaluation a line that needs run-time text substitution ("[")
// is compiled as a text constant that the machine compiles when it runs.
// On return the status tells success; `stop` is 1 when the code stopped on a
// command instruction that the caller must execute (commandCode set), 0 when
// the whole text ran (currentOpcode is then 0) or for an expression.
void compileAndRunText(EngineGlobals& g, int kind, bool lateEvaluation, uint8_t& stop);

// The text put into the command-line buffer and run as above without late
// evaluation (a text holding "[" is refused with "UITUSE"); currentOpcode is
// 1 when the whole text ran. A text longer than the buffer is refused with
// "UITBUF". Installed as the machine's service for
// texts that are compiled while it runs.
void compileAndRunText(EngineGlobals& g, std::string_view text, int kind);

// Replaces the macro calls of the command line (MAC and a name of 1 to 10
// characters, in any case, at the start of the line or after a delimiter) by
// the texts of the macros; the inserted text is not expanded again. The
// command word is looked up again after each replacement. A replacement that
// would make the line longer than 4095 characters stops the expansion.
void expandCommandMacros(EngineGlobals& g);

// Runs compiled code (at most one page) from a scratch page with the I-code
// machine, up to its command code or its end.
void runCompiledCode(EngineGlobals& g, const std::vector<uint8_t>& code);

// Adds to the services the I-code machine's compiling services
// (compileAndRunText, the macro expansion, the canvas parts' board values)
// with the built-in function evaluator and the built-ins' evaluators of
// stored texts, the statement runner's commands (EXEcute, GOSUB, the menu's
// TRY and RECover) and every built-in function family, LIBRARY and TLIBRARY
// with them.
void addStatementServices(EngineServices& services);

}  // namespace engine
