#pragma once
// The closed loop of an item tree that encloses a point: the trace starts
// at the tree's item nearest the point, heading so that the point lies on
// its left, and keeps turning left at every junction until it is back at
// its start, so it runs counter-clockwise around the smallest region of the
// tree holding the point. The items should already be split where they
// cross.
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The loop (copies), or null when the tree holds no item or
// the trace does not close.
engine::ItemListPtr findEnclosingLoop(const engine::ItemTreeNode* tree, engine::Point2D point);

}  // namespace fold
