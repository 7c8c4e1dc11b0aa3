#pragma once
// The repaint of the area recorded as changed (plotGlobals().redrawBox):
// the area is snapped outwards to whole screen pixels of the current view,
// cleared to the background and replotted with only what lies in it.
//
// Screen pixels are 0.29 mm: a view point (x, y) in millimetres is pixel
// (x / 0.29, view height - y / 0.29).
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct SectionCursor;

// The pixel rectangle of a pending box given in view millimetres for a view
// of that size, snapped outwards (trunc towards zero, round = floor(v +
// 0.5)); widened by `widen` pixels on every side and kept inside the view
// when widen is above 0.
struct RepaintRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
RepaintRect repaintPixels(const BoundingBox& viewBox, int32_t width, int32_t height, int32_t widen);
// The box in view millimetres that a pixel rectangle covers.
BoundingBox repaintPixelBox(const RepaintRect& r, int32_t height);

// Repaints redrawBox in the current view and clears redrawPending (an
// empty box clears it and draws nothing). The box is cut to the view's
// window; with direction arrows shown the cleared rectangle is widened by 6
// pixels, with end, centre or mid-points or counter channels by 3. The
// surface reference is released before returning.
void repaintPendingArea(ScreenPlotRef surface);

// Plots the cursor's section in the current view through the item plotter
// with a copy of the view's filter (its level lowered by level - 1), the
// view's plot context, plot transform and settings; answers the plotter's
// count (0 without a workspace, view or plot context).
int32_t redrawViewSection(int32_t level, bool windowed, const SectionCursor& cursor);

}  // namespace engine
