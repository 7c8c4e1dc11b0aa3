#pragma once
// The chain builder of the fold engine and of much of the 2D engine:
// collectSectionChains turns a list of loose line, arc and Bezier items into
// chains, runs of items that follow each other end to start, each run
// directed one way and every item copied into exactly one chain.
//
// A chain starts at the first item of the list not yet taken (the seed,
// which keeps its direction), grows forward from its last item and then
// backward from its first, one item at a time: a step joins the one item
// whose end meets the chain's end, and stops where no item or more than one
// would join (a junction ends every run that reaches it; its branches make
// chains of their own), where the only one is taken already (a closed run
// stops at its seed), or where the one is of another line type or pen. The
// mode says which neighbours are counted at an end, whether an item may be
// joined reversed and whether a joint may turn by more than a limit angle:
//
//   mode  neighbours counted             reversed joins   turn limit  seeds
//   0     same line type and pen         yes (1)          no          every item
//   1     as mode 0                      yes (1)          yes         every item
//   2     every line, arc and Bezier (2) yes (1)          no          every item
//   3     as mode 2                      no               no          every item
//   4     as mode 2                      no               yes         every item
//   5     as mode 0                      no               no          bridged lines and arcs (3)
//   6     every one, and all match       yes (1)          no          every item
//
//   (1) unless the item's line type makes its two sides different;
//   (2) the chain continues only onto one of the same line type and pen, so
//       a single neighbour of another kind ends it as well;
//   (3) only lines and arcs with at least one bridge start a chain; the
//       items of other runs are dropped.
//
// Ends coincide when both coordinates differ by less than 0.005. A tolerance
// above 0.005 also joins a line or arc whose start lies within it of the
// chain's end (or, going backward, whose end lies within it of the chain's
// start) while the chain's end lies within 0.005 of its line or circle; the
// joined copy is then moved onto the end. Items of other kinds make chains of
// one item each (outside mode 5).
//
// Engine thread only; nothing persists between calls.
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;

// The modes above.
inline constexpr int kChainMatching = 0;
inline constexpr int kChainMatchingWithinTurn = 1;
inline constexpr int kChainAnyNeighbour = 2;
inline constexpr int kChainAnyNeighbourForward = 3;
inline constexpr int kChainAnyNeighbourForwardWithinTurn = 4;
inline constexpr int kChainBridged = 5;
inline constexpr int kChainAll = 6;

// The chains of the list, in the order they were made, linked through next;
// each holds its copies start to end and the box of them widened by 0.005,
// every other field zero. The list is consumed: its items are freed, also
// when nothing is returned. The workspace (may be null) gives the line-type
// table that says which user line types (41 to 79) are side-dependent;
// without it only 268 and 270 are. limitAngle (radians) counts in modes 1
// and 4; a tolerance of 0.005 or less counts as 0.005.
Chain* collectSectionChains(EngineContext* workspace, Item* items, int mode, float limitAngle,
                            float tolerance);

// Copies of the list's lines, arcs and Beziers, in order (null for none):
// the input of callers that chain only those and keep their list.
ItemListPtr copyPathItems(const Item* list);

// Whether the line type's two sides differ, so that an item of it is never
// reversed: a user line type (41 to 79) of the workspace's table whose style
// is 3, 9, 10, 11 or 12, or 14 with the generic type 1; otherwise (outside
// 41 to 79, or without a workspace) the types 268 and 270.
bool isSideDependentLineType(EngineContext* workspace, int16_t lineType);

}  // namespace engine
