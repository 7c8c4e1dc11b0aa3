#pragma once
// DEFSUBrout: a local subroutine of the running program level. The
// subroutine starts just after the statement (in a command-text file the
// line and column the reader stands at, line * 256 + column; in a compiled
// program the I-code position of the next statement) and goes at the head
// of the level's subroutine list, where GOSUB looks for it first.
#include "engine/dispatch/dispatcher.h"

namespace engine {

// The name is the positional text, upper-cased unless LOWercase is given;
// without it the subroutine stays in the list with an empty name and the
// status is "UIDMIS".
void defineSubroutineCommand(const CommandCall& call);

}  // namespace engine
