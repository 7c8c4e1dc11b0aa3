#pragma once
// Wide annotation strokes as filled outlines. The explosion of annotations
// (annotation_explode) wraps the pieces of arrows and dimensions into stroke
// groups: SECTION items of class 1000..1999 whose fill mode asks for their
// lines to be stroked at the group's width (1 lines, 5 head outlines; 11 and
// 15 the same plus a fill). Consumers that can only fill areas take each
// connected run of such lines offset by half the width to both sides and
// closed by end caps: every closed outline becomes a group of its own, the
// SECTION "P<count>" of fill mode 20 with LINE items of line type 14.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// Cap shapes of an outline's ends.
inline constexpr int kCapStraight = 0;
inline constexpr int kCapRound = 1;
inline constexpr int kCapSquare = 2;

// The line type that marks where a chain is cut before outlining.
inline constexpr int16_t kSplitMarkerType = 98;
inline constexpr int16_t kOutlineLineType = 14;
inline constexpr int16_t kOutlinePieceFillMode = 20;

// Converts every stroke group of the flat list (SECTION ... END nesting) in
// place: its lines outlined, its other items dropped; a group of fill mode
// 11 or 15 stays a plain fill (mode 10) followed by a copy (name with "S")
// holding the outlines. Widths below 0.1 are outlined at a scale that
// brings them to 0.1 (1000 for widths below 0.0001).
void outlineWideStrokeGroups(Item** list);

// Outlines one connected chain (lines and arcs, each starting where the one
// before it ends) at width w with the caps of fill mode m into outline
// groups of class cls, numbered on from *number, counted on from *count;
// the chain is consumed. Parts that come within the width of each other,
// arcs of more than half a turn and nearly closed chains are cut apart
// first; a part that cannot be outlined is cut in two and retried.
Item* outlineStrokeChain(float w, int m, int16_t cls, int16_t* number, int16_t* count, Item* chain);

// One piece: its two sides offset by w / 2 joined by caps into one closed
// outline group; a piece whose sides meet gives the circle of radius w / 2
// about its middle. Null with *failed set when the sides cannot be joined.
Item* outlineStrokePiece(float w, int m, int16_t cls, int16_t number, int16_t count, const Item* piece,
                         bool* failed);

// Joins the left path (kept, extended) and the right path (consumed) into
// one closed outline: a cap from the left path's end to the right path's
// start, the right path, a cap back to the left path's start (shaped for
// shapes above 0). When the paths start or end at one point the left path
// is freed and *left becomes null.
void closeOutlineWithCaps(int shape, Item** left, Item* right);

// The cap from a to b: the straight line (0), the half circle over a-b
// (1), or three straight pieces reaching |ab| / 2 beyond (2). A new list.
Item* capShape(int shape, Point2D a, Point2D b);

// Arcs of positive radius sweeping more than 5.969026 rad become the
// straight line between their ends.
void straightenFullArcs(Item* list);

}  // namespace engine
