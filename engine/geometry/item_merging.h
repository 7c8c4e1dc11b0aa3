#pragma once
// Merging continuing items: runs of consecutive lines and arcs that
// continue each other become single items (two lines on one line one line,
// arcs on one circle one arc, and in the looser modes a bend within the
// tolerance of an arc that arc). The bridge and nick layouts of both items
// are joined along the merged item. Works in place on an item list: a run
// merges into its first item, the others are freed. Beziers are left alone.
//
// Modes (the caller chooses):
//   0  items with bridges are not merged; line type and pointage must match
//   1  as 0, bridges joined; nearly straight arc candidates become lines
//   2  anything merges (the longer item's line type is kept); every pair is
//      tried as an arc, with a tighter tolerance for large sweeps, and the
//      joint tangents only need to point the same way
//   3  as 2, but line type and pointage must match
//   4  as 0 with bridges joined, the marker bytes matching and the tighter
//      arc tolerance
//   5  as 0, neither item longer than 0.5
// Modes above 5 take the joint rule of mode 3 and the rest of mode 4.
#include "engine/base/item.h"

namespace engine {

void mergeContinuingItems(Item* list, float tolerance, int mode);
// Mode 1 when the flag is set, else mode 0.
void mergeContinuingItemsFlag(Item* list, float tolerance, int flag);
// Merges, turns nearly straight arcs into lines, then closes the list: a
// last end within the tolerance of the first start is moved onto it, and
// the last and first items are merged across the start when they continue
// each other (the list then starts at the former last item's start).
void mergeAndCloseList(Item** list, float tolerance, int mode);
// Arcs under a half turn whose sagitta is below tolerance + 0.005 + 5e-6
// radius become lines; then mergeContinuingItems in mode 1.
void flattenArcsThenMerge(float tolerance, Item* list);

}  // namespace engine
