#pragma once
// The first step of every statement: take it into the command-line buffer,
// delimit its command word and turn that word into a command code.
#include <cstdint>
#include <span>

#include "engine/parser/parser_state.h"
#include "platform/status_word.h"

namespace engine {

// Delimits the command word of commandLine[1..lineLength]: sets wordStart,
// wordEnd, wordLength, argumentStart and parsePosition, and cuts trailing
// blanks from lineLength when a word was found.
void scanCommandWord(ParserState& g);

// Turns the scanned word into commandCode: a command verb, the implied drawing
// command (the statement opens with a drawing option such as FROM; parsing then
// starts at the word itself) or kNoCommand with "UICNAM". The error is withdrawn
// (first character blanked) for a word holding "[" and for a word of four or
// more characters typed beginning "MAC" or "mac", which are left to the
// statement compiler. The error goes into the status word given.
void lookupCommandWord(ParserState& g, platform::StatusWord& status);

// Takes the next statement of a line into the command-line buffer. Statements
// end at ";" outside quotes and at "!" outside quotes (unless it follows "["
// within the statement); the rest of a line after "!" is a comment. rawPosition
// and statementStart of g track the place in the line. A line that is not valid
// UTF-8 is first converted in place from the system's ANSI code page, which
// changes its length; one that no longer fits its buffer fails with "UITBUF"
// in the status.
void takeNextStatement(ParserState& g, std::span<char> line, int16_t& length, platform::StatusWord& status);

// The reader of program-file statements: puts the next statement of the
// channel's file into commandLine and lineLength, or leaves a code in the
// status word it is given.
using ProgramStatementReader = void (*)(ParserState& g, uint8_t channel, platform::StatusWord& status);

// Reads the next statement and looks its command word up. Channel 0 takes it
// from rawLine; other channels read program files through the reader given
// (the interpreter's, engine/interpreter/call_levels.h), skipping empty
// statements; without a reader such a channel fails with "UFROPN". When
// reading fails (the end of a file included) the reader's status stays in
// `status` and no lookup happens.
void readNextStatement(ParserState& g, uint8_t channel, platform::StatusWord& status,
                       ProgramStatementReader reader = nullptr);

}  // namespace engine
