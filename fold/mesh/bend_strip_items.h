#pragma once
// Small steps of cutting a face outline into bend strips: the centred bend
// item of a crease strip (a bend the strip holds half way across it), the
// folds of a face in order along one of its edges, and the lines bridging
// the points two items have in common with a point list.
//
// Nothing here keeps state; lists returned are the caller's.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The chain's centred bend item, or null: only crease strips (chain kind
// 2). The bend item is the last of line type 4 or 9; without one, on a
// design with preset folds (flag 1), the last crease (2 or 8) standing for a
// preset fold (foldNearItemIsPreset). It counts when centred: with p and n
// the distances of the item before's end and the item after's start from
// its line, (0.03 caliper + p) / (n + p + 0.06 caliper) lies within 0.45 ..
// 0.55. *doubled: the design has preset folds (flag not 0) and the item is a
// crease (2) on layer 3.
const engine::Item* centredBendItem(const SceneDesign* design, const engine::Chain* chain, bool* doubled);
// The quadrilaterals the chains' centred bend items make: 2 for a doubled
// item, 1 for a single one.
int32_t countCentredBendItems(const SceneDesign* design, const engine::Chain* chains);

// A fold of a face lying along an edge of it.
struct FoldOnEdge {
  Fold* fold = nullptr;
  engine::ItemListPtr line;  // a copy of its joined line (else its line items), running with the edge
  float position = 0.0f;     // along the edge, of its middle
  bool offEdge = false;      // its middle lies more than 0.015 from the other items
};
// The design's folds on the face that have line items, each with a copy of
// its line turned to run with the edge, in order of position along the edge
// (a stable sort).
std::vector<FoldOnEdge> sortFoldsAlongEdge(const SceneDesign* design, const Face* face, const engine::Item* edge,
                                           const engine::Item* otherItems);

// Lines joining the points of the list that lie on each item (within 0.005,
// more than 0.01 from its ends), each taken in order along its item: with m
// the larger count, line k runs from the first item's point k x count / m to
// the other's points taken from the last backwards. More than 100 points on
// one item are a fold fault.
engine::ItemListPtr bridgePointsBetween(const engine::Item* item, const engine::Item* other,
                                        std::span<const engine::Point2D> points);

}  // namespace fold
