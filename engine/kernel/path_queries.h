#pragma once
// Point and path queries on item trees: the rightmost point of a tree, the
// first item a horizontal ray meets, and outlines traced around a point or
// around a list of items through the path follower.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"

namespace engine {

struct EngineContext;

// Descends from the root into the child reaching farther right (the second
// on ties) down to a leaf, and there to the item reaching farthest right
// (the later on ties); of that item the start (parameter 0), the end when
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

// The item nearest the point among those within the tolerance of it: lines,
// arcs and Beziers by their nearest point, other items by the nearest point
// of their box. Null (distance 1e10) when none lies within the tolerance.
const Item* nearestItemToPoint(const ItemTreeNode* section, Point2D p, float tolerance, float& distance,
                               Point2D& nearest);

// The item's segment, reversed when asked, made to start at the point with
// a new length: 2 pi x radius ending at the point too (full circle), the
// given length (reversed), or its old length less the given length. An arc
// keeps the sign of its sweep.
void trimSegmentFromPoint(bool fullCircle, bool reverse, Point2D p, float length, LineItem& item);

// Re-normalises the line or arc at that index of the leaf (an arc that
// would grow beyond 3 x its radius + its old length keeps its old geometry),
// lays its bridges out again for its old length and refreshes the boxes from
// the leaf up.
void refreshLeafItem(ItemTreeNode* leaf, int index);

// With an active current workspace and view, an item of line type below
// 32764 gives the view its end as current point and its end tangent as
// current angle.
void setViewPositionFromItem(const Item& item);

// Of the loops after `loop` in its list, the last whose items a horizontal
// ray from the loop's left edge to the point crosses between the loop's own
// crossing nearest left of the point and the point; null when the ray does
// not cross the loop.
struct Loop;
const Loop* loopBetweenPointAndBoundary(Point2D p, const Loop& loop);

// Among the items running upward (end above start by more than 0.005) whose
// height range overlaps (yLow, yHigh), in nodes reaching the point's x, the
// one whose lesser end x is smallest and below bestX (which it becomes).
// Null when none.
Item* leftmostUpwardItem(float yLow, float yHigh, Point2D p, ItemTreeNode* tree, float& bestX);

// The first item of the tree, in nodes whose boxes meet the box within the
// tolerance, that overlaps the item: the start of the shorter of the two
// lies within the tolerance of the longer. Null when none.
const Item* findOverlappingItem(const Item& item, const BoundingBox& box, const ItemTreeNode* tree, float tolerance);

// A closed outline of line and arc pieces traced from the line or arc item
// nearest the start (within w) in the direction (radians): at every place
// where other items cross the current piece (or, failing that, end within w
// of it) the trace turns onto the item turning most to the turn side (1:
// left, 0: right), taking the earliest such place; a turn the other way only
// at the end of a piece. Straight connectors join pieces that do not meet.
// It ends when it comes back to the start. Null when no item is near the
// start, the trace runs into a dead end or comes back on itself.
ItemListPtr traceLineOutline(EngineContext* workspace, const ItemTreeNode* section, Point2D start, float angle,
                             int side, float w);

// Path following over a tree, by mode:
//   0  from the start point in the direction to the end point
//   1  the closed outline around the start point: a ray to the right finds
//      the nearest item, the trace starts and ends there heading up (down
//      with turn side 1); an open or sliver outline gives null. When the
//      start lay inside an item, its two halves are joined again.
//   2  until the path comes back onto its first piece or ends
//   3  to the end point, or until the path repeats itself or ends
//   4  a closed path from the start point back to it
// Other modes give null. The list is the caller's.
ItemListPtr followPathInTree(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                             int mode, float gap);

// A trace that began inside an item: when the last piece of the list goes on
// into the first on the same line or circle, the same way round, the two
// become the first piece again.
void foldStartingItem(Item** list);

// The path from p towards q (the direction from p to q, or the angle when
// they coincide), with the gap 0.001, else 0.01.
ItemListPtr followPathBetween(const ItemTreeNode* tree, Point2D p, Point2D q, float angle);
// The closed path through an item, started at its middle along its tangent,
// with the gaps 0.001, 0.01, 0.03 and 0.1 in turn; the item's own two halves
// end the list as one item again. With merge every run of continuing items
// of the path is merged. Null when every gap fails.
ItemListPtr followPathAlongItem(const ItemTreeNode* tree, const Item& item, int turnSide, bool merge);

// The outline around the point traced with gaps of 0.005, 0.0127, 0.127,
// 0.79375, 1.5875, 2, 2.5 and 3 in turn until a result encloses more than
// 0.005 x its length (the loop variant also refuses clockwise results).
// The list is consumed.
ItemListPtr followPathWithGapLadder(EngineContext* workspace, ItemListPtr&& list, Point2D point);
ItemListPtr followLoopWithGapLadder(EngineContext* workspace, ItemListPtr&& list, Point2D point);
// The outer outline of the list (consumed), traced from left of its box
// with the gap 0.005, counterclockwise; null for a sliver.
ItemListPtr followLoopAroundList(ItemListPtr&& list);

}  // namespace engine
