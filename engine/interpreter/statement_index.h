#pragma once
// The statement reader of command-text files and the index of the statements
// it has read. A program's lines do not change while it runs, so a statement
// read once reads the same again: the reader notes, for each joined line it
// takes, the statements of that line as it split them, with their command
// words looked up, and a loop or a GOTo that comes back to a line takes its
// statements from the index instead of reading and looking them up again. In
// a skip state the reader passes whole runs of lines that hold only plain
// commands (no block statement, nothing that failed to read) at once, so that
// a GOTo back to a label or a skipped block costs what the block statements on
// the way cost, not what the lines cost.
//
// What the reader leaves (the command line and its word positions, the
// command code, the error line and column, the level's reader place in its
// ProgramText, the status) is the same whether a statement came from the
// index or was read. Lines the index does not hold as they stand (lines that
// fail to read, that are not valid UTF-8, joined lines that come out empty)
// and any place the index did not lead to (a reader moved into the middle of
// a line, a line changed by its level) are read by the reader itself.
//
// The index belongs to the lines of one ProgramText and is shared by the
// copies the levels of actions and local subroutines make of them; it is
// built as the lines are read, under the engine lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/interpreter/translated_statements.h"
#include "engine/session/engine_globals.h"

namespace engine {

// One call of the program reader on the text program: the next statement of
// the current line into the command line, reading further lines as they run
// out; "UIFEOF" at the end (the parser's program-statement reader).
void takeTextStatement(EngineGlobals& g, ParserState& p, ProgramText& t);

// Reads the next statement of the text program and looks its command word up,
// as readNextStatement does for the program's channel: empty statements are
// passed, and when reading fails the reader's status stays.
void readTextStatement(EngineGlobals& g, ProgramText& t);

// At the end of a line in a skip state: passes the lines ahead that hold only
// plain commands, leaving what reading them would have left (the error line
// is the last line passed). False, with nothing done, when the reader stands
// inside a line or the next line is not plain.
bool skipPlainLines(EngineGlobals& g, ProgramText& t);

// Places in the index, for running statements from their translations
// (translated_statements.h). Each answers no place where the index does not
// lead (a line not held as it stands, the end of the program).
//
// The statement the reader took last, when it came from the index.
StatementPlace readerPlace(const ProgramText& t);
// The statement the reader takes next.
StatementPlace nextReaderPlace(ProgramText& t);
// The statement read after the one at `p` (empty statements passed).
StatementPlace placeAfter(ProgramText& t, StatementPlace p);
// The first statement of the program.
StatementPlace firstPlace(ProgramText& t);
// The command code and argument text (as argumentText gives it) of the
// statement; false when its command word did not read (a status).
bool statementWord(ProgramText& t, StatementPlace p, CommandCode& code, std::string_view& argument);
// The translation kept for the statement; null without a place.
TranslationSlot* translationSlot(ProgramText& t, StatementPlace p);
// Leaves what reading the statement at `p` leaves (the reader after it).
void takeStatementAt(EngineGlobals& g, ProgramText& t, StatementPlace p);
// Its two halves: the reader after the statement, and what reading it leaves
// in the parser record (the line, the word, the command, the place).
void placeReaderAt(ProgramText& t, StatementPlace p);
void takeStatementRecordAt(EngineGlobals& g, const ProgramText& t, StatementPlace p);

// The index of `from` becomes that of `to`, whose lines are a copy of its
// lines.
void shareStatementIndex(const ProgramText& from, ProgramText& to);

}  // namespace engine
