#pragma once
// Plotting a design in tiles: sheet-sized pieces laid over the drawing so
// that they follow its parts rather than a blind grid. The tiles start as a
// grid of sheets over the drawing, are split at gaps between parts, grow
// into their neighbours where the result still fits one sheet, join cheap
// neighbours, drop the empty ones, shrink to what they hold and are put in
// reading order; then each is plotted on its own sheet, or its frame and
// number are shown as a preview.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineView;
struct ItemFilter;
struct PlotContext;
struct SectionCursor;

// What the caller hands over: the usable sheet, the gaps at which tiles
// split, the margins and pitches of the ordering, and the order flags that
// plotTiles sets from the arrangement code.
struct TileSettings {
  float sheetWidth = 0.0f;
  float sheetHeight = 0.0f;
  float gapX = 0.0f;
  float gapY = 0.0f;
  float marginX = 0.0f;
  float marginY = 0.0f;
  float pitchX = 0.0f;
  float pitchY = 0.0f;
  uint8_t leftToRight = 1;
  uint8_t bottomUp = 1;
  uint8_t rowByRow = 1;
};

using TileList = std::vector<BoundingBox>;

// The order flags of arrangement code 1..8: rowByRow for 1..4, bottomUp for
// odd codes, leftToRight for 1, 2, 5, 6.
void setTileOrder(TileSettings& settings, int32_t arrangement);

// The union of the part boxes overlapping the window, each cut to it; the
// empty box when none overlaps.
BoundingBox contentBoxInWindow(const TileList& partBoxes, const BoundingBox& window);

// The boxes of the cursor's section that tiles should not cut: top-level
// items widened by 1 (images exact), sub-sections as one block each.
TileList tileContentBoxes(const SectionCursor& cursor, const ItemFilter* filter);
// Joins overlapping boxes until no pass joins anything.
void joinOverlappingBoxes(TileList& boxes);

// A grid of sheets over the drawing box, visited by the order flags; each
// cell that holds something becomes the content box of that cell.
TileList tileGrid(const BoundingBox& drawingBox, const TileSettings& settings, const TileList& partBoxes);
// Cuts tiles where the part boxes leave a gap wider than `gap` across x
// (horizontal) or y.
void splitTilesAtGaps(const TileList& partBoxes, bool horizontal, float gap, TileList& tiles);
// Tile `neighbour` takes over the part of tile `current` beyond its edge in
// direction 1 (left), 2 (down), 3 (right) or 4 (up) when the result still
// fits one sheet; answers whether the neighbour changed.
bool growTile(const TileSettings& settings, const TileList& partBoxes, TileList& tiles, int32_t direction,
              size_t current, size_t neighbour);
// Neighbouring tiles whose union fits one sheet and wastes at most 15% of a
// sheet's area are joined.
void mergeTiles(const TileSettings& settings, TileList& tiles);
// Puts the tiles in reading order (at most 10 passes).
void orderTiles(const TileSettings& settings, TileList& tiles);
// The tiles of a drawing, steps grid to order, before fitting to content.
TileList layOutTiles(const TileList& partBoxes, const BoundingBox& drawingBox, const TileSettings& settings);

// Plots one tile: the filter copy holds the tile's window; the plot context
// has been set for the tile.
using TilePlotStep = std::function<void(PlotContext* plot, ItemFilter* filter, Transform2D& placement)>;

// Plots (or with preview shows) the cursor's section in tiles. "WILNON"
// when there is nothing to plot. Each tile gets the line "Tile n of count"
// on the text output; on a device other than the screen the driver's plot
// window (float parameters 1400..1403), the clip box and the view box are
// the tile. On the screen the run stops at the prompt between tiles on "E",
// "e" or "q".
void plotTiles(EngineView* view, PlotContext* plot, bool preview, const SectionCursor& cursor,
               const ItemFilter* filter, const Transform2D& placement, int32_t arrangement, TileSettings settings,
               const TilePlotStep& plotTile);

}  // namespace engine
