#pragma once
// Nestings of two designs on a layout ("LAY.NEST.") and the mirroring of a
// layout's side-dependent variables (layout files, sheet margins, nest
// offsets, the die and stripping tools' horizontal extents) when the layout
// is turned to its other side.
namespace engine {

struct EngineContext;

// Rewrites "LAY.NEST." from the record's nest records; without any, deletes
// the group. Nothing for a workspace without a layout record.
void writeNestRecords(EngineContext* workspace);
// Turns the layout's variables to the other side; with recordUndo each group
// is kept in the undo group before it changes.
void mirrorLayoutVariables(EngineContext* workspace, bool recordUndo);

}  // namespace engine
