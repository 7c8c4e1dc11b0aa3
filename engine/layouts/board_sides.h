#pragma once
// The knife side of a design or canvas part set with undo: the die side's
// old value is kept in the current undo group first, and a canvas's own
// side takes its manufacturing parts along.
namespace engine {

struct EngineContext;

// setDieSide (part 0 or less: the design) with the die side's old value kept
// in the current undo group when the workspace records undo.
void setDieSideUndoable(EngineContext* workspace, int part, bool positive);
// In workspace mode 1: setDieSideUndoable for the part; for the design of a
// canvas (part 0) also for every part of type 1, in part order.
void setDieSideWithParts(EngineContext* workspace, int part, bool positive);

}  // namespace engine
