#pragma once
// The commands that reach outside the engine: DO runs an operating-system
// command line through the system shell, DIRectory shows or changes the
// process's current folder.
//
// Both ask checkProcessStartAllowed first: while a workspace loads, or while
// the command lines stored with a design run again, they answer "UICLNK" and
// neither start anything nor change a folder, so that opening a design can
// never run anything on this computer.
#include "engine/dispatch/dispatcher.h"

namespace engine {

// The text as typed (a pair of outer quotes blanked) goes to the shell as
// one argument; the engine waits for it. A shell that cannot be started
// writes "Op system error 1 from DO command." at the command level; a failed
// wait answers "UICLNK". A text of 4,096 bytes or more is refused with
// "UITBUF" and nothing runs; an empty one starts no shell.
void doCommand(const CommandCall& call);

// With a path (at most 132 characters, else "UITBUF"): makes it the current
// folder ("UFAVOL" when it cannot be). Then, without a path or at the command
// level, writes the current folder as one line.
void directoryCommand(const CommandCall& call);

// Closes what the engine has open before it stops, in a fixed order: every
// running program is ended and the rest of the input line dropped; then the
// journal ("Closing journal file.", "UIJCLO" when it cannot be closed), the
// TRACE file ("Closing TRACE file.") and channels 1 to 8 ("Closing GET
// file." or "Closing OUTPUT file." each), every line written through the
// text output. The paged files' record cursor is reset and the echo of typed
// characters is on again. Running it again finds nothing open.
void closeEngineFiles();

}  // namespace engine
