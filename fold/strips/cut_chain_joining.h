#pragma once
// The cut chains that part a face, joined into continuous paths with their
// gaps closed through the face's other lines, and parts split along the
// paths of the folds that cross them.
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct FoldPath;
struct PieceFaceEntry;

// Whether the two paths continue each other through the point: from the
// point nearest it on each path a step of 1 towards the path's middle
// (forward from the first half, backward from the second); true when the
// two unit vectors from the point to those steps have a dot product below
// -limit.
bool pathsContinue(const engine::Item* a, const engine::Item* b, engine::Point2D point, float limit);

// Joins cut chains that continue each other end to start, closes the gaps
// between cut chains that no path through the cut chains bridges with a
// path through the set-aside chains (a new cut chain), and moves to the
// cut chains the set-aside chains tying two cut-chain ends, or one
// cut-chain end and the face outline.
void joinCutChains(const engine::Item* faceOutline, engine::Chain** setAside, engine::Chain** cuts);

// Splits every part crossed by a fold path from outline to outline whose
// fold starts inside the part: the part keeps the half of its outline
// before the path, a new part after it (same face and group) takes the
// other half with the part's folds lying on it, and each gets a fold along
// the path numbered by the split (1, 2, ...).
void splitPartsAlongFolds(const FoldPath* foldPaths, PieceFaceEntry* parts);

}  // namespace fold
