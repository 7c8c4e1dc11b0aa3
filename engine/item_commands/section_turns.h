#pragma once
// Whole-section turns of "SIDE … NEGate" and "GRAIN … ROTate": the design
// (or one canvas part) is turned over in x, or given a quarter turn, in place.
//
// SIDE mirrors x; in a sheet layout (mode 3) the mirror keeps the box of
// ":SHEET" where it is and the rubber outlines are reversed afterwards.
// GRAIN turns by +90 degrees when the "ROTate" angle is zero or positive (or,
// without an angle, when the positional value is 1.5 or less), else by -90;
// with a part the turn is about the centre of the part's box.
//
// The sections turned are the top-level sections numbered 0.99 to 251.00,
// except those of classes 11 and 13: each whole, or in a canvas its "P<n>"
// sub-sections of the active parts (below "U" in a section whose name begins
// "S "); with a part only that part's "P<n>" contents. Every turned range is
// kept for undo as it was and as it became.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;

// command: the code of "SIDE" or "GRAIN"; part: 0 for the whole design.
void turnWholeSections(EngineContext* workspace, EngineView* view, CommandCode command, int part);

// Reverses the direction of the rubber outlines: in the top-level sections
// "RUBBER" and then "RCOVER", every sub-sub-section of class 1000 whose name
// begins "R" has its items reversed as one list and numbered again below
// 299.00 (or, when it holds sections, each of those).
void reverseRubberOutlines(EngineContext* workspace);

}  // namespace engine
