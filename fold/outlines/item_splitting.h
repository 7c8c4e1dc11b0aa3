#pragma once
// Splitting and ordering the small item lists and chains of the fold model
// while faces, folds and display outlines are built.
//
// Every split puts a copy of the item after it: the first part ends and
// the copy starts at the split point. The sorts repeat passes of neighbour
// swaps until a pass swaps nothing, so equal keys keep their order.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

// Splits the item at the point (a copy after it takes the rest).
void splitItemAtPoint(engine::Item* item, engine::Point2D at);
// Splits the item half way along; one shorter than 0.001 at its start.
void splitItemAtMiddle(engine::Item* item);
// Splits every slot line (type 105) at its middle, or, with an outline,
// at the foot of the middle of the outline item nearest to it when that
// lies more than 0.1 inside the slot line. With `ends` the two halves also
// lose end pieces of 0.02 that become cuts.
void splitSlotLines(bool ends, const engine::Item* outline, engine::Item* list);
// With 30 or more perforation items (types 103, 105), puts a tick (out
// along the item's normal by its length and back) before every eighth.
// True when ticks were added.
bool addPerforationTicks(engine::Item** list);
// Splits every full circle of the list at its middle.
void splitFullCircles(engine::Item* list);
// The chains of the list (consumed), split where chains cross (with a
// workspace) and wherever consecutive items turn by more than the angle.
engine::Chain* splitChainsAtCorners(engine::EngineContext* workspace, engine::Item* list, float angle);
// Splits pairs of crossing chains where the crossing lies farther from the
// chain's nearer end than the other line type's width over the crossing's
// sine (at least 0.25) plus 0.05; at most two passes, one split a pair a
// pass.
void splitCrossingChains(engine::EngineContext* workspace, engine::Chain* chains);

// A record of sortByAreaDescending: an item list and its area key.
struct AreaRecord {
  engine::Item* items = nullptr;
  float area = 0.0f;
};
void sortByAreaDescending(AreaRecord* records, int count);
// Items ordered by the foot of their start along the segment.
void sortItemsAlongSegment(const engine::SegmentGeom& segment, engine::Item** list);
// Items turned to run with the segment, then ordered along it.
void orientAndSortAlongSegment(const engine::SegmentGeom& segment, engine::Item** list);
// Chains ordered by where their middle lies along the list.
void sortChainsAlongList(const engine::Item* list, engine::Chain** chains);
// Items clipped to the extent of the reference line (those lying wholly
// beyond an end, within 0.05, deleted), then oriented and ordered along it.
void clipItemsToReference(const engine::Item* reference, engine::Item** list);

}  // namespace fold
