/*
 * Repaints the part of the current view that the shared plot globals mark as pending.
 * repaintPendingArea cuts the pending box to the visible window, snaps it outward to whole pixels,
 * erases those pixels and replots through redrawViewSection. For that replot it temporarily
 * narrows the view's filter window and the plot's boxes, so these must be put back afterwards. The
 * filter window and redraw box are in design units, whereas the view and clip boxes are in view
 * units.
 */
#include "engine/design_plot/pending_repaint.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"

namespace engine {

namespace {

constexpr double kPixelMm = 0.29;
constexpr int32_t kArrowWidening = 6;
constexpr int32_t kMarkWidening = 3;

int32_t truncPixel(double v) { return static_cast<int32_t>(std::trunc(v)); }
// Halves go up, also below zero: -0.5 becomes 0.
int32_t roundPixel(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// The node stores xmin, xmax, ymin, ymax, the same order in which repaintPendingArea writes it.
BoundingBox windowOf(const RangeNode* node) {
  return BoundingBox{node->window[0], node->window[1], node->window[2], node->window[3]};
}

// Boxes that do not meet give a minimum above the maximum, so the result has to be tested for
// emptiness before use.
BoundingBox intersection(const BoundingBox& a, const BoundingBox& b) {
  return BoundingBox{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                     std::min(a.ymax, b.ymax)};
}

// Direction arrows are tested first because their margin is the larger and covers the point marks
// as well.
int32_t marginFor(const DisplaySettings& s) {
  if (s.showDirection) return kArrowWidening;
  if (s.showEndPoints || s.showCentrePoints || s.showMidPoints || s.showCounterChannels) return kMarkWidening;
  return 0;
}

}  // namespace

// Pixel rows run down while view y runs up, so ymax gives the top. With height 400, a box from 29
// to 58 both ways is pixels 100 to 200 and yields left 99, top 199, right 201, bottom 301.
// Clamping to the view happens only when widening.
RepaintRect repaintPixels(const BoundingBox& box, int32_t width, int32_t height, int32_t widen) {
  RepaintRect r;
  r.left = truncPixel(box.xmin / kPixelMm - 0.5);
  r.top = height - roundPixel(box.ymax / kPixelMm) - 1;
  r.right = roundPixel(box.xmax / kPixelMm) + 1;
  r.bottom = height - truncPixel(box.ymin / kPixelMm - 0.5);
  if (widen > 0) {
    r.left = std::max(0, r.left - widen);
    r.top = std::max(0, r.top - widen);
    r.right = std::min(width, r.right + widen);
    r.bottom = std::min(height, r.bottom + widen);
  }
  return r;
}

// The way back adds a further margin, so the result encloses the box the pixels came from: 99 to
// 201 across gives 28.565 to 58.435 for an original 29 to 58.
BoundingBox repaintPixelBox(const RepaintRect& r, int32_t height) {
  return BoundingBox{static_cast<float>((r.left - 0.5) * kPixelMm), static_cast<float>((r.right + 0.5) * kPixelMm),
                     static_cast<float>((height - r.bottom - 1) * kPixelMm),
                     static_cast<float>((height - r.top + 1) * kPixelMm)};
}

int32_t redrawViewSection(int32_t level, bool windowed, const SectionCursor& cursor) {
  EngineView* view = currentView();
  EngineContext* workspace = cursorWorkspace(cursor);
  if (!workspace) workspace = currentWorkspace();
  if (!view || !view->plot || !workspace) return 0;
  // The level is changed in a private copy, so the view's own filter stays as it is. The copy also
  // takes over the window, which is why a caller must narrow that beforehand.
  ItemFilter filter;
  initItemFilter(&filter);
  copyItemFilter(&view->filter, &filter);
  // A limit counted from the top is restated from the starting level: limit 3 from level 2 becomes
  // 2. A limit of 0 or less is left alone.
  if (filter.level > 0) filter.level = static_cast<int16_t>(filter.level - level + 1);
  ItemPlotRequest request;
  request.cursor = &cursor;
  request.filter = &filter;
  request.scanMode = level;
  request.placement = view->plotState.plotTransform;
  request.windowed = windowed;
  request.settings = &view->display1;
  const int32_t count = plotItems(workspace, view, view->plot, request);
  resetItemFilter(&filter);
  return count;
}

void repaintPendingArea(ScreenPlotRef surface) {
  PlotGlobals& g = plotGlobals();
  ScreenPlotRef held = std::move(surface);
  if (boxIsVoid(g.redrawBox)) g.redrawPending = 0;
  if (!g.redrawPending) return;
  // The request is cleared before the work, so it is also used up when one of the returns below
  // finds nothing to paint.
  g.redrawPending = 0;
  EngineView* view = currentView();
  if (!view || !view->plot) return;
  PlotContext* plot = view->plot;
  const Transform2D& placement = view->plotState.plotTransform;
  // The window in design units: the filter's window node, else the plot's
  // view box brought back through the placement.
  BoundingBox window;
  RangeNode* windowNode = view->filter.windows;
  if (windowNode) window = windowOf(windowNode);
  else inverseTransformBox(placement, plot->viewBox, &window);
  const BoundingBox cut = intersection(g.redrawBox, window);
  if (isBoxEmpty(cut)) return;
  BoundingBox inView;
  transformBox(placement, cut, &inView);
  const int32_t width = view->displayWidth, height = view->displayHeight;
  RepaintRect rect = repaintPixels(inView, width, height, 0);
  BoundingBox snapped = repaintPixelBox(rect, height);
  // Marks reach beyond their items, so the area is computed again with a margin; erasing and
  // replotting then use the same widened box.
  if (const int32_t widen = marginFor(view->display1); widen > 0) {
    rect = repaintPixels(inView, width, height, widen);
    snapped = repaintPixelBox(rect, height);
  }
  // The shared redraw box now holds the snapped area in design units, and the filter window below
  // is set from it.
  inverseTransformBox(placement, snapped, &g.redrawBox);
  ScreenPlotRef target = held ? held : plot->surface;
  if (target) target->FillBackgroundRect(rect.left, rect.top, rect.right, rect.bottom);
  // Replot only what lies in the snapped box.
  const BoundingBox savedViewBox = plot->viewBox;
  const BoundingBox redraw = g.redrawBox;
  RangeNode* temporary = nullptr;
  // A view without a window gets a temporary one, because the replot is limited through the
  // filter.
  if (!windowNode) {
    temporary = newRangeNode();
    temporary->category = kCatWindow;
    temporary->nextCategory = temporary->nextRange = nullptr;
    view->filter.windows = temporary;
  }
  RangeNode* node = view->filter.windows;
  const std::array<float, 4> savedWindow = node->window;
  node->window = {redraw.xmin, redraw.xmax, redraw.ymin, redraw.ymax};
  plot->viewBox = snapped;
  plot->clipBox = snapped;
  (void)redrawViewSection(1, true, view->sectionCursor);
  // The window is restored while the node still exists, and a temporary node is unhooked from the
  // filter before its release so that no dangling pointer stays behind.
  node->window = savedWindow;
  if (temporary) {
    view->filter.windows = nullptr;
    releaseRangeNode(&temporary);
  }
  plot->viewBox = savedViewBox;
  plot->clipBox = savedViewBox;
}

}  // namespace engine
