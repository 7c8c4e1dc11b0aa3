// The device entries: the design, a list of items and the overlay pass drawn
// into a window's device area under the area's own view transform.
//
// The plot runs in picture units (one plot unit a pixel, y up from the bottom
// edge of the area), so the area's transform, which maps design coordinates
// to plot units of 0.29 per pixel, becomes the placement by dividing it by
// 0.29; the plotter then flips y with the area's height.
#include "frontend/device_entries.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/dimensions/dimension_explode.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/draw_3d.h"
#include "frontend/entry_forms.h"
#include "frontend/plot_entry.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot/text_measure.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "fold/model/scene3d.h"
#include "platform/status_codes.h"

namespace engine {

using fold::Scene3D;

namespace {

constexpr int32_t kLargestSide = 60000;
// Pixels the overlay pass draws beyond its clip rectangle.
constexpr int32_t kOverlayWidening = 2;

// The view's plot window, put back into both the plot window and the clip
// box of its plot context when a device draw ends, whatever the draw did.
class PlotWindowScope {
 public:
  explicit PlotWindowScope(EngineView* view) : view_(view), box_(view->windowBox) {
    if (!view_->plot) view_->plot = newPlotContext();
    window_ = view_->plot->viewBox;
  }
  ~PlotWindowScope() {
    view_->windowBox = box_;
    if (!view_->plot) return;
    view_->plot->viewBox = window_;
    view_->plot->clipBox = window_;
  }
  PlotWindowScope(const PlotWindowScope&) = delete;
  PlotWindowScope& operator=(const PlotWindowScope&) = delete;

 private:
  EngineView* view_;
  BoundingBox box_;
  BoundingBox window_;
};

// A draw leaves the null brush, the black pen and the system font selected,
// so that nothing the plot made stays selected in the caller's device context.
void selectStockObjects(pal::Dc* dc, bool withFont) {
  auto nullBrush = std::make_shared<pal::GdiBrush>();
  nullBrush->style = pal::BS_NULL;
  (void)dc->SelectObject(nullBrush);
  (void)dc->SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0));
  if (withFont) (void)dc->SelectObject(std::make_shared<pal::GdiFont>());
}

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

// The context the device is drawn through, in picture units (one a pixel),
// on the given surface.
std::unique_ptr<PlotContext> newDevicePlot(EngineView* view, const BoundingBox& box, ScreenPlotRef surface) {
  view->windowBox = box;
  std::unique_ptr<PlotContext> plot(newPlotContext(std::move(surface)));
  plot->mode = kDeviceModeScreen;
  plot->windowWalk = 1;
  plot->viewBox = box;
  return plot;
}

int32_t plotSection(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                    const ItemFilter& source, DisplaySettings* settings) {
  ItemFilter filter;
  initItemFilter(&filter);
  copyItemFilter(&source, &filter);
  ViewPlotRequest request;
  request.cursor = &workspace->currentSection;
  request.filter = &filter;
  request.commandMode = false;
  request.placement = placement;
  request.settings = settings;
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

// Plot kinds other than the normal view (0): 1 and 2 plot with the default
// plot style and no display options; 51 to 53 plot everything.
constexpr int32_t kPlotKindView = 0;
bool plotsEverything(int32_t kind) { return kind >= 51 && kind <= 53; }

// A workspace drawn by the 3D renderer while its view shows the folded
// design: a view without a section is put on the section "FOLDED" first.
bool showsFoldedDesign(EngineContext* workspace, EngineView* view) {
  if (!workspace || !workspace->scene3d || !workspace->root) return false;
  ItemTreeNode* folded = lookupSection(workspace, workspace->root, "FOLDED");
  if (!view->sectionCursor.section && folded) {
    view->sectionCursor = SectionCursor{};
    view->sectionCursor.workspace = workspace;
    view->sectionCursor.section = folded;
  }
  return folded && view->sectionCursor.section == folded;
}

}  // namespace

void setPlotWindowFromView(EngineView* view, const DeviceArea* request, const DeviceClipRect* pixels) {
  if (!view->plot) view->plot = newPlotContext();
  const float width = static_cast<float>(request->width), height = static_cast<float>(request->height);
  BoundingBox window{0.0f, width * kPlotUnitsPerPixel, 0.0f, height * kPlotUnitsPerPixel};
  if (pixels) {
    // Two pixels of margin left and right, one above and below; y upwards.
    window = BoundingBox{static_cast<float>(pixels->left - 2) * kPlotUnitsPerPixel,
                         static_cast<float>(pixels->right + 2) * kPlotUnitsPerPixel,
                         (height - 1.0f - static_cast<float>(pixels->bottom)) * kPlotUnitsPerPixel,
                         (height - static_cast<float>(pixels->top) + 1.0f) * kPlotUnitsPerPixel};
  }
  view->plot->viewBox = window;
  view->displayWidth = request->width;
  view->displayHeight = request->height;
}

namespace {

// The width in pixels of two blanks in the device font, measured once per
// process on the first 2D draw and kept for text placement. The platform
// layer keeps no font metrics of its own device contexts: the blanks are
// measured in the system font's height (16 pixels) with the engine's own
// measure of a text without a font.
constexpr float kSystemFontPixels = 16.0f;
int32_t measuredTwoBlankWidth = -1;

void measureTwoBlankWidth() {
  if (measuredTwoBlankWidth >= 0) return;
  float width = 0.0f;
  (void)measureTextSegment(nullptr, 0.0f, "  ", kSystemFontPixels, width);
  measuredTwoBlankWidth = static_cast<int32_t>(std::lround(width));
}

// What a plot of a kind other than the view saves and puts back: the view's
// display settings (plot style and display flags) and the engine's
// plot-in-progress flag.
struct PlotKindState {
  DisplaySettings display;
  uint8_t plotInProgress = 0;
  bool devicePlot = false;  // dimensions take no command options while it is set
};

// What a highlighted redraw or a plot of everything saves of the view: its
// filter and plot box.
struct SavedViewFilter {
  ItemFilter filter;
  BoundingBox plotBox;
};

// The 2D plot of the design (or of the caller's items); the answer of the
// plot routine, 0 when nothing was plotted.
int32_t plotDesign(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip,
                   ScreenPlotRef surface, int32_t plotKind, Item* items) {
  const Transform2D placement = devicePlacement(*area);
  std::unique_ptr<PlotContext> plot = newDevicePlot(view, pictureBox(*area, clip, 1), surface);
  surface->InvalidatePenCache();  // the surface prepares for drawing
  // The overlay item list is drawn first, with the display options and plot
  // style cleared; it is detached from the view while the design plots.
  Item* overlay = view->overlayItems;
  const bool overlayDrawn = overlay && plotKind == kPlotKindView;
  if (overlayDrawn) plotItemList(view, plot.get(), placement, overlay);
  view->overlayItems = nullptr;
  // The filter: with an overlay filter a copy of it that takes categories 8
  // and 25 from the view's filter; otherwise the view's own.
  ItemFilter overlayFilter;
  initItemFilter(&overlayFilter);
  const bool throughOverlayFilter = overlayDrawn && view->overlayFilter;
  if (throughOverlayFilter) {
    copyItemFilter(view->overlayFilter, &overlayFilter);
    for (int32_t category : {8, 25}) copyFilterCategory(&view->filter, category, &overlayFilter);
  }
  const ItemFilter& filter = throughOverlayFilter ? overlayFilter : view->filter;
  int32_t result = 0;
  if (items) {
    plotItemList(view, plot.get(), placement, items);
    result = 1;
  } else if (view->highlightSet) {
    result = plotSection(workspace, view, plot.get(), placement, filter, &view->highlightSet->display);
  } else if (!(overlayDrawn && workspace->partCount > 0)) {
    result = plotSection(workspace, view, plot.get(), placement, filter, &view->display1);
  }
  surface->Flush();
  resetItemFilter(&overlayFilter);
  view->overlayItems = overlay;
  return result;
}

}  // namespace

int enginePlotToDevice(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t plotKind,
                       const DeviceClipRect* clip, Item* items, int32_t /*drawOption*/, int32_t keepMode,
                       int32_t flatOnly) {
  EngineLockGuard lock(engineLock());
  clearStatus(engineStatus());
  if (!areaUsable(area)) return failPlotEntry(status::UPLINI);
  if (plotsEverything(plotKind)) items = nullptr;  // these kinds plot the whole view
  if (!items && (!workspace || !workspace->currentSection.section)) return failPlotEntry(status::UFAINC);
  EngineViewPtr temporary;
  if (!view) {
    temporary.reset(newEngineView());
    initEngineView(temporary.get());
    view = temporary.get();
  }
  CurrentContextScope scope(workspace, view);
  // The view's plot context draws on the caller's device while the plot
  // runs; the surface it had goes with its last holder. The device is the
  // caller's for this call only: what is still pending is drawn and the
  // surface lets the device go when the call ends, so that commands run
  // later never draw on a device context that is gone.
  auto surface = std::make_shared<CScreenPlot>(area->dc);
  if (!view->plot) view->plot = newPlotContext(surface);
  else view->plot->surface = surface;
  struct DeviceRelease {
    CScreenPlot& surface;
    ~DeviceRelease() {
      surface.Flush();
      surface.deviceContext = nullptr;
    }
  } release{*surface};
  if (!flatOnly && showsFoldedDesign(workspace, view)) {
    if (area->surfaceSize <= 0) {
      view->displayWidth = area->width;
      view->displayHeight = area->height;
    }
    (void)Draw3D(workspace, view, area);
    return 0;
  }
  surface->dashOriginX = area->surfaceOriginX;
  surface->dashOriginY = area->surfaceOriginY;
  measureTwoBlankWidth();
  PictureGlobalsScope globals;
  plotGlobals().windowPlot = plotKind == kPlotKindView ? 1 : 0;
  PlotWindowScope window(view);
  clearCommandState(engineGlobals());  // no option of an earlier command applies to a repaint
  setPlotWindowFromView(view, area, clip);
  resetViewExtents();
  const int16_t savedDrawingMode = view->drawingMode;
  if (!keepMode) view->drawingMode = 2;
  // A highlighted redraw and a plot of everything change the view's filter
  // and plot box for the draw: both are saved and put back.
  SavedViewFilter saved;
  initItemFilter(&saved.filter);
  const bool filterSaved = view->highlightSet || plotsEverything(plotKind);
  if (filterSaved) {
    copyItemFilter(&view->filter, &saved.filter);
    saved.plotBox = view->windowBox;
  }
  PlotKindState kindState;
  const bool otherKind = plotKind != kPlotKindView;
  if (otherKind) {
    // A plot: the default plot style and no display options; kinds 51 to
    // 53 through an all-pass filter in drawing mode 2.
    copyDisplaySettings(&kindState.display, view->display1);
    kindState.plotInProgress = plotGlobals().plotInProgress;
    static_cast<ViewDisplayOptions&>(view->display1) = ViewDisplayOptions{};
    plotGlobals().plotInProgress = 1;
    kindState.devicePlot = devicePlotFlag();
    devicePlotFlag() = true;
    if (plotsEverything(plotKind)) {
      resetItemFilter(&view->filter);
      view->drawingMode = 2;
    }
  }
  (void)plotDesign(workspace, view, area, clip, surface, plotKind, items);
  if (otherKind) {
    copyDisplaySettings(&view->display1, kindState.display);
    releaseDisplaySettings(&kindState.display);
    plotGlobals().plotInProgress = kindState.plotInProgress;
    devicePlotFlag() = kindState.devicePlot;
  }
  if (filterSaved) {
    copyItemFilter(&saved.filter, &view->filter);
    view->windowBox = saved.plotBox;
  }
  resetItemFilter(&saved.filter);
  if (!keepMode) view->drawingMode = savedDrawingMode;
  selectStockObjects(area->dc, true);
  return finish();
}

int32_t drawFlatDisplay(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!workspace || !workspace->scene3d || !view || !areaUsable(area)) return 0;
  const uint32_t rgb = fold::sceneOf(workspace)->backgroundColour;
  const pal::RECT all{0, 0, area->width, area->height};
  area->dc->FillRect(all, pal::CreateSolidBrush(pal::RGB(static_cast<pal::BYTE>((rgb >> 16) & 0xFF),
                                                         static_cast<pal::BYTE>((rgb >> 8) & 0xFF),
                                                         static_cast<pal::BYTE>(rgb & 0xFF))));
  ItemTreeNode* background = workspace->root ? lookupSection(workspace, workspace->root, "BACKGRD") : nullptr;
  engineStatus().statusCode.clear();
  if (!background) return 0;
  // The picture is plotted for the area's pixels; the view keeps its own
  // pixel size and plot window.
  PlotWindowScope window(view);
  const int32_t savedWidth = view->displayWidth, savedHeight = view->displayHeight;
  setPlotWindowFromView(view, area, nullptr);
  auto surface = std::make_shared<CScreenPlot>(area->dc);
  std::unique_ptr<PlotContext> plot = newDevicePlot(view, pictureBox(*area, nullptr, 1), surface);
  ItemFilter filter;
  initItemFilter(&filter);
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = background;
  ViewPlotRequest request;
  request.cursor = &cursor;
  request.filter = &filter;
  request.commandMode = false;
  request.placement = devicePlacement(*area);
  request.settings = &view->display1;
  (void)plotViewContents(view, plot.get(), request);
  surface->Flush();
  resetItemFilter(&filter);
  view->displayWidth = savedWidth;
  view->displayHeight = savedHeight;
  return 1;
}

namespace {

// The line and arc items drawn on a surface of their own on the caller's
// device (the view's plot context keeps the surface it has), in the draw
// mode; the view's plot window is put back after.
void drawItemsOnArea(EngineView* view, DeviceArea* area, const DeviceClipRect* clip, Item* items, int drawMode) {
  PlotWindowScope window(view);
  auto surface = std::make_shared<CScreenPlot>(area->dc);
  surface->dashOriginX = area->surfaceOriginX;
  surface->dashOriginY = area->surfaceOriginY;
  setPlotWindowFromView(view, area, clip);
  surface->InvalidatePenCache();  // pen and brush unset: the first item selects its own
  view->plot->clipBox = view->plot->viewBox;
  std::unique_ptr<PlotContext> plot = newDevicePlot(view, pictureBox(*area, clip, 1), surface);
  // The pens take the view's exclusive-or switch: the draw mode for the call.
  const auto savedXor = view->xorDrawing;
  view->xorDrawing = static_cast<uint8_t>(drawMode != 0 ? 1 : 0);
  plotItemList(view, plot.get(), devicePlacement(*area), items);
  view->xorDrawing = savedXor;
  surface->Flush();
  selectStockObjects(area->dc, false);
}

}  // namespace

void engineDrawQueuedItems(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip) {
  if (!view || !areaUsable(area)) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  drawItemsOnArea(view, area, clip, view->queuedItems, 0);
}

int32_t engineDrawDragItems(EngineContext* workspace, EngineView* view, Item* items, int32_t flags,
                            DeviceArea* area) {
  if (!view || !view->plot || !areaUsable(area)) return 0;
  return callEntry(kContext, workspace, view, [&] {
    drawItemsOnArea(view, area, nullptr, items, flags & 0xFFFF);
    return 1;
  });
}

int enginePlotOverlay(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip) {
  EngineLockGuard lock(engineLock());
  clearStatus(engineStatus());
  if (!areaUsable(area)) return failPlotEntry(status::UPLINI);
  if (!workspace || !view) return 1;  // nothing lies over no design
  CurrentContextScope scope(workspace, view);
  PictureGlobalsScope globals;
  PlotWindowScope window(view);
  // The marks take their size from the area while the pass runs.
  const int32_t savedWidth = view->displayWidth, savedHeight = view->displayHeight;
  view->displayWidth = area->width;
  view->displayHeight = area->height;
  std::unique_ptr<PlotContext> plot =
      newDevicePlot(view, pictureBox(*area, clip, kOverlayWidening), std::make_shared<CScreenPlot>(area->dc));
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
  view->displayWidth = savedWidth;
  view->displayHeight = savedHeight;
  selectStockObjects(area->dc, false);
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
