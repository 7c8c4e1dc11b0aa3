#pragma once
// The undo commands' place in the dispatcher: BEGINUNDO and ENDUNDO bracket
// one step, NEWITEMS and OLDITEMS record items named on the command line,
// OLDVAR keeps a variable's value, SETUNDO sets the steps kept, the journal
// and undo on or off, FLUSHUNDO empties the history, LOG and LOGP keep plain
// texts with the step, UNDO takes a step back and REDO runs it again. The
// start-up routine adds them to the services record it builds.

#include "platform/status_word.h"

namespace engine {

struct CommandHandlers;

struct EngineContext;

void addUndoCommandHandlers(CommandHandlers& table);

// REDO's body: takes the first step of the redo list back and runs its
// records again, each command line through the statement runner.
void redoCommand(EngineContext* workspace);
// A redo with roll-back: the first redo step is replayed until a command
// fails (a warning counts as success); a failure, left in statusOut, puts
// the step back on the redo list as it was, its replayed records undone
// again. Unless single, a following step of drawing sizes only (DSIZE) is
// redone with it, and so on.
void redoGroup(EngineContext* workspace, bool single, platform::StatusWord* statusOut);

}  // namespace engine
