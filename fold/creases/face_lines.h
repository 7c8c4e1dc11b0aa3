#pragma once
// Preparing a face's lines for the loop finder and its display.
//
// buildFaceOutline turns the items of a face outline into the closed loops
// the tessellation draws: construction lines (line type 99) dropped, small
// gaps between consecutive items closed, loops found by the geometry
// kernel's loop finder (outer loops counterclockwise, holes clockwise) and
// joined back into one list. An outline of which no loop can be made stops
// the fold operation with the fold fault "faceout".
//
// bridgeItemGaps closes each gap of a run of items with a straight bridge;
// dropEmptyLoops frees the loops left without items; keepLargestFaceGroup
// keeps the faces of a design that hang together through folds and have
// the largest area, and frees the others.
//
// The caller owns the lists it passes; what the operations take out of them
// they free.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct Loop;
struct SectionCursor;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Line types written on the bridges of bridgeItemGaps.
inline constexpr int16_t kCutBridgeLineType = 105;  // between two cuts
inline constexpr int16_t kLineBridgeLineType = 102;

// A new item tree (null for none) of copies of the section's lines that
// bound faces (with cutOnly only cuts): Beziers become arcs, full circles
// two half circles, a crease arc flatter than radius 100 and longer than 10
// a line of 3, an arc and a line of 3; a line longer than 1 (or an arc of
// radius above 4) that is not a fold line and ends within 0.015 of a
// crease end has that end moved onto it.
engine::ItemTreeNode* buildFaceLineTree(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                        bool cutOnly);
// The loops of those lines, nested by depth (tolerance 0.005); the caller
// frees them.
engine::Loop* faceLineLoops(engine::EngineContext* workspace, const engine::SectionCursor& section, bool cutOnly);
// A new copy of the section tree (null for null) holding the items and
// sub-sections whose boxes overlap the box (within 0.005); face sections
// ("F<n>") are renamed F1, F2, ... in order and numbered 1.00, 1.01, ...,
// others keep their names and numbers.
engine::ItemTreeNode* copyOverlappingSections(const engine::ItemTreeNode* section, const engine::BoundingBox& box);
// Replaces the list in the slot by the cleaned loops of a face outline
// (gaps up to 0.025 closed; when that finds no loop, up to 0.1): of more
// than 101 loops the smallest are dropped; with largestOnly only the loop
// of the largest box stays; a hole touching the point where an outer loop
// ends is joined to that loop (turned to start there and appended to its
// items); continuing items of one line type are merged (creases stay
// apart). Raises "faceout"
// when nothing is left; the slot's list is freed then.
void buildFaceOutline(engine::Item** slot, bool largestOnly = false);
// Treats the list as a ring and closes each joint that does not coincide
// (within 0.005) by stretching the shorter item: the item's end moves onto
// its successor's start when it is not longer, else the successor's start
// onto the item's end. Gaps above the tolerance stay open; returns 1 when
// one does, else 0.
int closeListGaps(engine::Item* items, float tolerance);
// Closes each gap above 0.005 between consecutive items with a straight
// item (a copy of the first): line type 105 when both are cuts, else 102.
// Ends are first moved onto the nearer item points, as a gap that meets an
// item's side is bridged square to it.
void bridgeItemGaps(engine::Item* items);
// Closes each gap of the list (above 0.005 in x or y) with a detour
// parallel to the outline: a cut to the parallel piece, the piece (of the
// given line type) at the mean offset of the gap's two ends from the
// outline, and a cut back; a gap spanning less than 1 along the outline is
// widened to 1, the items on either side cut back square to it. With an
// outline whose first item lies on layer 3 the gap is closed by one
// straight item of the line type. Returns copies of the parallel pieces;
// null when fewer than two were made or their offsets differ by more than
// 0.005.
engine::ItemListPtr bridgeGapsAlongOutline(engine::Item* items, const engine::Item* outline, int16_t lineType);
// Removes and frees every loop of the list whose item list is empty.
void dropEmptyLoops(engine::Loop** slot);
// Cuts off the sub-loops where a closed outline comes back to a point it
// passed (within 0.035, after more than 0.2 of length) and runs on in the
// direction it came (unit tangents' dot product above 0.92). Runs of
// construction lines (type 99) do not count as returns unless keep99 is
// set. A cut-off run enclosing less than 1% of its length in area is
// freed; others become loops of the result when keepLoops is set, else
// they stay in the list. Returns the loops cut off, or null.
engine::Loop* cutPinchedLoops(engine::Item** items, bool keep99, bool keepLoops);
// Removes every item of the list whose midpoint lies nearer the outline
// than the design's limit (0.75 for a caliper above 6.5, else 0.1 x
// caliper + 0.1) and runs parallel to it there (unit tangents' dot product
// above 0.99 in size). True when an item was removed.
bool dropLinesAlongOutline(const SceneDesign* design, const engine::Item* outline, engine::Item** slot);
// Removes every item of the list whose midpoint lies on a loop (within its
// box widened by 0.005, and within 0.005 of its items); the loop item found
// there becomes a cut unless it is a crease (2) or type 103. True when an
// item was removed.
bool dropItemsOnLoops(engine::Loop* loops, engine::Item** slot);
// Moves each chain's items into a new loop (the chains are freed), with
// the flag also building each loop's item tree; returns the first loop.
engine::Loop* moveChainsIntoLoops(engine::Chain* chains, bool withTrees);
// A new loop for each chain with items, holding a copy of them with
// continuing items merged (tolerance 0.01); the chains stay.
engine::Loop* copyChainsToLoops(const engine::Chain* chains);
// A new list: the part of the list (taken as closed) from its point nearest
// q forward to its point nearest r, round past the end when r lies before
// q. A q within 0.005 of the list's end counts as at the end, within 0.005
// of its start as at the start.
engine::ItemListPtr sublistBetweenPoints(const engine::Item* items, engine::Point2D q, engine::Point2D r);
// Keeps only the largest group of faces connected by folds that are not
// v-notches; folds that lost both faces are freed, the faces they lost
// cleared, and the fold order and counts are taken again.
void keepLargestFaceGroup(SceneDesign* design);

}  // namespace fold
