#pragma once
// Outlines offset by edge class. Bleed, print-area and coating outlines lie
// at a distance from a closed outline that depends on the kind of edge each
// stretch follows: cut edges (line type 1), outside coating edges (85) and
// all other edges. The outline arrives already offset by one common
// distance; offsetByLineClass moves each stretch on to the distance of its
// class and rejoins the stretches at their corners.
//
// Only marked items (the layer field, a line's pointage, not 0) take a class
// distance; unmarked ones keep the common one. Loops are counterclockwise
// lists of lines and arcs; a positive offset grows them (to the right of
// travel). Lists given in/out are replaced; new items belong to the list.
#include "engine/base/item.h"

namespace engine {

struct Chain;

// Distances of the classes: the common distance a already applied to the
// loop, then the distances of cut, other and coating edges.
struct ClassDistances {
  float applied = 0.0f;
  float cut = 0.0f;
  float other = 0.0f;
  float coating = 0.0f;
};

// The offset still owed to an item: its class distance less the applied one
// for a marked item, 0 for an unmarked one.
float classOffsetOf(const Item& item, const ClassDistances& distances);

// Replaces the loop by its stretches offset to their class distances and
// joined again; the loop is emptied (freed) when the stretches cannot be
// rejoined. A loop whose items all owe no offset is left as it is.
void offsetByLineClass(const ClassDistances& distances, Item** loop);

// Joins the end of chain A to the start of chain B: at their cheapest
// crossing, else by extending A's last or B's first item to meet the other
// chain, else by a straight bridge. True on success; on failure both chains
// are emptied. The chains' boxes are renewed.
bool joinOffsetChains(Chain* a, Chain* b);

// Merges collinear items of the loop, then straightens every
// counterclockwise arc of radius at most limit + 0.005 that is shorter than
// a fifth of the loop into the line between its ends.
void squareSmallCorners(float radiusLimit, Item** loop);

}  // namespace engine
