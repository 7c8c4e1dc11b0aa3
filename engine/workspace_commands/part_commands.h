#pragma once
// Commands on the parts of a canvas and on the design's grain and side:
// "GRAIN" sets the grain direction of the design ("GRAIN") or of one part
// ("STDR.P<n>.GRAIN"), with "ROTate" also turning it; "SIDE" sets the design
// side "SIDE" and a board side ("DSIDE" or "DB<n>.BOARD.DSIDE"), with
// "NEGate" also turning the selected groups over; a change of the design side
// alone gives the design and every live part of a canvas the other board side.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;

void grainCommand(const CommandCall& call);
void sideCommand(const CommandCall& call);

// Keeps the old value of the variable for undo when the workspace records
// variables; a failure to keep it is dropped.
void saveVariableForUndo(EngineContext* workspace, std::string_view name);
// saveVariableForUndo, then the number is written.
bool setVariableWithUndo(EngineContext* workspace, std::string_view name, float value);

// The other side of the side-bevelled line types: "TYPES.TP<k>.WIDTH" is
// negated (its old value kept for undo) for every type k of 1.."TYPES.NTYPE"
// with "GENTP" 13 or "SIDBEV" (with halfNotched also "HNOTCH"); with a part
// filter only for the types no line outside its parts uses. The type tables
// are loaded again when a width changed. The status word is left as it was.
void flipSideBevelTypes(EngineContext* workspace, bool halfNotched);

// Installs "GRAIN" and "SIDE" into the dispatcher.
void installPartCommandHandlers();

}  // namespace engine
