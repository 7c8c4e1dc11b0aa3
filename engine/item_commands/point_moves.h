#pragma once
// Commands that move single end points of stored items in place.
//
// "MOVEPOINT FROm p POSition q" (or "BY v", q = p + v) moves every line,
// arc, Bezier and arrow end that lies on p (within 0.005 in x and in y) to
// q, stretching the item: a line's start or end is set, an arc is turned
// and scaled about its other end. A move of at most 0.001 puts a line's or
// Bezier's end exactly on q; one of at most 0.006 leaves an end that is
// already closer to q than half its distance to p. A bridge flush with the
// moved end stays flush unless the line became shorter by half a bridge
// width or more. "UIDMIS" without FROm or without both POSition and BY.
//
// "TRANSPT 'START(sect,n) END(sect,m) ...' <position options>" moves the
// start or end point of each named line, arc or Bezier by the placement
// ("UIDINV" for another keyword, a reference without "(" or a malformed item
// number; "UILDAT" for an item of another kind; the first failure ends it).
//
// Each changed item is kept for undo before it changes and noted after,
// and drawn again. An edit of an ejection-rubber piece is refused with
// "UICSYS" before anything changes (engine/diemaking/rubber_edit_target.h).
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct Item;

void movePointCommand(const CommandCall& call);
void transformEndPointsCommand(const CommandCall& call);

// A line's first bridge put back flush with its start: its position becomes
// half the width, and the layout is stored on the line.
void setFirstBridgeFlush(Item* item, float width);

}  // namespace engine
