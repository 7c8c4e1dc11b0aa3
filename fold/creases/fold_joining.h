#pragma once
// Folds that lie between the same two faces, and a fold's line from its
// elements.
//
// joinFoldsBetweenFaces looks, for every active fold of the fold order, at
// the other active folds between the same two faces (with a preset angle
// alike): when they do not lie on one line with it, all but one are broken
// (their state and the state the fold walk starts from become 1), the one
// kept being the only one drawn as a crease, a wide bend or a V-notch line
// (line types 2, 8, 223, 224), else the one of the longest elements, a
// curved fold's length weighed by half and by the fourth power of its chord
// over its length (the earlier on a tie). Folds that lie on one line with
// it keep their states (joining them across the holes between them is not
// made yet). Nothing happens for a design of fewer than two folds.
//
// The fold order is kept (the folds looked at move behind the others, in
// their order); nothing is freed.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// Puts a copy of the items into *target in place of the stretch of the
// target between the copy's two ends: the copy runs the target's way
// (reversed when its start lies farther along the target than its end),
// the target is split at both ends of the copy and the piece between them
// freed, and the pieces are chained again so that they follow each other
// (ends within 0.02).
void appendContinuingItems(const engine::Item* items, engine::Item** target);

// The fold's start, end and unit direction from the ends of its elements,
// the start and end exchanged when the direction would turn against the
// fold's former one.
void updateFoldLine(Fold* fold);

void joinFoldsBetweenFaces(SceneDesign* design);

// Whether the folds all belong to one closure group of the design's fold
// groups (a group of another kind than 9, 13 and 14, with every group that
// shares a fold with it); false without fold groups.
bool sameClosureGroup(SceneDesign* design, Fold* const* folds, int count);

}  // namespace fold
