#pragma once
// A loop split in two along a path of pieces running across it: open loops
// (pieces of a candidate pool, each continuing the one before) and closed
// chains the path passes through, one side of each chain going to either
// half. With the search for the piece that continues a path and the test
// that tells a narrow chain from one that is a region of its own.
//
// Loops and chains are engine::Loop records; the caller owns every list.
// Pieces taken from a list are unlinked from it and handed on to another.
namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

// The first candidate that continues the target: its box overlaps the
// target's (0.005), its middle lies inside the loop (and outside the target
// when the two differ), one of its ends lies within 0.005 of the target's
// items (not on the target's start when the two differ) and, with a loop
// list, one of its ends lies within 0.005 of a loop of that list. It is
// unlinked from the candidates, its tree released and it is turned to
// start at the end touching the target. Null when none qualifies.
engine::Loop* takeAdjacentLoop(const engine::Loop* loop, const engine::Loop* target,
                               const engine::Loop* loops, engine::Loop** candidates);

// Whether the items, closed and made counterclockwise, vanish when offset
// inwards by 5 or enclose more than twice the area of that offset.
bool isNarrowPiece(const engine::Item* items);

// Traces a path across the start loop from the first piece (a candidate
// touching it from inside): after a loop, the first chain its end lies on
// (opened there and taken out of the chain list), else a candidate that
// continues it and touches a chain, else, while chains remain, any that
// continues it; after a chain, a candidate that continues it and touches a
// chain, else one that touches the start loop, else, while chains remain,
// any. The path closes where a loop ends on the start loop, or a chain
// passes through one of the start loop's corners. The loops of the path go
// whole into both halves; a chain's stretch from where the path arrives to
// where it leaves goes to the second half and its other side to the first.
// The start loop takes the first half (closed by its own stretch from the
// path's start to its end), a new loop with the second half follows it in
// the loop list; where a half touches itself at a point after a closing
// chain it is split there into two loops. Pieces once passed go to the
// output list, but for a chain that is no narrow piece: it becomes a
// counterclockwise loop of its own in the loop list (after the start loop
// when it closed the path). When the trace finds no piece to go on with,
// the start loop is left as it is, every piece traced goes to the output
// list and the result is false.
bool splitLoopAlongPath(engine::Loop* start, engine::Loop* firstPiece, engine::Loop** loops,
                        engine::Loop** chains, engine::Loop** candidates, engine::Loop** output);

}  // namespace fold
