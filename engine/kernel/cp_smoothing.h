#pragma once
// The smoothing of the periphery runs (line type 103) of a counter-plate
// region loop: zig-zags are taken out where nearly consecutive items can
// meet at one point or two items can become one three-point arc, corners
// get the largest fillet the design, the settings' design tree and the
// insert loops leave room for, long items are halved and the first items of
// an open run are straightened. Distances come from the CP settings
// (cp_settings.h): offset w, tool radius, clearance. With every setting 0
// the reach and step are 0: nothing is removed and no fillet is made.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;

// Where two nearly consecutive items meet, if they do.
struct MeetingPoint {
  bool met = false;
  Point2D point;
};

// Fillets and smooths every run of line type 103 of the region list; t1 is
// the tree over the design copy, tu the tree over the design and its loops.
void smoothPeriphery(const ItemTreeNode* t1, const ItemTreeNode* tu, Item** list);
// Removes zig-zags of the run by meeting points (reach a, falling to a / 2
// near the design of the tree) and three-point arcs (step b); changed
// reports whether anything was removed.
void smoothZigZags(const ItemTreeNode* tree, float a, float b, Item** run, bool* changed);
MeetingPoint meetingPoint(const LineItem& x, const LineItem& y, float reach);
// Replaces the first items of a run of 3 or more by one arc or line when
// that stays close to them and clear of the design.
void straightenRunStart(const ItemTreeNode* tree, Item** run);
// Halves (once) every item of line type 103 longer than the limit.
void splitLongPeriphery(float limit, Item* list);
// Halves, repeatedly, every arc not of line type 102 that sweeps more than
// the limit and is longer than a fifth of the offset setting.
void cpSplitLongArcs(float limit, Item* list);

}  // namespace engine
