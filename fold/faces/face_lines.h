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

namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Line types written on the bridges of bridgeItemGaps.
inline constexpr int16_t kCutBridgeLineType = 105;  // between two cuts
inline constexpr int16_t kLineBridgeLineType = 102;

// Replaces the list in the slot by the cleaned loops of a face outline
// (gaps up to 0.025 closed; when that finds no loop, up to 0.1). Raises
// "faceout" when nothing is left; the slot's list is freed then.
void buildFaceOutline(engine::Item** slot);
// Closes each gap above 0.005 between consecutive items with a straight
// item (a copy of the first): line type 105 when both are cuts, else 102.
// Ends are first moved onto the nearer item points, as a gap that meets an
// item's side is bridged square to it.
void bridgeItemGaps(engine::Item* items);
// Removes and frees every loop of the list whose item list is empty.
void dropEmptyLoops(engine::Loop** slot);
// Keeps only the largest group of faces connected by folds that are not
// v-notches; folds that lost both faces are freed, the faces they lost
// cleared, and the fold order and counts are taken again.
void keepLargestFaceGroup(SceneDesign* design);

}  // namespace fold
