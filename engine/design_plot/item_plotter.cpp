#include "engine/design_plot/item_plotter.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/drivers/driver_calls.h"
#include "engine/geometry/item_list.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/canvas_loops.h"
#include "engine/design_plot/die_overlays.h"
#include "engine/dimensions/plot_substitution.h"
#include "engine/dimensions/shared_dimension_ends.h"
#include "engine/design_plot/item_loop.h"
#include "engine/design_plot/layout_marks.h"
#include "engine/design_plot/marks_pass.h"
#include "engine/design_plot/plot_overlays.h"
#include "engine/design_plot/rubber_display.h"
#include "engine/design_plot/sheet_overlays.h"
#include "engine/design_plot/view_markers.h"
#include "engine/filters/filter_queries.h"
#include "engine/parser/parser_state.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/tool_passes.h"
#include "engine/session/engine_defaults.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/walks/item_walk.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

namespace {

constexpr int32_t kCounterPlateLayerClass = 9;

// Size of the end-mark arrow, in plot millimetres.
constexpr float kEndMarkSize = 3.0f;

// The output kind of a driver or screen plot follows the device mode;
// picture kinds stay.
void settleOutputKind(const PlotContext* plot) {
  PlotGlobals& g = plotGlobals();
  if (g.plotDevice < kPlotDeviceMetafile)
    g.plotDevice = plot->mode == kDeviceModeScreen ? kPlotDeviceScreen : kPlotDeviceDriver;
}

// A turn that is not a multiple of 90 degrees.
bool placementTurns(const Transform2D& t) {
  const float a = std::fabs(t.a), b = std::fabs(t.b);
  if (a + b <= 0.0f) return false;
  return a / (a + b) > 1e-5f && b / (a + b) > 1e-5f;
}

bool fillGroupsDrawn(const PlotContext* plot) {
  if (plotGlobals().plotDevice != kPlotDeviceDriver) return true;
  return plot->mode == kDeviceModeDriver && driverDrawsTexts(plot->driver.get()) != 0;
}

// Device names are read without regard to case ("plot prtman" prints).
bool printerDevice(const PlotContext* plot) {
  if (plot->mode != kDeviceModeDriver) return false;
  const std::string_view stem = "PRTMAN";
  for (size_t i = 0; i < stem.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(plot->name[i])) != stem[i]) return false;
  return true;
}

StyleSet* plotStylesOf(const DisplaySettings* settings) {
  if (settings && settings->plotStyles) return settings->plotStyles;
  return applicationStyleSelection().set;
}

// While the walk runs over a canvas whose sheets were drawn, the settings
// carry the workspace's own plot-style table (when it has one); the
// settings' table is put back before the sheets' items are plotted.
class SheetStylesScope {
 public:
  SheetStylesScope(EngineContext* workspace, DisplaySettings* settings, bool sheetsDrawn, PlotLoopSetup& setup)
      : settings_(settings) {
    if (!sheetsDrawn || !settings || !workspace || !workspace->plotStyles) return;
    saved_ = settings->plotStyles;
    settings->plotStyles = workspace->plotStyles;
    setup.plotStyles = workspace->plotStyles;
    replaced_ = true;
  }
  ~SheetStylesScope() { restore(); }
  void restore() {
    if (replaced_) settings_->plotStyles = saved_;
    replaced_ = false;
  }
  SheetStylesScope(const SheetStylesScope&) = delete;
  SheetStylesScope& operator=(const SheetStylesScope&) = delete;

 private:
  DisplaySettings* settings_;
  StyleSet* saved_ = nullptr;
  bool replaced_ = false;
};

// Puts the plot's global switches back however the plot ends. While the
// plot runs, the current view draws with the plot-style table the settings
// carry when it differs from the view's own; the view's table is put back.
class PlotScope {
 public:
  PlotScope(EngineView* view, PlotContext* plot, const DisplaySettings* settings)
      : view_(view), plot_(plot), viewBox_(plot->viewBox) {
    styledView_ = currentView();
    if (styledView_ && settings && settings->plotStyles &&
        settings->plotStyles != styledView_->display1.plotStyles) {
      viewStyles_ = styledView_->display1.plotStyles;
      styledView_->display1.plotStyles = settings->plotStyles;
      stylesReplaced_ = true;
    }
  }
  ~PlotScope() {
    if (view_) view_->display1.viewOverlayShown = 0;
    plotGlobals().printerPlot = 0;
    plot_->viewBox = viewBox_;
    if (stylesReplaced_) styledView_->display1.plotStyles = viewStyles_;
  }
  PlotScope(const PlotScope&) = delete;
  PlotScope& operator=(const PlotScope&) = delete;

 private:
  EngineView* view_;
  PlotContext* plot_;
  BoundingBox viewBox_;
  EngineView* styledView_ = nullptr;
  StyleSet* viewStyles_ = nullptr;
  bool stylesReplaced_ = false;
};

// The workspace's plot-time substitutions and the extension lines drawn by
// its dimensions live for the plot: emptied when it starts and again when it
// ends, however it ends; the shared dimension ends are worked out again by
// the next plot.
class ScratchScope {
 public:
  explicit ScratchScope(const EngineContext* workspace) : workspace_(workspace) { freeWorkspaceScratch(workspace_); }
  ~ScratchScope() {
    freeWorkspaceScratch(workspace_);
    clearDimensionEndsMark(workspace_);
  }
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;

 private:
  const EngineContext* workspace_;
};

// The chained dimensions' sums, when the engine's settings ask for them in
// every plot or in view plots, and the ends that chained dimensions share.
void prepareAnnotations(EngineContext* workspace, const EngineView* view, const ItemPlotRequest& r) {
  if (!workspace || !r.cursor) return;
  const DimensionSumSwitches& sums = dimensionSumSwitches();
  if (sums.plots || (view && sums.viewPlots))
    plotSubstitutions(workspace) = buildDimensionValueList(*r.cursor, r.filter, r.placement);
  markSharedDimensionEnds(*r.cursor, r.filter);
}

void setUpLoop(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r,
               PlotLoopSetup* setup) {
  setup->workspace = workspace;
  setup->view = view;
  setup->plot = plot;
  setup->settings = r.settings;
  setup->plotStyles = plotStylesOf(r.settings);
  setup->lineTypeOutputMode = r.lineTypeOutputMode;
  setup->collector = r.collector;
  // A driver plot starts without a tool path left from an earlier one.
  if (plotGlobals().plotDevice == kPlotDeviceDriver) resetToolPasses(pictureMemory().toolPath);
  setup->drawFillGroups = fillGroupsDrawn(plot);
  setup->endMark = r.endMark;
  setup->ghost = view && plotGlobals().ghostView == view;
  const bool onScreen = plotGlobals().plotDevice == kPlotDeviceScreen;
  const bool simplified = plotGlobals().lockedDraw != 0;
  if (onScreen && !r.secondPass && !simplified) {
    setup->rubberLayerShown = {isNamedSectionShown(workspace, view, "RUBBER"),
                               isNamedSectionShown(workspace, view, "RLAYOUT"),
                               isNamedSectionShown(workspace, view, "RCOVER")};
  }
}

// The walk's copy of the filter; its window (kept when windowed) in the
// coordinates the walk yields (the plot's).
void copyPlotFilter(const ItemPlotRequest& r, bool windowed, ItemFilter* filter) {
  initItemFilter(filter);
  if (r.filter) copyItemFilter(r.filter, filter);
  if (!windowed) freeRangeList(&filter->windows);
  if (RangeNode* window = filter->windows) {
    BoundingBox placed;
    transformBox(r.placement, BoundingBox{window->window[0], window->window[1], window->window[2], window->window[3]},
                 &placed);
    window->window = {placed.xmin, placed.xmax, placed.ymin, placed.ymax};
  }
}

// The marks pass over the same section, windowed, when the settings ask for
// line marks or section names and drawing is not simplified.
void drawMarksPass(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r,
                   const ItemListEntry* itemList, StyleSet* plotStyles) {
  if (!r.settings || plotGlobals().lockedDraw || !marksPassWanted(*r.settings)) return;
  if (!engineStatus().statusCode.isBlank()) return;
  ItemFilter filter;
  copyPlotFilter(r, true, &filter);
  MarksPassRequest marks;
  marks.cursor = r.cursor;
  marks.filter = &filter;
  marks.itemList = itemList;
  marks.scanMode = r.scanMode;
  marks.placement = r.placement;
  marks.settings = r.settings;
  marks.plotStyles = plotStyles;
  marks.partNumber = r.partOnly && workspace ? static_cast<int16_t>(workspace->currentPartNumber) : 0;
  runMarksPass(view, plot, marks);
  resetItemFilter(&filter);
}

// A screen plot of a canvas's root in a view, drawn in full: the case in
// which the parts' own overlays are drawn.
bool canvasRootCase(const EngineContext* workspace, const EngineView* view, const ItemPlotRequest& r) {
  const PlotGlobals& g = plotGlobals();
  const bool screen = g.plotDevice == kPlotDeviceScreen || g.windowPlot;
  return workspace && view && workspace->mode == 1 && screen && !r.secondPass &&
         !g.lockedDraw && r.cursor && r.cursor->section && r.cursor->section == workspace->root;
}

// Overlays before the walk, on screen and in pictures: a canvas's part
// frames with the filled outlines of its layout's parts and its sheets, the
// die board's margin and hand-hole clearances, and the rule paths' markers.
// Answers the item list the walk keeps to (none once an overlay has drawn
// the whole design); sheetsDrawn tells whether the canvas sheets were drawn.
const ItemListEntry* drawOverlaysBefore(EngineContext* workspace, EngineView* view, PlotContext* plot,
                                        const ItemPlotRequest& r, bool* sheetsDrawn) {
  const ItemListEntry* itemList = r.itemList;
  const PlotGlobals& g = plotGlobals();
  if (g.plotDevice == kPlotDeviceDriver || g.lockedDraw || !r.settings) return itemList;
  if (canvasRootCase(workspace, view, r) && workspace->partCount >= 1 && r.settings->partFrameMode == 1) {
    // The parts' frames and tabs under the items, then the outlines of the
    // parts of the view's layout.
    drawCanvasPartFrames(plot->surface.get(), workspace, view, r.placement, plot->viewBox, g.partsDisplayOptions,
                         r.settings->partFrameStyle != 0, r.partOnly);
    fillLayoutOutlines(workspace, view, plot, r.placement);
    itemList = nullptr;
  }
  const CanvasSheetList* sheets = workspace ? &workspace->sheetList : nullptr;
  if (canvasRootCase(workspace, view, r) && (!sheets->sheets.empty() || sheets->showOutlines) && !itemList) {
    drawCanvasSheets(workspace, view, plot, r.placement);
    *sheetsDrawn = true;
  }
  if (r.settings->showDie && !r.secondPass && isNamedSectionShown(workspace, view, "DIE")) {
    widenViewBoxForDie(workspace, plot, *r.cursor, itemList, r.placement);
    drawHoleClearances(workspace, view, plot, r.placement);
    itemList = nullptr;
  }
  if (r.settings->showStripping && !r.secondPass && view) {
    // The stripping tools keep the areas of a sheet layout up to date; in
    // other workspaces there are none to show.
    if (!workspace || workspace->mode != 3) view->dieOverlays.strippingAreas.clear();
    drawStrippingAreas(view, plot, r.placement, plot->clipBox);
    itemList = nullptr;
  }
  if (r.settings->showRulePath && !r.secondPass && isNamedSectionShown(workspace, view, "RULEPATH"))
    drawRulePaths(workspace, view, plot, r.placement);
  return itemList;
}

// Rubber before the walk, on the screen: the cover, the rubber and the
// rubber layout of the shown layers, in that order; the walk then passes over
// the sections they drew.
void drawRubberBefore(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r,
                      PlotLoopSetup* setup) {
  const PlotGlobals& g = plotGlobals();
  if (g.plotDevice != kPlotDeviceScreen || r.secondPass || g.lockedDraw || !r.settings ||
      !r.settings->showRubberBefore)
    return;
  const auto& shown = setup->rubberLayerShown;  // RUBBER, RLAYOUT, RCOVER
  const RubberDisplayOptions& options = rubberDisplayOptions();
  const struct {
    bool shown;
    int area;
    int16_t drawn;
  } layers[] = {{shown[2], kRubberCoverArea, kRubberDrawnCover},
                {shown[0], kRubberArea, kRubberDrawnRubber},
                {shown[1], kRubberLayoutArea, kRubberDrawnLayout}};
  for (const auto& layer : layers) {
    if (!layer.shown) continue;
    fillRubberPieces(workspace, view, plot, r.placement, options, layer.area);
    setup->rubberDrawn = static_cast<int16_t>(setup->rubberDrawn + layer.drawn);
  }
}

// The counter plate's channels shaded by depth, on the screen, before the
// walk and without an item list, when a shown layer is a counter-plate layer
// (class 9).
void drawCounterShadingBefore(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r,
                              const ItemListEntry* itemList, StyleSet* plotStyles) {
  const PlotGlobals& g = plotGlobals();
  if (g.plotDevice != kPlotDeviceScreen || r.secondPass || g.lockedDraw || itemList || !view) return;
  if (countShownSectionsOfClass(workspace, view, kCounterPlateLayerClass) < 1) return;
  drawCounterDepthShading(workspace, view, plot, r.placement, -1, plotStyles);
}

// The view's markers (without an item list) and, on the screen, its rule
// crossings, drawn under the items.
void drawViewMarks(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r,
                   const ItemListEntry* itemList) {
  const PlotGlobals& g = plotGlobals();
  if (!view || g.lockedDraw || r.secondPass || g.plotDevice != kPlotDeviceScreen) return;
  if (!itemList) drawViewMarkers(workspace, view, plot, r.placement);
  if (view->dieOverlays.ruleCrossings) drawRuleCrossings(workspace, view, plot, r.placement);
}

// Overlays after the walk, only on screen: the blanking grid's numbers, the
// rubber layout's sheet counts and the view's temporary dimensions.
void drawOverlaysAfter(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r) {
  const PlotGlobals& g = plotGlobals();
  if (g.plotDevice != kPlotDeviceScreen || r.secondPass || g.lockedDraw || !r.settings) return;
  if (r.settings->showGridNumbers) drawGridNumbers(workspace, view, plot, r.placement, *r.settings);
  if (r.settings->showRubberAfter) {
    // The pieces' numbers over the items.
    const RubberDisplayOptions& options = rubberDisplayOptions();
    if (isNamedSectionShown(workspace, view, "RUBBER"))
      labelRubberPieces(workspace, view, plot, r.placement, options, kRubberArea);
    if (isNamedSectionShown(workspace, view, "RLAYOUT"))
      labelRubberPieces(workspace, view, plot, r.placement, options, kRubberLayoutArea);
    if (isNamedSectionShown(workspace, view, "RCOVER"))
      labelRubberPieces(workspace, view, plot, r.placement, options, kRubberCoverArea);
  }
  if (isNamedSectionShown(workspace, view, "RLAYOUT"))
    drawRubberSheetCounts(workspace, view, plot, r.placement, *r.settings);
  if (workspace && workspace->mode == 1 && workspace->partCount >= 1 && view && view->layoutRecord)
    drawLayoutPartBoxes(workspace, view, plot, r.placement);
  if (view && view->showTemporaryDimensions) drawTemporaryDimensions(workspace, view, plot, r.placement);
}

void runLoop(PlotLoopSetup& setup, PlotLoopState& state, ItemScan** scan) {
  while (*scan) {
    Item* item = nullptr;
    nextScanItem(scan, &item);
    if (!item) break;
    setup.walk = *scan ? (*scan)->walk : nullptr;
    plotLoopItem(setup, state, item);
  }
  setup.walk = nullptr;
}

}  // namespace

void freeStyleEntryLists(DisplaySettings* settings) {
  if (!settings) return;
  const int32_t count = std::clamp<int32_t>(settings->count, 0, kDisplayStyleEntries);
  for (int32_t k = 0; k < count; ++k) {
    DisplayStyleEntry& entry = settings->entries[static_cast<size_t>(k)];
    Item* list = static_cast<Item*>(entry.pointer);
    freeItemList(&list);
    entry.pointer = nullptr;
  }
}

int32_t plotItems(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& r) {
  EngineStatus& status = engineStatus();
  PlotScope scope(view, plot, r.settings);
  ScratchScope scratch(workspace);
  const bool styleLists = r.settings && r.settings->useStyleTable;
  // The entries start the plot empty. Lists they held before are let go,
  // not freed: a copy of display settings shares its lists with the record
  // it was copied from, which still owns them.
  if (styleLists && !plotGlobals().lockedDraw)
    for (DisplayStyleEntry& entry : r.settings->entries) entry.pointer = nullptr;
  ItemFilter filter;
  copyPlotFilter(r, r.windowed, &filter);
  prepareAnnotations(workspace, view, r);
  if (view && r.settings) view->display1.viewOverlayShown = r.settings->viewOverlayShown;
  settleOutputKind(plot);
  const bool onScreen = plotGlobals().plotDevice == kPlotDeviceScreen;
  if (onScreen && view && r.settings && r.settings != &view->display1) copyDisplaySettings(&view->display1, *r.settings);
  if (parserState().commandCode == kSaveCommandCode) parserState().commandCode = kPlotCommandCode;

  PlotLoopSetup setup;
  setUpLoop(workspace, view, plot, r, &setup);
  const bool turned = placementTurns(r.placement);
  if (r.settings) r.settings->placementTurned = turned ? 1 : 0;

  const bool loopsDrawn = drawCanvasLoopOverlayForPlot(workspace, view, plot, r, &filter);
  bool sheetsDrawn = false;
  const ItemListEntry* itemList = drawOverlaysBefore(workspace, view, plot, r, &sheetsDrawn);
  SheetStylesScope sheetStyles(workspace, r.settings, sheetsDrawn, setup);
  if (loopsDrawn) itemList = nullptr;
  drawRubberBefore(workspace, view, plot, r, &setup);
  drawCounterShadingBefore(workspace, view, plot, r, itemList, setup.plotStyles);
  drawViewMarks(workspace, view, plot, r, itemList);
  ItemScan* scan = nullptr;
  startItemScan(*r.cursor, &filter, itemList, true, r.placement, r.scanMode, &scan);
  resetItemFilter(&filter);
  if (!scan) {
    clearStatus(status);
    return 0;
  }
  if (r.partOnly && workspace) setScanPart(scan, static_cast<int16_t>(workspace->currentPartNumber));
  if (scan->walk) {
    scan->walk->reportCrossing = r.windowed;
    if (scan->walk->classMode == 0) scan->walk->classMode = 1;  // images pass whatever the filter says
  }
  plotGlobals().printerPlot = printerDevice(plot) ? 1 : 0;
  if (r.settings) r.settings->specialScan = 0;  // the scan runs over plain lists only
  setup.cutEveryItem = turned;

  // Patterned line types are expanded on a walk record of the plot's own, so
  // that what its chain holds back outlives the scan's walks.
  ItemWalk* patterns = workspace ? startWorkspaceWalk(workspace, identityTransform()) : nullptr;
  if (patterns) {
    patterns->cursor.section = nullptr;  // pieces are not looked up in a section
    // The items reach it in plot coordinates: patterns are laid only where
    // they can be seen, so that what a plot shows bounds its work.
    if (plot->windowWalk) patterns->patternChain.reach = plot->clipBox;
  }
  setup.patternWalk = patterns;
  PlotLoopState state;
  runLoop(setup, state, &scan);
  const int32_t visited = state.visited;
  if (status.statusCode.isBlank()) finishPlotLoop(setup, state);
  endItemScan(&scan);
  endItemWalk(&patterns);
  setup.patternWalk = nullptr;
  releasePlotLoop(state);
  if (workspace && workspace->mode == 1 && workspace->partCount >= 1 && r.settings && r.settings->partFrameLabel)
    drawPartNames(workspace, view, plot, *r.settings, r.placement, r.partOnly);
  drawOverlaysAfter(workspace, view, plot, r);
  drawMarksPass(workspace, view, plot, r, itemList, setup.plotStyles);
  if (status.statusCode.isBlank() && r.endMark && state.hasEndMark)
    drawPlotSymbol(view, plot, 1, state.endPoint, state.endAngle, identityTransform(), kEndMarkSize);
  if (styleLists) freeStyleEntryLists(r.settings);
  if (plot->mode == kDeviceModeScreen && plot->surface) plot->surface->Flush();
  if (onScreen) deferStatus(status);
  // The items attached to the sheets, over the design.
  sheetStyles.restore();
  if (sheetsDrawn) plotSheetContents(workspace, view, plot, r.scanMode, r.placement, r.settings, r.windowed);
  return visited;
}

}  // namespace engine
