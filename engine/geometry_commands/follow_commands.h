#pragma once
// FOLlow and MFOLLOW: new paths drawn along existing geometry. FOLlow traces
// the connected lines of the section from a start point to one or more
// targets (or round a loop), turning left or right at junctions, optionally
// offsets the path and adds its items to the design. MFOLLOW builds a path
// from coded points (straight lines, arcs through a middle point, runs
// traced along existing geometry) and stores it as a new section "F<n>".
// Both leave the engine's gap tolerance as they found it; on any failure
// nothing is added to the design.
//
// Handlers run inside the dispatcher with the current workspace and view.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void followCommand(const CommandCall& call);
void multiFollowCommand(const CommandCall& call);

// With GAP the engine's gap tolerance becomes GAP x the unit scale (at
// least 0.005).
void readGapOption();
// The status of a failed offset: 1 "UKLOOP", 2 "UKFEND", otherwise "UIKNON".
void setOffsetFailure(int code);

}  // namespace engine
