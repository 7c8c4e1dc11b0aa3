#pragma once
// The fold loops a mate closes: when two faces are mated, the folds taken
// off them are walked face by face across the designs' folds; a fold whose
// two faces the walk has both reached closes a loop of faces, which the
// fold stack turns into a fold group.
//
// Faces are marked through their walk mark; the caller clears the marks of
// both designs and marks the two mated faces first. Every fold the walk
// takes off a design's fold list is back in it afterwards.
#include <cstdint>

#include "fold/creases/fold_stack.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct SceneDesign;

// Walks the folds of list A (from `first`, linked through nextFold, taken
// off the designs' fold lists by the caller; `second` may be `first`'s
// design). Each pass takes A's first fold f with its two faces (those of
// the last kind-4 group pairing it with another fold p, which is set
// aside); from the second pass on a face's glued partner face stands in
// for it. A fold whose faces the walk has both reached closes a loop when
// the fold stack finds one; otherwise the walk reaches the face and the
// folds touching it join A (directly or through a mate) or are set aside
// (through their paired fold). A fold without two distinct faces, or a
// broken one, ends the walk. With loops found, the new groups of `second`
// are aligned and the first of them returned, else null. Both designs'
// fold lists are rebuilt from their fold orders (folds outside the order
// kept behind them) and their placed-fold lists emptied.
// The loop search and the alignment are the walk's (by default the fold
// library's own, fold/creases/fold_stack.h).
FoldGroup* closeFoldLoops(SceneDesign* first, SceneDesign* second, Fold* listA,
                          const FoldStackServices& services = foldStackServices());

// The closing of fold loops as the mate folds call it: the folds (taken out
// of the designs' folding orders) are walked as list A with the two mated
// faces' marks already set, and the new groups (up to `room`) written to
// *groups; returns their count.
int32_t closeFoldLoopsOfFolds(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                              FoldGroup** groups, int32_t room);

// 1 when the face is one of the fold's faces; 2 when it is a face of the
// (different) fold paired with it; 3 when a connected mate of the design on
// the face has a partner on one of the fold's faces; else 0.
int32_t faceRelationToFold(const SceneDesign* design, const Fold* fold, const Face* face);

}  // namespace fold
