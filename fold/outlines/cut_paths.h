#pragma once
// Paths of a design's pieces trimmed to the outline they cross: the part of
// a path inside an outline, running between the points of it nearest that
// outline, tied to the outline by short cuts where it stops short.

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Cuts the chains at the ends of the design's folds (first end, then
// second): a chain whose first item passes through the point (within
// 0.005) farther than 0.5 x caliper + 2.5 from both of that item's ends is
// split there into two chains, the new one linked after it. When the first
// item has a line type and more items follow, the item itself is split,
// its second part starting the new chain, and the items whose middles lie
// beyond the point along the item's line go with it; otherwise the item
// list is split at the point. Both chains' boxes are recomputed.
void splitChainsAtFoldEnds(const SceneDesign* design, engine::Chain* chains);

// Trims the path (in and out) as trimPathBetweenOutlinePoints does, to the
// outline of the design's face at the item's middle: the first face whose
// outline has a line passing through that point, else the first whose
// outline box holds it (0.005) and whose outline holds it. Nothing happens
// when no face is there. Where more faces (up to three) meet at the point
// only the first face's outline is used.
void trimPathToOutline(const SceneDesign* design, const engine::Item& item, engine::Item** path);

// The path (lines and arcs, in and out) keeps its parts inside the outline
// (pieces on the outline stay when of a fold line type). Then, when both
// ends of the item lie on the outline (0.005): of the path's start and its
// pieces' ends, the one in the first half of its length nearest the outline
// becomes its start A, and of its end and the other piece ends the nearest
// the outline becomes its end B; the path is cut to run from A to B, and
// where A (B) lies off the outline a cut (line type 1) from A's nearest
// outline point to A (from B to B's) goes in front (at the end).
void trimPathBetweenOutlinePoints(const engine::Item* outline, const engine::Item& item, engine::Item** path);

// A copy of the closed outline cut in two: *first runs from its point
// nearest p to its point nearest q, *second from there back to p (both
// owned by the caller, pieces of no length dropped).
void splitOutlineCopyAt(const engine::Item* outline, engine::Point2D p, engine::Point2D q, engine::Item** first,
                        engine::Item** second);

// A path from `from` to `to` through the chains (their continuing items are
// merged first, in place): chains are taken one at a time, the first with
// an end within 2 of the path's end, each at most once, backing off a
// dead end, until the path ends within 2 of `to`; the taken chains go to
// the end of the list. The copies joined, with a straight piece from `from`
// and to `to` where the path stops short. Null when the points coincide
// (0.005), when no path is found or when it would take more than 200
// chains.
engine::ItemListPtr findConnectingPath(engine::Chain** chains, engine::Point2D from, engine::Point2D to);

}  // namespace fold
