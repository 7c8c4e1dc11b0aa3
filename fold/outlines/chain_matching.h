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
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

// Whether a placement carries a onto b; *out receives it, or the last one
// tried (the identity when none was).
[[nodiscard]] bool matchChains(const engine::Item* a, const engine::Item* b, bool mirror, engine::Transform2D* out);

// The design's mate of the mate's kind whose anchor lies nearest the mate's,
// when nearer than 0.1; else null.
Mate* findMatchingMate(const SceneDesign* design, const Mate* mate);

// Whether the items, carried by the placement that puts the point p with
// the direction r onto the point q with the direction s (the rotation's
// cosine and sine the dot and cross products of the unit directions; with
// the mirror flag q and s are mirrored in x first and the mirror x' = -x
// follows), match the other items item by item, in order, within the point
// tolerance. *out receives the placement.
[[nodiscard]] bool listsMatchByPointPair(engine::Point2D p, engine::Point2D q, engine::Point2D r, engine::Point2D s,
                                         bool mirror, const engine::Item* items, const engine::Item* otherItems,
                                         engine::Transform2D* out);

// 2 when the point lies within 0.02 of an end of an item of one of the
// chains, else 1 when it lies within 0.02 of a line of one of them, else 0.
int pointOnChains(const engine::Chain* const* chains, int32_t count, engine::Point2D point);

// The face to stand beside the fold in place of the dropped one: the kept
// face when its outline passes within 0.15 of the fold's middle; else, of
// the design's other faces (neither the dropped one nor one marked dropped,
// 99) the one whose outline passes nearest the middle, nearer than 1.5,
// with its interior point on the kept face's side of the fold's line; else
// the kept face.
Face* replacementSideFace(const SceneDesign* design, const Fold* fold, const Face* dropped, Face* kept);

// Marks both faces of the fold to be placed and drawn again, and its bend
// ends to be computed again.
void markFoldForRebuild(Fold* fold);

}  // namespace fold
