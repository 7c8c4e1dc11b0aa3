#pragma once
// Joining chains of items: closing the near misses between chains and
// inside one chain. The chains themselves come from collectSectionChains
// (section_chains.h).
//
// A chain is closed when the start of its first item and the end of its
// last coincide (within 0.005). Engine thread only.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"

namespace engine {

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

// Joins the two open chains with the nearest pair of ends when that
// distance is below the tolerance (the earlier pair on ties; no line-type
// test), turned as joinNearestChains turns them and bridged by a cut line
// (line type 1) when the ends do not coincide. Afterwards each chain's gap
// is closed by closeChainGap (ratio 0.1) when the tolerance is below 10,
// otherwise only the gap of a single remaining chain. True when two chains
// were joined.
bool joinClosestChains(float tolerance, Chain** chains);

// Removes a jog of two short items between two long ones from a closed
// list of at least 6 items: the long items meet at their crossing (or the
// one's end meets the other's start) and the two short ones are freed.
// Without the flag one of the long items is a cut (line type 1) and the
// other is not, the short ones are below max(1.65 x tolerance + 0.005,
// 0.7) and the long ones above 0.1; with it both long ones are of line type
// 14, the short ones below 0.5 and the long ones above 3. True when a jog
// was removed.
bool findNearEndPoints(float tolerance, bool flag, Item** list);

// Extends chain ends onto nearby chains (chains whose boxes overlap within
// the tolerance are compared; the guard is 0.4 x tolerance). First, for each
// ordered pair A, B, cut where they cross: the nearest pair of ends under
// the tolerance, else an end of A against B's body (the foot more than the
// guard from B's ends; on a B whose first item's marker is 2 a foot within
// 0.005 of the end is refused). A join over a gap is refused when a third
// chain's end lies nearer to either point than the gap, and any join when a
// guard chain's end lies within the guard of either point. A straight piece
// (the line type of A's end item) bridges a gap above 0.005; a join on B's
// body splits B there (unless its marker is 2). Then each end of a chain
// whose marker is not 2 reaches the nearest point of another chain when
// that lies under the tolerance and nearer than every end of the others
// (the guard test again).
void extendChainEnds(float tolerance, const Chain* guards, Chain** chains);

// Makes each item's end meet the next item's start (the last item's end the
// first item's start) where they lie within the tolerance.
void snapChainJoints(Item* items, float tolerance);

}  // namespace engine
