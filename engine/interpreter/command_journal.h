#pragma once
#include <string_view>
// The journal of typed commands: while a journal file is open, the typed
// statements of the commands it keeps are written to it as they run, in lines
// of at most 80 characters; a longer statement is cut (preferably after a
// ";", else a blank, else a "," among its characters 55 to 78, else after
// character 78) and each piece but the last ends in "&". Statements that
// follow on the same typed line continue the journal line after a ";".
#include "engine/session/engine_globals.h"

namespace engine {

// Keeps the typed statement in commandLine for the journal when a journal
// is open (at typed input only).
void noteTypedStatement(EngineGlobals& g);
// Writes the kept statement when its command is journaled; more statements
// follow on the typed line when moreFollow is set.
void journalTypedLine(EngineGlobals& g, bool moreFollow);
// Whether statements follow the one just taken from the typed line.
bool moreTypedStatements(const EngineGlobals& g);

// A prompt's answer on the journal as a line of its own, after the pending
// typed text (ended as a line first); nothing without a journal.
void journalAnswerLine(EngineGlobals& g, std::string_view answer);

}  // namespace engine
