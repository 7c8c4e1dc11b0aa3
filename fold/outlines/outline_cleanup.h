#pragma once
// Clean-up of the outlines and chains that reach the folded model from
// design geometry: open chains joined into closed loops, short jogs between
// nearly collinear pieces merged, zig-zags and spurs of cut lines found and
// absorbed. Cut elements have line type 1 or 261 (102 slits also start the
// zig-zag walk); design units.
#include "engine/base/item.h"

namespace engine {
struct Chain;
struct ItemTreeNode;
}  // namespace engine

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

// Closes small gaps between collinear straight elements of the list: for an
// element P and a later element R on P's line (both turned to run the same
// way), the gap from P's end to R's start (when not longer than 10) is
// blocked by a line of the section that crosses it or by another element of
// the list that crosses it (for a gap of at most 1.5: that crosses P within
// 1.5 of the gap), and bridged by a line of the section lying along it. An
// unblocked gap that is bridged turns the bridge into line type 14; an
// unblocked gap of at most 25.4 shorter than the gap limit is marked by a
// circle of line type 4 at its middle (diameter 0.028 times the larger side
// of the section's box) appended to *marks. In either case P and R of the
// same line type become one element: P runs on to R's end and R is freed.
void markCollinearGaps(const engine::ItemTreeNode* section, engine::Item** list, float gapLimit,
                       engine::Item** marks);

// Nothing when the list's cut lines (line type 1) make up more than a fifth
// of its length. Otherwise each two consecutive straight cut lines whose
// tangents agree at the joint (dot above 0.9) and whose joint lies within
// the tolerance of the segment from the first's start to the second's end
// become that one segment.
void mergeStraightCutPairs(float tolerance, engine::Item** list);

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

// Joins the edge strips laid along one fold. A strip is a chain of kind
// (code) 3 or 4 of exactly four items of which one is a fold-type element
// (a foldable line type, 101, 103, 108 or 109); the strips leave the chain
// list. For each item of the given lists, the strips whose fold element's
// middle lies within 0.005 of it are taken in list order, and a strip
// merges with the next when its fold element ends where the next one's
// starts and the item after its fold element meets the next strip's last
// item (the side they share): the shared side goes, the first fold element
// runs on to the second's end and the second strip's other items follow, the
// second chain record being released. All strips then go back to the end of
// the chain list.
void mergeFoldStrips(const engine::Item* const* lists, int32_t count, engine::Chain** chains);

}  // namespace fold
