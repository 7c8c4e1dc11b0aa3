#pragma once
// Plane measures of fold corners on the flat design: where a corner really
// lies, judged from the crossings of its folds' lines, and the folds of a
// corner that are spurious.
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldCorner;
struct FoldGroup;
struct SceneDesign;

// The corner point becomes the weighted mean of the crossings of its folds'
// lines (each pair crossing at a sine above 0.4 weighs by that sine, equal
// crossings merged); unchanged when no pair crosses so.
void cornerPointFromFolds(FoldCorner* corner);

// For a corner of four or more folds: drops the farther of two folds that
// point the same way, or a fold whose half-way point lies close to a face
// outline the fold does not border; then drops the whole corner (fold count
// 0) when one of its folds is doubled by another fold of the design within
// the tolerance.
void pruneCornerFolds(const SceneDesign* design, FoldCorner* corner, float tolerance);

// How far the far end of fold B (away from the group's corner) stands off
// for the board: half the caliper times a share of B's angle (0.5 folded
// right over, 0.3 at a right angle, none from 135 degrees to flat; signed
// with the angle) into *value, and that end moved half the caliper across B
// towards the inside of A's second face into *point.
void foldEndOffset(const SceneDesign* design, const FoldGroup* group, const Fold* a, const Fold* b,
                   engine::Point2D* point, float* value);

// The crossings of the item with the straight items of the list, each
// added to the points unless one of them coincides with it.
void collectCrossings(const engine::Item* items, const engine::Item* item,
                      std::vector<engine::Point2D>* points);

// A copy of the face's outline (type 0) with its continuing items merged,
// offset by the distance, or by half of it when that gives nothing; null
// when neither does.
engine::ItemListPtr insetFaceOutline(float distance, const Face* face);
// The face's outline moved inwards by the distance whichever way its items
// run (the inset the other way when that one grows the area); null when no
// inset could be made.
engine::ItemListPtr shrunkFaceOutline(float distance, const Face* face);

// A value clamped to -1..1: the magnitude when it was within, else 0.
float clampUnit(float* value);

}  // namespace fold
