#pragma once
// The automatic-dimension stage of an item scan (DIMension): it takes every
// item it is given and passes none on. It gathers the lines and arcs of the
// outermost section and, when that section ends, gives out dimension items
// only: a chain of horizontal and a chain of vertical DISTANCE dimensions
// between the significant x and y positions of the geometry, RADIUS
// dimensions for its arcs and ANGLE dimensions for sloped lines and for the
// tangents of arcs that start and end at whole degrees. Each dimension goes
// where its line and text meet neither the geometry nor the dimensions
// placed before it, preferring values that are whole multiples of 10, 5, 1,
// 0.5 or 0.25 (whole 64ths of an inch in inch designs) and short chains
// close to the geometry. A position the first pass along a chain leaves is
// dimensioned later: beside a mirrored pair, or, when its distance reads
// badly and a sloped line ends there, by that line's angle.
#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct EngineContext;

// The state of the stage, kept in the node's scan link.
void startAutoDim(EngineContext* workspace, ScanFilterNode* stage);
// One item from the stage behind (the item stays the caller's).
void autoDimItem(EngineContext* workspace, ScanFilterNode* stage, const Item* item);
// At the end of the input: what was gathered outside any section is
// dimensioned now; answers whether anything was.
bool finishAutoDim(ScanFilterNode* stage);
// Releases the state and everything it gathered.
void freeAutoDim(ScanFilterNode* stage);

// The preference score of a dimension value: with a unit scale of 10 or less
// 25 for a multiple of 10, 20 of 5, 15 of 1, 8 of 0.5, 6 of 0.25, else 0;
// with a larger one (inches) 4 for each halving of the value in 64ths that
// leaves a whole number, else 1 for a whole number of thousandths.
int niceValueScore(float length, float unitScale);

}  // namespace engine
