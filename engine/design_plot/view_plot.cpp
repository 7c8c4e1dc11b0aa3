/*
 * Plots a section's items and the view's origin marks through a placement, and works out the box
 * such a plot covers. plotViewContents settles the device, the clip box and the filter's window,
 * runs the item plotter, gives items set aside on the way a second pass and draws the marks last.
 * The steps share the plot context's clip box, the plot globals and the engine status, so their
 * order matters: narrowWindow must come before walkWindowed, and a status that is not blank skips
 * the main pass and the marks. plotExtentsBox works alone and draws nothing.
 */
#include "engine/design_plot/view_plot.h"

#include <algorithm>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/styled_items.h"
#include "engine/plot_output/view_marks.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kWindowMargin = kPointTolerance;
constexpr float kNoClip = 1e11f;
// Size of the origin mark, in plot millimetres.
constexpr float kOriginMarkSize = 3.0f;

bool optionGiven(const ViewPlotRequest& r, int option) {
  // Options count only for a plot made by a command; otherwise those still present in the engine
  // globals are ignored.
  return r.commandMode && optionPresent(engineGlobals(), option);
}

BoundingBox windowOf(const RangeNode* node) {
  // The node keeps xmin, xmax, ymin, ymax, the same order as BoundingBox; setWindowOf must write
  // them that way.
  return BoundingBox{node->window[0], node->window[1], node->window[2], node->window[3]};
}

void setWindowOf(RangeNode* node, const BoundingBox& box) { node->window = {box.xmin, box.xmax, box.ymin, box.ymax}; }

// Boxes that do not meet give a minimum above the maximum: x from 0 to 4 against 6 to 9 gives 6 to
// 4. That is not tested here.
BoundingBox intersection(const BoundingBox& a, const BoundingBox& b) {
  return BoundingBox{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                     std::min(a.ymax, b.ymax)};
}

// Step 3: a plot of the current view's own section writes section names as
// that view does.
void takeCurrentViewNames(const ViewPlotRequest& r) {
  EngineView* current = currentView();
  if (!current || !engineInitialised() || !r.settings || !r.cursor) return;
  if (r.cursor->section != current->sectionCursor.section) return;
  // These go into the settings the request points at and are not put back after the plot.
  r.settings->sectionNameMode = current->display1.sectionNameMode;
  r.settings->sectionNameSize = current->display1.sectionNameSize;
  r.settings->sectionNameSlant = current->display1.sectionNameSlant;
}

// Step 4: the clip box, and the filter's window in section coordinates.
void narrowWindow(PlotContext* plot, const ViewPlotRequest& r) {
  const PlotGlobals& g = plotGlobals();
  // With tiles the clip box stays the view box and the filter's window is left as it came.
  if (g.tileOption) return;
  if (g.plotDevice == kPlotDeviceDriver) growBox(plot->viewBox, kWindowMargin, &plot->clipBox);
  if (!plot->windowWalk) {
    // Without a window walk the clip box is made so large that it cuts nothing, and the filter
    // gets no window.
    plot->clipBox = BoundingBox{-kNoClip, kNoClip, -kNoClip, kNoClip};
    return;
  }
  if (!r.filter) return;
  BoundingBox window;
  // The clip box is in plot lengths and the filter works in section lengths, hence the inverse.
  // With a pure scale of 2, a clip box from 0 to 200 becomes a window from 0 to 100.
  inverseTransformBox(r.placement, plot->clipBox, &window);
  if (RangeNode* node = r.filter->windows) {
    // On the screen the visible part replaces the old window. On other devices the two are
    // intersected, so a window already given still limits the plot. Only the first window of the
    // list is changed.
    setWindowOf(node, g.plotDevice == kPlotDeviceScreen ? window : intersection(windowOf(node), window));
    return;
  }
  RangeNode* node = newRangeNode();
  node->category = kCatWindow;
  node->nextCategory = node->nextRange = nullptr;
  setWindowOf(node, window);
  // The window stays on the caller's filter after the plot. A caller that wants its filter
  // unchanged passes a copy, as drawViewContents does.
  r.filter->windows = node;
}

// Step 7: whether the walk keeps to the window.
bool walkWindowed(PlotContext* plot, const ViewPlotRequest& r) {
  const PlotGlobals& g = plotGlobals();
  if (g.plotDevice == kPlotDeviceDriver || g.tileOption) {
    if (r.filter && r.filter->windows) {
      BoundingBox placed;
      transformBox(r.placement, windowOf(r.filter->windows), &placed);
      growBox(placed, kWindowMargin, &placed);
      // Here the filter's window also narrows the clip box, after being placed and grown by the
      // margin so that items on its edge are kept.
      plot->clipBox = intersection(plot->clipBox, placed);
    }
    return true;
  }
  if (optionGiven(r, kOptionUpdate) && optionGiven(r, kOptionWindow)) return true;
  if (!r.cursor || !r.cursor->section) return false;
  BoundingBox section;
  transformBox(r.placement, r.cursor->section->box, &section);
  // A void box has no extent to compare with the clip box, so the section is walked whole.
  if (boxIsVoid(section)) return false;
  const BoundingBox& clip = plot->clipBox;
  const float w = (clip.xmax - clip.xmin) * kWindowedWalkReach;
  const float h = (clip.ymax - clip.ymin) * kWindowedWalkReach;
  // The walk keeps to the window only when the section sticks out of the clip box by more than the
  // reach on at least one side. A section that nearly fits is walked whole.
  return section.xmin < clip.xmin - w || section.xmax > clip.xmax + w || section.ymin < clip.ymin - h ||
         section.ymax > clip.ymax + h;
}

bool marksWanted(const ViewPlotRequest& r) {
  // This comes first, so a filter with class mode 1 gets no marks whatever the settings or options
  // say.
  if (r.filter && r.filter->classMode == 1) return false;
  if (!r.commandMode) return engineInitialised() && r.settings && r.settings->showViewOrigin;
  return !optionGiven(r, kOptionUpdate);
}

// The items one by one, for a list too long for one temporary section.
void drawSetAside(EngineView* view, PlotContext* plot, Item** collected) {
  while (*collected) {
    Item* item = *collected;
    *collected = item->next;
    // Each item is cut from the list before drawing, so freeing it cannot take the rest along.
    // Only a non-zero answer leaves it to be freed here.
    item->next = nullptr;
    if (drawStyledItem(cursorWorkspace(view->sectionCursor), view, plot, ClipRecord{}, false, nullptr, item,
                       nullptr, 0, nullptr) != 0)
      freeItem(&item);
  }
}

// Step 9: the items the plotter set aside become the contents of a
// temporary section (blank name, class 0, the box of the items), which the
// item plotter draws as a second pass: all-pass filter, identity placement,
// a scratch copy of the view's display settings, no overlays and nothing set
// aside again. The section with its items and the scratch copy are freed
// after.
}  // namespace

void plotSetAsideItems(EngineContext* workspace, EngineView* view, PlotContext* plot, Item** collected) {
  int count = 0;
  for (const Item* item = *collected; item; item = item->next) ++count;
  // The temporary section needs a workspace and room for all the items in one tree. The fallback
  // draws each item alone.
  if (!workspace || count > kMaxItemsPerTree) {
    drawSetAside(view, plot, collected);
    return;
  }
  ItemTreeNode* section = newNamedSectionNode("");
  itemListBox(*collected, &section->box);
  // The items are numbered in list order as step, twice the step and so on. The number has 16
  // bits, so the step is chosen from the count.
  const int16_t step = sizeStepForCount(count);
  int16_t number = 0;
  while (*collected) {
    Item* item = *collected;
    *collected = item->next;
    item->next = nullptr;
    number = static_cast<int16_t>(number + step);
    item->number = number;
    // From here the item belongs to the section. The loop leaves *collected null, so the caller
    // has nothing left to free.
    insertItemInSection(workspace, item, section, nullptr);
  }
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemFilter all;
  initItemFilter(&all);
  DisplaySettings scratch;
  constructDisplaySettings(&scratch);
  copyDisplaySettings(&scratch, view->display1);
  // The scratch copy collects into lists of its own, never the view's.
  for (DisplayStyleEntry& entry : scratch.entries) entry.pointer = nullptr;
  ItemPlotRequest request;
  request.cursor = &cursor;
  request.filter = &all;
  request.settings = &scratch;
  request.secondPass = true;
  // The current view, when there is one, goes to the plotter even if the plot was asked for
  // another view; the settings still come from the view passed in.
  EngineView* current = currentView();
  plotItems(workspace, current ? current : view, plot, request);
  // The lists collected in the scratch entries are freed before the settings that hold them. The
  // section goes last, because the cursor still points at it and it owns the items.
  freeStyleEntryLists(&scratch);
  releaseDisplaySettings(&scratch);
  resetItemFilter(&all);
  freeItemTree(&section);
}

namespace {

// The view's own origin: an angle arrow (a cross without an angle) at the
// user origin when the plotted section is the workspace's current section or
// lies inside it; a view that asked for a refresh lets its marker redraw
// itself instead. The settings remember what was drawn.
void drawViewOrigin(EngineView* view, PlotContext* plot, const ViewPlotRequest& r) {
  if (!view || !r.settings || r.settings->specialScan) return;
  ViewPlotState& state = view->plotState;
  if (state.refreshOrigin) {
    // The request to refresh counts once; the next plot draws the symbol again.
    state.refreshOrigin = 0;
    refreshPositionMarker();
  } else if (EngineContext* workspace = r.cursor ? cursorWorkspace(*r.cursor) : nullptr;
             workspace && cursorContains(workspace->currentSection, *r.cursor)) {
    drawPlotSymbol(view, plot, 1, state.position, state.direction, r.placement, kOriginMarkSize);
  }
  // Position and angle are recorded even when the plotted section lies outside the current one and
  // no symbol was drawn.
  r.settings->lastOriginPoint = state.position;
  r.settings->lastOriginAngle = state.direction;
}

void drawMarks(EngineView* view, PlotContext* plot, const ViewPlotRequest& r) {
  if (r.settings && r.settings->showOriginMark)
    drawPlotSymbol(view, plot, 0, Point2D{0.0f, 0.0f}, 0.0f, r.placement, kOriginMarkSize);
  if (r.settings && r.settings->showViewOrigin) drawViewOrigin(view, plot, r);
  // Screen drawing is flushed even when neither mark was wanted by the settings.
  if (plot->mode == kDeviceModeScreen && plot->surface) plot->surface->Flush();
}

}  // namespace

uint8_t& optimisedPlot() {
  // One flag serves the whole program. It is handed out by reference, so plotViewContents can set
  // it and other code can read it during the walk.
  static uint8_t flag = 0;
  return flag;
}

int32_t plotViewContents(EngineView* view, PlotContext* plot, const ViewPlotRequest& r) {
  EngineStatus& status = engineStatus();
  PlotGlobals& g = plotGlobals();
  plot->clipBox = plot->viewBox;
  // Only a device below the metafile kind is chosen anew from the plot's mode. Kinds from there
  // up, such as the PNG kind set for pictures, are kept.
  if (g.plotDevice < kPlotDeviceMetafile)
    g.plotDevice = plot->mode == kDeviceModeScreen ? kPlotDeviceScreen : kPlotDeviceDriver;
  takeCurrentViewNames(r);
  narrowWindow(plot, r);
  optimisedPlot() = r.commandMode && plot->mode != kDeviceModeScreen && optionGiven(r, kOptionOptional) ? 1 : 0;
  g.penColourLocked = 0;
  const bool marks = marksWanted(r);
  // Must follow narrowWindow, since it reads the clip box and the filter's window set there and
  // may narrow the clip box further.
  const bool windowed = walkWindowed(plot, r);

  int32_t result = 0;
  Item* setAside = nullptr;
  const int16_t outputMode = r.settings ? r.settings->lineTypeOutputMode : 0;
  if (status.statusCode.isBlank() && r.cursor) {
    ItemPlotRequest request;
    request.cursor = r.cursor;
    request.filter = r.filter;
    request.itemList = r.itemList ? *r.itemList : nullptr;
    request.scanMode = 1;
    request.placement = r.placement;
    request.overlayNode = r.overlayNode;
    request.windowed = windowed;
    request.settings = r.settings;
    request.lineTypeOutputMode = outputMode;
    // With output mode 0 there is no collector, so nothing is set aside and the second pass falls
    // away.
    request.collector = outputMode != 0 ? &setAside : nullptr;
    request.endMark = r.passValue != 0;
    request.partOnly = r.passFlag;
    result = plotItems(cursorWorkspace(*r.cursor), view, plot, request);
  }
  // This runs even if the first pass left a status behind. Its own outcome does not change the
  // result, which is that of the first pass.
  if (setAside && view && r.cursor) plotSetAsideItems(cursorWorkspace(*r.cursor), view, plot, &setAside);
  // Frees the items when no second pass could run, for example without a view; after one the list
  // is already empty.
  freeItemList(&setAside);
  if (status.statusCode.isBlank() && marks) drawMarks(view, plot, r);
  // Cleared here so that the flag does not carry over into the next plot.
  if (plot->mode != kDeviceModeScreen) optimisedPlot() = 0;
  // In command mode the caller's item list is used up by the plot; otherwise it stays with the
  // caller.
  if (r.commandMode && r.itemList) releaseItemList(r.itemList);
  return result;
}

void plotExtentsBox(const SectionCursor& cursor, const ItemFilter* filter, bool walkItems,
                    const Transform2D& placement, BoundingBox* box) {
  BoundingBox found;
  // A window given by option settles the box at once, without looking at the items.
  if (optionPresent(engineGlobals(), kOptionWindow) && filter && filter->windows) {
    found = windowOf(filter->windows);
  } else if (walkItems) {
    ItemWalk* walk = nullptr;
    // The items are walked with the identity placement, because the placement is applied once to
    // the whole box at the end.
    startItemWalk(cursor, nullptr, kPointTolerance, filter, true, identityTransform(), true, &walk);
    while (walk) {
      Item* item = nextWalkItem(&walk);
      if (!item) break;
      BoundingBox itemExtent;
      if (const SectionItem* section = asSection(item)) {
        // A section of class 992 counts with its stored box and its contents are skipped. Other
        // sections add nothing themselves; their items do so as the walk reaches them.
        if (section->typeCode == 992) {
          unionBox(section->box, &found);
          walkSkipCurrent(walk);
        }
      } else if (item->kind != ItemKind::End && item->kind != ItemKind::Con && item->kind != ItemKind::Mask) {
        itemBox(item, &itemExtent);
        unionBox(itemExtent, &found);
      }
      freeItem(&item);
    }
    endItemWalk(&walk);
  } else if (cursor.section) {
    found = cursor.section->box;
    // The stored box is in the section's own coordinates, so the cursor's transform comes first
    // and the placement after it.
    if (cursor.hasTransform) transformBox(cursor.transform, found, &found);
  }
  transformBox(placement, found, box);
}

}  // namespace engine
