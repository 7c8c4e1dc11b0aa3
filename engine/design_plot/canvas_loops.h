#pragma once
// The loop overlay of a canvas on the screen: inside each closed die loop
// with an offset near the visible area, coloured bands show the loop's
// offset zone: a narrow band along the outline and a second band out to the
// full offset. A die loop is a closed outline of cut lines (line types 0..2,
// or the die-loop types 267..270) with its offset line (line type 19) inside.
//
// The loops found are cached per workspace for the boxes already searched
// and kept as the loops drawn last until the next overlay replaces them.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "pal/gdi/dc.h"

namespace engine {

class CScreenPlot;
struct EngineContext;
struct EngineView;
struct ItemFilter;
struct ItemPlotRequest;
struct Item;
struct Loop;
struct PlotContext;

// Band colours (0x00BBGGRR) of a loop by its class and the line type of its
// first outline item.
struct LoopBandColours {
  pal::COLORREF inner = 0;
  pal::COLORREF outer = 0;
};
LoopBandColours loopBandColours(int16_t loopClass, int16_t firstLineType);

// The band widths of an offset distance drawn at a scale: c the offset on
// the plot, d the inner band (0.42 c within 0.464..1.45); bands are drawn
// only when c exceeds 0.928.
struct LoopBandWidths {
  float full = 0.0f;
  float inner = 0.0f;
  bool bands = false;
};
LoopBandWidths loopBandWidths(float offset, float scale);

// True when the workspace may hold die loops: a line type of the V-notch kind
// is defined, or a line or Bezier of line type 267..270 exists.
bool workspaceHasDieLoopLines(EngineContext* workspace);

// The closed die loops of the workspace's items inside the box: each loop's
// items are its outline (class 1 outer, 2 hole) followed by the offset lines
// that lie inside it. *asked is set when die-loop lines were found at all.
Loop* findDieLoops(EngineContext* workspace, const BoundingBox& box, bool* asked);

// The outline items of a loop (copies, in *outline; null when either the
// outline or the offset line is missing) and the distance from the outline to
// its offset line.
float loopOutlineAndOffset(const Loop& loop, Item** outline);

// Adds straight pieces `distance` long before the first and after the last
// item of an open list, along their end tangents.
void extendEnds(float distance, Item** list);

// Fills the band between two offsets of a closed outline (outer and inner,
// neither changed) in the colour.
void drawBand(CScreenPlot& surface, const EngineView* view, float offset, const Item* outer, const Item* inner,
              pal::COLORREF colour);

// Draws one loop's bands through the placement.
void drawLoopBand(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                  const Loop& loop);

// The cached loops of the workspace that meet the box are dropped and the
// new loops (consumed) are added, each with its box grown by the offset
// widths of its line types.
void refreshLoopCache(EngineContext* workspace, const BoundingBox& box, Loop** newLoops);
// Forgets the workspace's cached and last drawn loops.
void forgetWorkspaceLoops(const EngineContext* workspace);
// The loops drawn last in the workspace (owned by the cache).
const Loop* loopsDrawnLast(const EngineContext* workspace);

// Draws the bands of the loops near the view. True when loops were found or
// the search asked to be used (the item plotter then drops its ITEMREF
// list). filter: its window, when it has one, is the search window, and is
// widened when the search had to grow.
bool drawCanvasLoopOverlay(EngineContext* workspace, EngineView* view, PlotContext* plot, ItemFilter* filter,
                           const Transform2D& placement);

// The item plotter's step: the overlay runs for a screen plot of a canvas's
// root without an overlay node while the part frame mode is below 2; filter
// is the plot's own copy of the request's filter.
bool drawCanvasLoopOverlayForPlot(EngineContext* workspace, EngineView* view, PlotContext* plot,
                                  const ItemPlotRequest& request, ItemFilter* filter);

}  // namespace engine
