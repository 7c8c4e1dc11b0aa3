#pragma once
// SELection: marks items of a design by position, by item references, by
// section class or by drawing style (stroke, fill, stroke width, colour),
// keeps them in the engine's selection table (engine/session/selection_table.h)
// and, with VARiable, writes them as reference text into a text variable.
// COOrd picks the item at a point into the workspace's picked items (COOrd
// without a point forgets them). The front end resets and compacts the
// table between statements.
#include "engine/dispatch/dispatcher.h"
#include "engine/session/selection_table.h"

namespace engine {

void selectionCommand(const CommandCall& call);

// The table emptied; with a workspace also its picks.
void resetSelection(EngineContext* workspace);
// Entries that cover a whole section become that section's item number in
// its parent (not the workspace's root, nor a drawing-unit section "U" and a
// blank or digit, "D" and a blank), kept in item order within the parent's
// entries; merged is set when any entry was rewritten. False with "UITBUF"
// when the section text would pass its limit.
[[nodiscard]] bool compactSelection(EngineContext* workspace, SelectionTable& t, bool& merged);

void addSelectionCommandHandlers(CommandHandlers& table);

}  // namespace engine
