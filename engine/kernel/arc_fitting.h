#pragma once
// Arc fitting over runs of items: each longest run of consecutive, smoothly
// connected lines and arcs that stays within a tolerance of one arc becomes
// that arc (or a straight line when the run is straight), while a long item
// that dominates its run and does not lie on the arc is kept. A companion
// merges a list in both directions and keeps the list's own items wherever
// the two merges disagree, so that the result does not depend on the list's
// direction.
//
// Both work in place on plain item lists (the list's first item stays the
// first node). Runs are made of LINE items only: a Bezier ends a run.
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The marker byte of items that must not be absorbed when fitArcsOverRuns is
// asked to keep marks (the split points of splitChainAtPointInPlace).
inline constexpr uint8_t kKeepItemMarker = 2;

// Replaces runs of at least two items by their fitted arc or line. With
// keepMarks, items marked 2 neither start nor join a run, short runs of long
// items are kept, and fitted items lose their mark.
void fitArcsOverRuns(Item* list, float tolerance, bool keepMarks);
// The run's longest item when the run must not be replaced by the arc
// (which may be straight), else null.
Item* dominantItemOfRun(bool keepMarks, Item* run, const SegmentGeom& arc);
// Merges copies of the list forward and backward (mergeContinuingItems, mode
// 1) and gives the list the forward result, except that wherever the two
// differ the list's own items over that stretch are kept.
void mergeContinuingItemsBothWays(Item* list, float tolerance);

}  // namespace engine
