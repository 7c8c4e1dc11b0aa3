#pragma once
// Small item-list routines of the edge strips, relief notches and bend-chain
// entries: an edge line registered once in a list of rungs and split for the
// next strip; the ends of fold pieces drawn off sideways onto the cut lines
// that follow them; the entry whose point lies nearest to a point marked.
// Nothing here keeps state; the lists and items stay their owners'.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
struct LineItem;
}  // namespace engine

namespace fold {

struct EdgePiece;

// Registers the line in the list: unless an item of the list passes within
// 0.005 of the line's middle, a copy of the line with the line type
// (reversed with the flag) goes at the head of the list. The line itself is
// then split in two: at its middle, or for line type 105 at 0.4 (reversed)
// or 0.6 of its length; a line shorter than 0.001 at its start.
void registerEdgeLine(engine::LineItem* line, int16_t lineType, bool reverse, engine::Item** list);

// In the chain, each plain piece (line type 14) followed by a cut (line type
// 1) ends 0.02 off to its side (the left going backwards, the right going
// forwards; both directions are walked) and a copy of the cut runs from
// there to 0.06 along the cut, which starts there; a chain of three pieces
// whose piece reaches over the cut meets it at the crossing instead. The
// pieces done get line type 102. The second list is turned round with the
// chain while it is walked backwards.
void joinFoldEndsToCuts(engine::Chain* chain, engine::Item** second);

// A jog of the pieces round the end of item A where it meets item B: the
// joint next to the chosen end of the pieces (1: the end of the first piece,
// 2: the start of the last) must lie on A and on B (within 0.005, more than
// 0.005 from their ends), and the next piece must leave A's line (more than
// 0.02 off it 0.1 from the joint). Then the end piece ends at A's end E, a
// copy of the next piece runs from E to the point J 0.02 along that piece,
// which now starts (ends) at J, and the outline item nearest J is cut at J
// and at E. True when the jog was made.
bool jogAroundItemEnd(const engine::Item* a, const engine::Item* b, int end, engine::Item** pieces,
                      engine::Item* outline);

// The caps of a ring of edge pieces: a piece without an end cap gets the
// line (type 1) from the end of its elements to the end of its extended
// offset, cut in five on layer 2 at o2/o6, o3/o6, o4/o6 and o5/o6 of its
// length (o1..o6 its offsets); a piece without a cap opening the next piece
// gets the line from the start of the next piece's extended offset to the
// start of its elements (the last piece's next is the first).
void splitEdgePieceCaps(EdgePiece* pieces, int count);

// An entry naming a point of a table by its index, with a flag.
struct PointEntry {
  int32_t point = 0;
  int32_t flag = 0;
};
// Sets the flag (1) of the entry whose point lies nearest to the point (the
// first of equals) when it lies within 0.5.
void markNearestEntry(PointEntry* entries, int32_t count, const engine::Point2D* points, engine::Point2D point);

}  // namespace fold
