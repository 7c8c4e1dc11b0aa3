#pragma once
// How one outline lies on another, and which mate of a design answers a
// given one.
//
// matchChains looks for the rigid placement (a rotation then a translation,
// with the mirror flag followed by the mirror x' = -x) that carries item
// list A onto item list B: first the one that puts A's start on B's start,
// then, pair by pair, those that put an end of one of A's longest items on
// an end of one of B's longest items (their directions of travel turned onto
// each other). Lists of different counts or lengths (beyond 0.005) never
// match.
//
// Nothing here owns or changes what it is given.
#include "engine/base/transform2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Fold;
struct Mate;
struct SceneDesign;

// Whether a placement carries a onto b; *out receives it, or the last one
// tried (the identity when none was).
[[nodiscard]] bool matchChains(const engine::Item* a, const engine::Item* b, bool mirror, engine::Transform2D* out);

// The design's mate of the mate's kind whose anchor lies nearest the mate's,
// when nearer than 0.1; else null.
Mate* findMatchingMate(const SceneDesign* design, const Mate* mate);

// Marks both faces of the fold to be placed and drawn again, and its bend
// ends to be computed again.
void markFoldForRebuild(Fold* fold);

}  // namespace fold
