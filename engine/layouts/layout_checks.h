#pragma once
// The checks of a canvas's layout parts: every placement of a sheet is tested
// against the sheet's margins, against the other placements (with half the
// gutter as clearance), against the placed part's type and its board, and a
// faulty placement is marked with a coloured copy of the placed part's
// outline in a section "F" (item 1.00, class 1000 + the colour, margin mode
// 10) inside the placement section.
//
// A placement is measured by the placed part's outline (the cached outline,
// its box rectangle when the part has none) under the placement's transform,
// offset outward by the clearance; two placements overlap when their
// outlines cross. A placement whose part has neither is measured by its
// section's box.
#include <cstdint>

namespace engine {

struct BoardRecord;
struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// Check codes of a placement.
inline constexpr int kPlacementFine = 0;
inline constexpr int kPlacementOutside = 1;     // past the margins, or overlapping another
inline constexpr int kPlacement3DPart = 2;      // the placed part is of type 0
inline constexpr int kPlacementOtherBoard = 3;  // its board differs from the sheet's
inline constexpr int kPlacementAgainstGrain = 4;

// The board of the part has the same code and description as the given one.
bool partBoardMatches(EngineContext* workspace, const BoardRecord& board, int part);
// The code of each placement of layout part n, in item-number order (empty
// without a "LAYOUT" section or placements).
void checkLayoutPart(EngineContext* workspace, int part, int codes[], int* count, int max);
// Checks and marks every placement of layout part n.
void showLayoutChecks(EngineContext* workspace, EngineView* view, int part);
// Replaces the placement's "F" section by the code. A code 0 is refined here:
// 4 while the grain highlight (EngineGlobals::grainHighlight) is on and the
// placement is turned against the grain (its turn, less a quarter when the
// layout part's and the placed part's grains differ, more than a degree from
// 0 and from a half turn); else 3 when the boards differ. The boxes of the
// old and the new "F" go to the view's change region.
void markPlacement(EngineContext* workspace, EngineView* view, int part, const BoardRecord& board,
                   ItemTreeNode* placement, int code);

struct Item;
// The placed outline offset outward by d when the offset holds the outline's
// box grown by d - 0.2 (the offset is kept and the outline freed); else the
// outline as it is (the offset freed).
Item* placementClearanceOutline(Item* outline, float d);

}  // namespace engine
