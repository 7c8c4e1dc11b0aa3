#pragma once
// Building and joining chains of items. collectSectionChains gathers the
// lines, arcs and Beziers of a list into chains of items whose ends meet,
// continuing at every junction along the smoothest neighbour; the joining
// operations close the near misses between chains and inside one chain.
//
// A chain is closed when the start of its first item and the end of its
// last coincide (within 0.005). Engine thread only.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;

// Chain continuity: any neighbour meeting the end, or only one turning by
// no more than the corner angle.
inline constexpr int kChainAnyTurn = 0;
inline constexpr int kChainWithinCorner = 1;

// The chains of copies of the list's lines, arcs and Beziers (other kinds are
// left out; the list is unchanged). An item continues a chain when one of its
// ends lies within the tolerance (at least 0.005) of the chain's end, turned
// around when its end is the one that meets; of several, the one turning
// least. A chain grows at its end, then at its start, and stops when it
// closes. Each chain has its box and the identity placement.
Chain* collectSectionChains(EngineContext* workspace, const Item* items, int mode, float cornerAngle,
                            float tolerance);

// Joins the first pair of open chains, in list order, whose first items share
// a line type and have a pair of ends nearer than the tolerance; both are
// turned so that the first's end meets the second's start. With bridge a
// straight line (the second's line type, or 0 with plainBridge) spans the
// gap when the ends do not coincide. In end-count mode the counters of the
// joined ends (userInts[0] start, userInts[1] end) must be at most 1. The
// second chain's record is released. 1 when two chains were joined.
int joinNearestChains(float tolerance, bool bridge, bool plainBridge, bool endCountMode, Chain** chains);

// Joins open chains until no pair is nearer than the tolerance (bridged when
// mode > 0, plain bridges when mode > 2); with mode > 0 each chain's own gap
// is closed too: in mode 4 when the gap is below the tolerance, the chain
// longer than the tolerance and than twice the gap; in the other modes when
// the gap is below the tolerance and the chain longer than 10 x tolerance.
// Overlapping ends are cut back onto each other; a gap still above 0.005 gets
// a straight closing line (line type 0 in modes 3 and 4). Modes 2 and 4 then
// make every item of the chain meet the next exactly. True when anything
// changed.
bool joinOpenChains(float tolerance, int mode, Chain** chains);

// Appends a straight closing line (line type 1) when the chain's gap lies
// between 0.005 and the tolerance and is below ratio x its length. True only
// when a line closed a gap above 0.5.
bool closeChainGap(float tolerance, float ratio, Chain* chain);

// Makes each item's end meet the next item's start (the last item's end the
// first item's start) where they lie within the tolerance.
void snapChainJoints(Item* items, float tolerance);

}  // namespace engine
