#pragma once
// "MOVELASSO": moving what a lasso selected. The selection comes as three
// item lists: the command's own references (items wholly inside), "STARTPT"
// (items whose start is inside) and "ENDPT" (items whose end is inside);
// the position options give the move.
//
// Without "KEEp", or with "KEEp 0", the items wholly inside move by the
// transform (texts only when "KEEp" is given), lines, arrows, distance
// dimensions and Beziers of the start list get their start moved, and
// lines, Beziers, arrows and distance dimensions of the end list their end
// (an arc keeping its other end, turned and scaled about it; a line's
// bridges laid out again). With "KEEp" above 0 the three lists go to the
// stretching move of engine/item_commands/lasso_stretch.h.
//
// Every changed item is kept for undo before the move and noted after it.
// A lasso over an ejection-rubber piece is refused with "UICSYS" before
// anything changes (engine/diemaking/rubber_edit_target.h). No lists: nothing
// changes and the status stays blank.
#include "engine/base/transform2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemListEntry;

void moveLassoCommand(const CommandCall& call);

// The move of the three lists (each may be null) in the workspace; keep and
// keepGiven as "KEEp" gives them. Undo notes are the caller's.
void moveLassoItems(EngineContext* workspace, const ItemListEntry* inside, const ItemListEntry* starts,
                    const ItemListEntry* ends, int keep, bool keepGiven, const Transform2D& move);

}  // namespace engine
