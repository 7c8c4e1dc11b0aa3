#pragma once
// The board's surface pattern under a design picture: the section "BOARD"
// of a design section filled with copies of a pattern item laid in a grid
// over a box, in sub-sections "B1", "B2", ... of at most 30,000 copies
// (numbered 1, 2, ... in each), and, when asked, the torn board edges of
// the side as the section "REBOARD" after them.
//
// The grid: the pattern's box is taken from the origin (t its xmax, h its
// ymax). Kind 4 stretches one tile over the box (steps the box's xmax and
// ymax, the rows scaled by box ymax / h); the back side of a design with a
// pattern shift divisor m > 0 then gets two columns starting at
// -0.5 x xmax / m (shift along x) or two rows starting at -0.5 x ymax / m.
// Other kinds step t and h from the whole tile at the box's lower left
// (truncated toward zero, stepped back while above the box minimum), the
// back side shifted by 0.5 t / m or 0.5 h / m first; rows and columns reach
// past the box's top and right. Each copy is scaled by 1.0001 in x and
// 1.0001 x the row scale in y, then moved to its place.
//
// Kind 9 makes a new "BOARD" (0.91) under the section; other kinds empty
// and reuse the section's entry 0.05, or make "BOARD" there. The box of
// "BOARD" becomes the box once there is something to tile; without a
// pattern item and without torn edges it stays empty and boxless. A grid
// of more than 1,000,000 tiles is not laid (the torn edges still are).
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;

inline constexpr std::int16_t kBoardPatternSection = 5;
inline constexpr std::int16_t kNewBoardPatternSection = 91;
inline constexpr int kNewBoardPatternKind = 9;
inline constexpr int kStretchedBoardPatternKind = 4;
inline constexpr std::int32_t kBoardPatternTilesPerSection = 30000;
inline constexpr std::int64_t kMostBoardPatternTiles = 1000000;

// Fills the design section's "BOARD" for the side (0 the outside, 1 the
// inside) and returns it; null without a section, or when entry 0.05 of
// the section is an item rather than a section. The pattern item is copied,
// never taken. With the reboard flag the side's torn-liner folds that meet
// the box add "REBOARD" (the torn liner picture loaded when needed).
engine::ItemTreeNode* tileBoardPattern(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                       SceneDesign* design, int side, int kind, const engine::BoundingBox& box,
                                       const engine::Item* pattern, bool reboard);

// Empties a "BOARD" section filled by tileBoardPattern (tiles, torn edges
// and whatever else it holds) and leaves it without a box.
void clearBoardPattern(engine::ItemTreeNode* board);

}  // namespace fold
