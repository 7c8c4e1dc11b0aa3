#pragma once
// The geometry of a mate made from a mate section of a design: the closed
// outline of its mate lines, a point inside that outline, and the edge frame
// (point, tangent and normal) of a mate that acts along an edge.
//
// Items are lines and arcs in design coordinates; the lists given are only
// read, and a returned list belongs to the caller.
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Point2D;
}  // namespace engine

namespace fold {

// The closed outline of the mate lines: a copy of them when they chain
// (within 0.005) into exactly one closed chain whose absolute area exceeds
// 0.025 times its length; else a closed path through them (from the middle
// of the first, with join gaps of 0.01, 0.1 and 0.25 in turn) enclosing
// more than 0.005 times its length; else the walk round them: each open
// chain closed by a band of half-width max(0.5, width / 2), the chains'
// two extreme points joined from the one of largest x heading up by the
// least turn (above -0.5) each time, a side between the two extremes of
// one chain running along that chain's loop, the loops merged into it and
// continuing items joined. Null when nothing closes (the mate is then
// dropped by its maker).
engine::ItemListPtr mateOutline(engine::EngineContext* workspace, float width, const engine::Item* items);

// A point inside the outline: with C the middle of the items' box, A the
// outline item middle (a full circle's centre) farthest from C and B the one
// farthest from A, the interior point of the outline turned so that A to B
// runs along +x. False when the outline gives none.
[[nodiscard]] bool mateInteriorPoint(const engine::Item* items, const engine::Item* outline,
                                     engine::Point2D* out);

// The edge frame from the list's first and third items (the mate's two
// edges): the point is the third item's middle (for kinds 6, 7 and 10 the
// middle of the two items' middles), the tangent the first item's at its
// start, the normal (tangent y, -tangent x), turned to point from the first
// item's middle towards the third's. False when the list has fewer than
// three items.
[[nodiscard]] bool mateEdgeFrame(int kind, const engine::Item* items, engine::Point2D* point,
                                 engine::Point2D* tangent, engine::Point2D* normal);

// The closed outline of a mate from its element chain: a copy of the chain
// (the caller's), closed by a line from its end back to its start when the
// two lie apart; *anchor the point inside it (mateInteriorPoint), else the
// chain's start. False for an empty chain (nothing is written).
[[nodiscard]] bool buildMateOutline(engine::Item** closed, const engine::Item* chain,
                                    engine::Point2D* anchor);

// The anchors of a mate from its element chain: *point the chain's start,
// *direction the unit tangent at the start, turned to point from the start
// towards the end, and for kinds 6, 7 and 10 *anchor2 the middle of the
// chain's two ends (other kinds leave it as it is). False for an empty chain
// or one whose start has no tangent (nothing is written).
[[nodiscard]] bool computeMateAnchor(int kind, const engine::Item* chain, engine::Point2D* anchor2,
                                     engine::Point2D* point, engine::Point2D* direction);

}  // namespace fold
