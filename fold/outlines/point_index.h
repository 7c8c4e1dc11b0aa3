#pragma once
// Points added one by one to a built point box tree (loop_merging.h), as
// the outline splitting finds new coordinates: each point goes below the
// child whose box grows least, or splits the node where both children
// together would grow too much, so the tree stays shallow without being
// rebuilt.
//
// The tree must first be made growable (its points copied into its own
// storage, with room for a given number of points and nodes). Running out
// of that room is a broken internal check: the fold fault "maxpt",
// "addcoord" or "addcoordn" (fold/model/fold_check.h), and the point is not
// added.
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct PointBoxTree;

// Copies the tree's points into its storage and sets its room: at most
// pointCapacity points (at least what it holds) and nodeCapacity nodes.
void makePointIndexGrowable(PointBoxTree* tree, int32_t pointCapacity, int32_t nodeCapacity);

// Adds the point below the root (addcoord) and returns its index (the point
// count less one). The fold fault "maxpt" when the point count + 1 is not
// below the point capacity.
int32_t addIndexedPoint(PointBoxTree* tree, engine::Point2D point);

// Inserts the point below the node: an inner node passes it to the child
// whose box grows least (the smaller child when both grow by less than
// 0.001, the second on a tie), or is split here when the two children and
// the point span more than (1.2 n + 1) / n times the half perimeter of the
// two children alone (n the node's point count); a leaf is split. A split
// moves the node to a new slot and makes the old slot an inner node over
// it and a new leaf of the point (its box the point grown by 0.005). Each
// node passed takes the union of its children's boxes and the sum of their
// counts. The fold fault "addcoord" when the point count is at or above the
// node capacity, "addcoordn" when the node count + 1 is.
void addcoord(PointBoxTree* tree, int32_t node, engine::Point2D point);

}  // namespace fold
