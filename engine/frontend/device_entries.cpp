// The device entries: the design, a list of items and the overlay pass drawn
// into a window's device area under the area's own view transform.
//
// The plot runs in picture units (one plot unit a pixel, y up from the bottom
// edge of the area), so the area's transform, which maps design coordinates
// to plot units of 0.29 per pixel, becomes the placement by dividing it by
// 0.29; the plotter then flips y with the area's height.
#include "engine/frontend/device_entries.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/commands/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/frontend/app_entries.h"
#include "engine/frontend/command_runner.h"
#include "engine/frontend/plot_entry.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plotting/plot_output.h"
#include "engine/scan/view_marks.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int32_t kLargestSide = 60000;
// Pixels the overlay pass draws beyond its clip rectangle.
constexpr int32_t kOverlayWidening = 2;

// What the view says of its drawing area, put back afterwards, so that a
// window's paint leaves the view as the commands left it.
class ViewAreaScope {
 public:
  explicit ViewAreaScope(EngineView* view)
      : view_(view), width_(view->displayWidth), height_(view->displayHeight), box_(view->windowBox) {}
  ~ViewAreaScope() {
    view_->displayWidth = width_;
    view_->displayHeight = height_;
    view_->windowBox = box_;
  }
  ViewAreaScope(const ViewAreaScope&) = delete;
  ViewAreaScope& operator=(const ViewAreaScope&) = delete;

 private:
  EngineView* view_;
  int32_t width_, height_;
  BoundingBox box_;
};

bool areaUsable(const DeviceArea* area) {
  return area && area->dc && area->dc != DeviceArea::outsideDraw() && area->width >= 1 && area->height >= 1 &&
         area->width <= kLargestSide && area->height <= kLargestSide;
}

int finish() {
  takeEngineErrorCode();
  return engineLastErrorCode()[0] == ' ' || engineLastErrorCode()[0] == 'W' ? 1 : 0;
}

// Design to picture units: the area's transform over the pixel size.
Transform2D devicePlacement(const DeviceArea& area) {
  return Transform2D{area.tx / kPlotUnitsPerPixel,  area.ty / kPlotUnitsPerPixel,  area.m11 / kPlotUnitsPerPixel,
                     area.m12 / kPlotUnitsPerPixel, area.m21 / kPlotUnitsPerPixel, area.m22 / kPlotUnitsPerPixel};
}

// The clip rectangle (y down) as a picture box (y up), widened by `widen`;
// the whole area without a rectangle.
BoundingBox pictureBox(const DeviceArea& area, const DeviceClipRect* clip, int32_t widen) {
  const float h = static_cast<float>(area.height);
  if (!clip) return BoundingBox{0.0f, static_cast<float>(area.width), 0.0f, h};
  return BoundingBox{static_cast<float>(clip->left - widen), static_cast<float>(clip->right + widen),
                     h - static_cast<float>(clip->bottom + widen), h - static_cast<float>(clip->top - widen)};
}

std::unique_ptr<PlotContext> newDevicePlot(EngineView* view, const DeviceArea& area, const BoundingBox& box) {
  view->displayWidth = area.width;
  view->displayHeight = area.height;
  view->windowBox = box;
  std::unique_ptr<PlotContext> plot(newPlotContext(std::make_shared<CScreenPlot>(area.dc)));
  plot->mode = kDeviceModeScreen;
  plot->windowWalk = 1;
  plot->viewBox = box;
  return plot;
}

int32_t plotSection(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  ItemFilter filter;
  initItemFilter(&filter);
  copyItemFilter(&view->filter, &filter);
  ViewPlotRequest request;
  request.cursor = &workspace->currentSection;
  request.filter = &filter;
  request.commandMode = false;
  request.placement = placement;
  request.settings = &view->display1;
  const int32_t visited = plotViewContents(view, plot, request);
  resetItemFilter(&filter);
  return visited;
}

// The line and arc items of the list, each with its own pen, under the placement.
void plotItemList(EngineView* view, PlotContext* plot, const Transform2D& placement, Item* items) {
  std::vector<SegmentGeom> pieces;
  for (Item* item = items; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    pieces.clear();
    transformSegment(placement, line->geometry, pieces);
    for (const SegmentGeom& piece : pieces) drawStyledLine(view, plot, piece, line->pen);
  }
}

}  // namespace

int enginePlotToDevice(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t /*plotMode*/,
                       const DeviceClipRect* clip, Item* items, int32_t /*drawOption*/, int32_t /*one*/,
                       int32_t /*flatFlag*/) {
  EngineLockGuard lock(engineLock());
  clearStatus(engineStatus());
  if (!areaUsable(area)) return failPlotEntry(status::UPLINI);
  if (!items && (!workspace || !workspace->currentSection.section)) return failPlotEntry(status::UFAINC);
  EngineViewPtr temporary;
  if (!view) {
    temporary.reset(newEngineView());
    initEngineView(temporary.get());
    view = temporary.get();
  }
  CurrentContextScope scope(workspace, view);
  PictureGlobalsScope globals;
  ViewAreaScope viewArea(view);
  clearCommandState(engineGlobals());  // no option of an earlier command applies to a repaint
  const Transform2D placement = devicePlacement(*area);
  std::unique_ptr<PlotContext> plot = newDevicePlot(view, *area, pictureBox(*area, clip, 1));
  if (items) plotItemList(view, plot.get(), placement, items);
  else (void)plotSection(workspace, view, plot.get(), placement);
  plot->surface->Flush();
  return finish();
}

int enginePlotOverlay(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip) {
  EngineLockGuard lock(engineLock());
  clearStatus(engineStatus());
  if (!areaUsable(area)) return failPlotEntry(status::UPLINI);
  if (!workspace || !view) return 1;  // nothing lies over no design
  CurrentContextScope scope(workspace, view);
  PictureGlobalsScope globals;
  ViewAreaScope viewArea(view);
  std::unique_ptr<PlotContext> plot = newDevicePlot(view, *area, pictureBox(*area, clip, kOverlayWidening));
  // The marks are drawn by the view's own plot context under its plot
  // transform: both are lent to the device plot for the pass.
  PlotContext* savedPlot = view->plot;
  const Transform2D savedTransform = view->plotState.plotTransform;
  view->plot = plot.get();
  view->plotState.plotTransform = devicePlacement(*area);
  redrawMarks(true);
  plot->surface->Flush();
  view->plot = savedPlot;
  view->plotState.plotTransform = savedTransform;
  // The pass leaves the null brush and the black pen selected.
  auto nullBrush = std::make_shared<pal::GdiBrush>();
  nullBrush->style = pal::BS_NULL;
  (void)area->dc->SelectObject(nullBrush);
  (void)area->dc->SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0));
  return finish();
}

int engineGetLayerFlags(EngineContext* workspace, int32_t part, LayerFlags* flags) {
  if (!flags) return 0;
  flags->fill(part == 1 ? 0 : 1);
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  float layers = 0.0f;
  if (!engineGetNumberVariable(workspace, "ZNOL2", layers) && !engineGetNumberVariable(workspace, "ZNOL", layers))
    layers = 0.0f;
  const float highest = std::isfinite(layers) ? std::clamp(layers, 0.0f, kDeviceLayerFlagCount - 1.0f) : 0.0f;
  const int count = static_cast<int>(highest) + 1;
  if (part == 1) std::copy(workspace->overlayLocks.begin(), workspace->overlayLocks.end(), flags->begin());
  return count;
}

}  // namespace engine
