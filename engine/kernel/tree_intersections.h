#pragma once
// Item-tree intersections: the items of two item trees (or of one tree with
// itself) cut where they cross. Both trees are walked together, pruned by
// boxes, and only pairs of items whose boxes meet are intersected. The
// variants share the walk and differ in what they do with an intersecting
// pair: count and split, split within a tolerance, split with the ends of
// collinear stretches, split by line-type rules, or collect the points.
//
// An item that is split is replaced in its section by its pieces in order:
// the first piece keeps the item's number, the others take the free numbers
// after it (the section's entries are numbered afresh, in order, when there
// is no room between them). A section that cannot number its pieces at all
// is left as it was, with "UILSPA".
//
// Lines, arcs and Beziers take part; other items are skipped. Pairs of
// different trees and pairs within one tree are visited once each way, as
// the walk meets them; an item is never tested against itself.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curve_intersection.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// Box margin of the counting variants.
constexpr float kTreeCountMargin = kPointTolerance;
// Capacity of the hit list of one pair of items.
constexpr int kMaxPairHits = kMaxCurveHits;

// The crossings of two lines, arcs or Beziers within the tolerance (ends
// meeting count), sorted along the first item, hits closer than 0.005 kept
// once, at most kMaxPairHits. Straight items lying on one line give no hit.
// A pair with a Bezier is intersectCurves with the tolerance (0.005 at
// least); lines and arcs that lie on one line and only meet end to end give
// that point.
int intersectPathItems(const Item& a, const Item& b, float tolerance, CurveHit hits[kMaxPairHits]);

// Sets *found when any item of p meets any item of q (intersectItems);
// nothing when either tree is empty or *found is already set. The larger
// node is descended first, pruned by boxes with a margin of 0.005.
void itemTreesIntersectCurves(ItemTreeNode* p, ItemTreeNode* q, bool* found);

// Counts the intersection points of all pairs, stopping once the limit is
// reached; both items of every intersecting pair are split. Pairs of items
// that both carry the temporary line-type mark (30000 added) and are both
// shorter than 0.1 are skipped.
int countTreeIntersections(int limit, ItemTreeNode* p, ItemTreeNode* q);
// Both items of every pair that intersects within the tolerance are split.
void intersectItemTrees(ItemTreeNode* p, ItemTreeNode* q, float tolerance);
// intersectItemTrees with tolerance 0.005.
void intersectItemTreesDefault(ItemTreeNode* p, ItemTreeNode* q);
// As countTreeIntersections (without the mark test); two lines or arcs that
// run along each other (the second's ends within 0.005 of the first) give
// the two ends of the shared stretch when it is at least 0.005 long, and no
// point for a shorter one; meeting end to end they give the one point.
int countTreeIntersectionsWithOverlaps(int limit, ItemTreeNode* p, ItemTreeNode* q);

// Rules of intersectTreesByLineType: which pairs are tested, which items
// split ("marked": the pieces of a split item carry its line-type mark,
// 30000 added, so that later passes can tell them).
enum class TreeSplitRule : int {
  kAll = 0,               // every pair, both items
  kQType1 = 1,            // q's item of line type 1: q's item
  kQType1Marked = 2,      // as 1, the pieces marked
  kQType1Or14 = 3,        // q's item of line type 1 or 14: q's item
  kQType1Or14Marked = 4,  // as 3, the pieces marked
  // p's item of line type 1 over a cutting bend (268, 270) and q's item of
  // line type 2 or 8 over a folding bend (267, 269), by the bend types of
  // the design lines under them: p's item
  kCutBendOverFoldBend = 5,
};
void intersectTreesByLineType(EngineContext* workspace, ItemTreeNode* p, ItemTreeNode* q, float tolerance,
                              TreeSplitRule rule);

// Appends the intersection points of all pairs to points[*count..], stopping
// when fewer than 3 of the capacity's slots are free. Nothing is split.
void collectTreeIntersectionPoints(int capacity, float tolerance, ItemTreeNode* p, ItemTreeNode* q, int* count,
                                   Point2D* points);

}  // namespace engine
