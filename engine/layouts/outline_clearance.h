#pragma once
// Clearances between placed outlines measured outline to outline along one
// axis, and the VDIST command.
//
// An outline is a closed list of lines and arcs, counter-clockwise. Its
// profile is the run of it from its leftmost start point to its rightmost
// start point in list order (continuing past the end to the start): the
// lower side of a counter-clockwise outline, the upper side of a reversed
// one. The clearance from A up to B is the smallest vertical distance from
// A's profile up to B's over the x range they share (verticalClearance).
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// The profile of an outline as new lines of line type 1 and pointage 2.
Item* outlineProfile(const Item* outline);
// Makes a profile single-valued in x: items running backwards are made
// vertical (at their start for a falling item of an upper profile or a
// rising one of a lower profile, else at their end) and their neighbours
// follow; at most 10 passes. Whether anything changed.
bool monotoneProfile(Item** list, bool upper);
// The clearance from copy A of the outline to copy B, vertically or, with
// horizontal, along x.
float placementClearance(const Item* outline, const Transform2D& placementA, const Transform2D& placementB,
                         bool horizontal);
// The clearance from outline A up to outline B after both are turned by
// quarterTurns quarter turns counter-clockwise.
float outlineClearance(EngineContext* workspace, const Item* outlineA, const Item* outlineB, int quarterTurns);

// Pushes the entries of a layout's entry section (":L1") towards the sheet's
// left and then its bottom margin (the sheet of canvas part n) until each
// keeps the sheet's gutter to its neighbour, outline to outline; an entry
// within 0.05 of a margin is put onto it. A design without an outline is
// measured by its box.
void tightenLayout(EngineContext* canvas, int part, EngineContext* layout, ItemTreeNode* entrySection);

}  // namespace engine
