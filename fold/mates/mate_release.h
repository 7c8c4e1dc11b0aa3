#pragma once
// Undoing a mate connection: the mate folds (glue folds) and fold groups the
// connection made in its designs, and the closure glue a closure mate made
// in its own design; and finding fold groups by their faces.
//
// Group kinds released: 0 to 7 and 10 (groups made by mates) and 11 (the
// glue group of a four-panel closure); groups of kinds 8, 9 and 12 and up
// belong to other closures and stay. Removed groups go back to their free
// list unless the caller takes them (an out-list, linked through next).
//
// A mate in closure state 4 keeps its mate folds: they are only marked 2.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldGroup;
struct Mate;
struct SceneDesign;
struct StateSnapshot;

// The last kind-2 group of the design that holds at least three of the five
// panels of its closure analysis; null without one.
FoldGroup* findClosureFoldGroup(const SceneDesign* design);

// Unlinks the group from the design's list and pushes it onto *out when
// given, else frees it; nothing when the group is not in the list.
void removeFoldGroup(SceneDesign* design, FoldGroup* group, FoldGroup** out);

// Undoes what connecting the mate and its partner made in the designs: their
// mate folds, the fold groups that are theirs or hold the mate's fold, and
// the closure glue of a closure mate. Every mate of the designs that held a
// removed group forgets its groups.
void releaseMate(engine::EngineContext* workspace, SceneDesign* const* designs, int32_t count, Mate* mate,
                 StateSnapshot* snapshot, bool reopen);

// Undoes the closure glue the mate made in its design: its first group, and
// when the closure analysis was erected (level 2: the mate made no group or
// a kind-11 one) or found (level 1) the analysis' flap mates (level 1 its
// base mates too), the design's kind-11 groups and the closure states of
// its mates, which are recorded in the snapshot first. With keepIfOpen an
// analysis not erected (not found) is left as it is.
void releaseClosureGlue(engine::EngineContext* workspace, Mate* mate, bool keepIfOpen, FoldGroup** out,
                        StateSnapshot* snapshot);

}  // namespace fold
