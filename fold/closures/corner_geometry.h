#pragma once
// Plane measures of fold corners on the flat design: where a corner really
// lies, judged from the crossings of its folds' lines, and the folds of a
// corner that are spurious.
#include <cstdint>

namespace fold {

struct FoldCorner;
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

// A value clamped to -1..1: the magnitude when it was within, else 0.
float clampUnit(float* value);

}  // namespace fold
