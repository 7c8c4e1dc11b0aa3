#pragma once
// The fold lists of five-fold vertex groups (kind 10) that share a fold,
// put in step so that the vertex solver meets the shared fold at the same
// position in both groups.
//
// Each group's narrowest pair is the fold between its two adjacent sectors
// of smallest sum (pickFiveFoldVertexFold); positions below are counted
// from it (d in one group, k in the other), modulo 5.
#include <cstdint>

namespace fold {

struct FoldGroup;
struct SceneDesign;

// For the kind-10 groups of the list from `first` on, in list order:
//  1. A group's folds at d - 1, then d + 1, are looked up at k - 1 and
//     k + 1 of the later kind-10 groups; the first group holding one is
//     paired with it: both are turned so that the shared fold stands at
//     position 1, kept in their direction when the fold lies one before
//     their narrowest fold ([p - 1, p, p + 1, p + 2, p + 3]) and reversed
//     when it lies one after ([p + 1, p, p - 1, p - 2, p - 3]); both take
//     alternate start 1.
//  2. The groups still at alternate start 0 look up their folds at d + 2,
//     then d + 3, at k + 2 and k + 3 of the later such groups; a pair is
//     turned so that the shared fold stands at position 0, forward when it
//     lies three after the narrowest fold and reversed when two after; both
//     take alternate start 2.
// A group is paired at most once a call; the per-position angles move with
// their folds. Turning is idempotent: a second call changes nothing.
// Answers the number of pairs made.
int32_t alignFiveFoldClosures(FoldGroup* first);

// alignFiveFoldClosures over all the design's fold groups (the fold-stack
// service).
void alignDesignFiveFoldClosures(SceneDesign* design);

}  // namespace fold
