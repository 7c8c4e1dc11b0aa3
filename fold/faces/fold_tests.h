#pragma once
// Geometric tests on fold lines and outline lists asked by the face
// re-solve, the fold-group code and face finding: whether two folds lie on
// one line, whether an outline touches itself, whether an outline line is
// met by another at its end, and on which side of a fold its faces lie.
// Design coordinates; points coincide within 0.005.
#include <array>
#include <cstdint>

#include "engine/base/item.h"

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The lines folds lie on: how many, and the first fold of each.
struct FoldLines {
  int32_t count = 0;
  std::array<const Fold*, 4> first{};
};

// Whether the face's n folds (at most 4) lie on at most two lines with room
// between them: false for more than 4 folds; with up to 2 folds, false for
// a sliver face (twice its signed area over its perimeter below 1.005), and
// true for fewer than 2 after that; false for two non-parallel folds
// (absolute cosine below 0.98) of which exactly one is an edge fold of a
// bend line (kind 5, line type 101), there being no side lock; false when
// an end of one fold lies nearer than the design's caliper + 1.5 (1.5
// without a design) to an end of another; the folds are grouped by line
// (absolute cosine above 0.999, sideways offset below 0.01) into *lines, and
// a third fold on one line or a third line makes the answer false.
bool foldsOnFewLines(const SceneDesign* design, const Face* face, const Fold* const* folds, int32_t n,
                     FoldLines* lines);

// True when both folds are main or member folds of joined groups (groupRole
// 1 or more), whatever their geometry; otherwise whether the start, middle
// and end of the shorter fold's line lie within the tolerance of the longer
// fold's line.
bool foldsCollinear(const Fold* fold, const Fold* other, float tolerance);

// Frees the whole list (and clears the head) when it touches itself: an
// item A and an item B at least two places after it, B not the last item,
// end at the same point. With the angle flag the touch counts only when the
// path crosses there: seen from the reversed direction of A near its end,
// the direction of the item after A lies strictly between the reversed
// direction of B and the direction of the item after B. Returns whether the
// list was freed.
bool freeIfSelfCrossing(bool angleFlag, engine::Item** list);

// Whether a line of the outline other than a, b, c and d ends within the
// tolerance of a's end, follows none of their paths, while a does not follow
// c's path nor b d's. False when a is not a line or a is c and b is d.
bool crossedByOtherLine(const engine::Item* outline, float tolerance, const engine::Item* a, const engine::Item* b,
                        const engine::Item* c, const engine::Item* d);

// Whether the fold's faces lie the other way round: from the middle of a
// fold element lying within 0.05 of both faces' outlines (the fold's middle
// otherwise), a step of 1, then of 0.1, along the left perpendicular of its
// direction lands outside the near face and inside the far face (true), or
// inside the near and outside the far face (false). Neither step deciding
// is false.
bool foldSidesSplit(Fold* fold);

}  // namespace fold
