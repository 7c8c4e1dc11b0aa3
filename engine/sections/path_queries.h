#pragma once
// Point and path queries on item trees: the rightmost point of a tree, the
// first item a horizontal ray meets, and outlines traced around a point or
// around a list of items through the path follower.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Descends from the root into the child reaching farther right (the second
// on ties) down to a leaf; of its item the start (parameter 0), the end when
// it lies farther right (1), or an arc's or curve's extreme point farther
// right still (its parameter). False with "WILNON" for a group without
// children; false for an empty tree.
bool rightmostTreePoint(const ItemTreeNode* tree, Point2D& point, const Item** item, float& parameter);

// Casts a horizontal ray from the point to 1 beyond the tree's right edge;
// of the line and arc hits not left of the start (by more than 0.005) the
// one farthest left is found (a hit within 0.005 of it replaces it only when
// its item's box begins farther left). The parameter is the distance along
// the item over its length, clamped to 0..1.
void rayHitOnTree(const ItemTreeNode* tree, Point2D start, bool& found, Point2D& hit, const Item** item,
                  float& parameter);

// Path following over a tree, by mode:
//   0  from the start point in the direction to the end point
//   1  the closed outline around the start point: a ray to the right finds
//      the nearest item, the trace starts and ends there heading up (down
//      with turn side 1); an open or sliver outline gives null. When the
//      start lay inside an item, its two halves are joined again.
//   4  a closed path from the start point back to it
// Other modes give null. The list is the caller's.
Item* followPathInTree(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide, int mode,
                       float gap);

// The closed outline from a point on an item, heading up (down with turn
// side 1): null when it does not close or closes on a sliver. When the
// point lay inside an item, its two pieces are joined again.
Item* followOutlineFrom(const ItemTreeNode* tree, Point2D& start, int turnSide, float gap);

// The outline around the point traced with gaps of 0.005, 0.0127, 0.127,
// 0.79375, 1.5875, 2, 2.5 and 3 in turn until a result encloses more than
// 0.005 x its length (the loop variant also refuses clockwise results).
// The list is consumed (the caller's pointer becomes null).
Item* followPathWithGapLadder(EngineContext* workspace, Item** list, Point2D point);
Item* followLoopWithGapLadder(EngineContext* workspace, Item** list, Point2D point);
// The outer outline of the list (consumed), traced from left of its box
// with the gap 0.005, counterclockwise; null for a sliver.
Item* followLoopAroundList(Item** list);

}  // namespace engine
