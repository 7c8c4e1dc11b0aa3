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

// Runs the next statement of rawLine. `result` is the caller's one-character
// summary, blank on entry: it gets the first letter of the code reported
// ("W" for a warning) and stays blank on success.
void executeParsedCommand(char& result);

// Runs one statement given as text at level 0 (the program level is put back
// afterwards). A text longer than the line buffer is refused with "UITBUF".
void executeCommandText(std::string_view text);

// Compiles a text (a command line for kind 316, else an expression of the
// kind) into a scratch page and runs it with the I-code machine, up to its
// command code or its end. Installed as the machine's service for texts that
// are compiled while it runs.
void compileAndRunText(EngineGlobals& g, std::string_view text, int kind);

// Runs compiled code (at most one page) from a scratch page with the I-code
// machine, up to its command code or its end.
void runCompiledCode(EngineGlobals& g, const std::vector<uint8_t>& code);

// Installs compileAndRunText and the built-in function evaluator into the
// I-code machine's services.
void installStatementServices();

}  // namespace engine
