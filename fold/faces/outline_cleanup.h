#pragma once
// Clean-up of the outlines and chains that reach the folded model from
// design geometry: open chains joined into closed loops, short jogs between
// nearly collinear pieces merged, zig-zags and spurs of cut lines found and
// absorbed. Cut elements have line type 1 or 261 (102 slits also start the
// zig-zag walk); design units.
#include "engine/base/item.h"

namespace engine {
struct Chain;
}

namespace fold {

// Joins the chains of the list end to end, repeating while anything
// changes: a chain whose ends lie closer than 0.025 is closed and leaves the
// list; an open chain takes the nearest chain end within 0.025 of its own
// end (reversing that chain when met at its end) unless two or more chain
// ends lie there. Afterwards chains shorter than 0.025 in total are freed;
// in each closed chain every item starts where the one before it ends (the
// first where the last ends), and the closed chains are appended to
// *closed. Open chains stay in the list.
void joinChainsIntoLoops(engine::Chain** list, engine::Chain** closed);

// Merges each element with its successor (the last with the first) when
// both are longer than 0.0001 with the same line type, one is shorter than
// the short length, the successor starts within the gap tolerance of the
// element's end, the shorter one's far end lies within the tolerance of the
// longer one's line, the successor runs on beyond the element's end, neither
// is longer than 1.5 and 20 times the other, and the joint lies within the
// tolerance of the straight segment from the element's start to the
// successor's end: the element becomes that segment. Zero-length lines are
// then dropped.
void mergeShortJogs(engine::Item** list, float gapTolerance, float shortLength);

// With d = max(tolerance, 0.2) and e = 1.5 d: the list is turned to start at
// its longest cut or slit; then each cut element followed by cut elements
// shorter than e that return onto its line (ends within 0.025 of it,
// projecting between -0.4 d and e along it) absorbs them: the run is freed
// and the element extended to its last end.
void absorbCutZigzags(float tolerance, engine::Item** list);

// A cut element shorter than 1.6 x max(tolerance, 0.2) whose start lies
// within 0.025 of the end of the following element, or whose end lies
// within 0.025 of the start of the preceding one (the list wraps around).
bool isCutSpur(float tolerance, const engine::Item* list, const engine::Item* element);

}  // namespace fold
