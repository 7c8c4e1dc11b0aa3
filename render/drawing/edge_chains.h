#pragma once
// The traced edge paths of the folded view's line drawing joined, extended
// and trimmed where they meet, in picture units.
//
// Ownership: the list owns its nodes and their item lists; a removed path's
// node and items are freed.
#include "engine/base/bounding_box.h"
#include "engine/geometry/item_list.h"

namespace render {

// One traced path: its items (lines, arcs, Beziers) in order and their box.
struct EdgeChain {
  engine::ItemListPtr items;
  engine::BoundingBox box{};
  EdgeChain* next = nullptr;
};

// Frees every chain of the list with its items; the slot is cleared.
void freeEdgeChains(EdgeChain** list);

// For each path in turn, with S, E its ends and tS, tE its unit tangents
// there: the path of another box near it (grown by 14) whose nearest point
// to S has the smallest weighted distance sqrt(k (d x tS)^2 + (d . tS)^2)
// (d the offset, k 64 in mode 1, 16 in mode 2) is joined to it when that is
// below 14 and the point lies within 0.5 of that path's end running the
// same way (tangents' dot above 0.8): the paths become one, cleaned of
// collinear pieces (tolerance 0.1); otherwise the path's first item is
// extended or cut to where it crosses that path's nearest item (the
// crossing within 3 of both items and of the path's end).
// The same at E with the start of another path. A path whose start (or end)
// runs back along another within 1.5 for more than 10 times the gap plus 1
// has that run cut off. In mode 2 an unjoined path shorter than 2.5 is
// dropped.
void joinEdgePaths(EdgeChain** list, int mode);

}  // namespace render
