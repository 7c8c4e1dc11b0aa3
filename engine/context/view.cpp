#include "engine/context/view.h"

#include "engine/base/owned_record.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"

namespace engine {

void constructDisplaySettings(DisplaySettings* settings) { resetDisplaySettings(settings); }

void resetDisplaySettings(DisplaySettings* settings) {
  settings->fontName.fill(0);
  settings->sizes.fill(0.0f);
  settings->flags.fill(0);
  settings->name.clear();
  settings->count = 0;
  for (DisplayStyleEntry& entry : settings->entries) {
    entry.values.fill(0);
    entry.text.clear();
    entry.flag = 0;
    entry.pointer = nullptr;
  }
  settings->trailingByte = 0;
  settings->wideValues.fill(0);
  settings->trailingValue = 0;
  settings->trailingFields.fill(0);
  static_cast<ViewDisplayOptions&>(*settings) = ViewDisplayOptions{};
}

void releaseDisplaySettings(DisplaySettings* settings) {
  for (DisplayStyleEntry& entry : settings->entries) std::string().swap(entry.text);
  std::string().swap(settings->name);
}

void copyTextStyle(const DisplaySettings& source, DisplaySettings* destination) {
  if (&source != destination) *destination = source;
}

void copyDisplaySettings(DisplaySettings* destination, const DisplaySettings& source) {
  if (&source != destination) *destination = source;
}

void constructEngineView(EngineView* view) {
  constructDisplaySettings(&view->display1);
  constructDisplaySettings(&view->display2);
  view->name.clear();
  resetEngineView(view);
}

EngineView* newEngineView() {
  auto* view = new EngineView;
  constructEngineView(view);
  return view;
}

void freeEngineView(EngineView** view) {
  if (!*view) return;
  clearViewOutput(*view);
  freeItemList(&(*view)->markerItems);
  freeItemList(&(*view)->snapPoints);
  resetItemFilter(&(*view)->filter);
  destructEngineViewMembers(*view);
  delete *view;
  *view = nullptr;
}

void resetEngineView(EngineView* view) {
  // The owned records must have been given up (clearViewOutput) before.
  view->flags.fill(0);
  view->active = 0;
  view->plot = nullptr;
  view->queuedItems = nullptr;
  view->markerItems = nullptr;
  view->sectionCursor = SectionCursor{};
  view->inverseTransform = Transform2D{};
  view->transform = Transform2D{};
  view->transformsSet = 0;
  resetRecord(&view->filter);
  resetDisplaySettings(&view->display1);
  resetDisplaySettings(&view->display2);
  view->viewItemNumber = 0;
  view->viewNumberStep = 0;
  view->numberingList = nullptr;
  view->numberingAngle = 0.0f;
  view->targetCursor = SectionCursor{};
  view->currentPoint = Point2D{};
  view->currentAngle = 0.0f;
  view->currentDistance = 0.0f;
  view->defaultNumberStep = 0;
  view->readableTexts = 0;
  view->name.clear();
  view->scale = 0.0f;
  view->view3d = View3DSettings{};
}

void initEngineView(EngineView* view) {
  resetEngineView(view);
  setCurrentView(view);
  view->flags = {0, 0, 0, 1, 0, 1, 0};
  view->active = 1;
  view->viewItemNumber = 0;
  view->viewNumberStep = 100;
  view->defaultNumberStep = 100;
  view->targetCursor = SectionCursor{};
  initItemFilter(&view->filter);
  view->scale = 1.0f;
  setCurrentView(nullptr);
}

void destructEngineViewMembers(EngineView* view) {
  freePartHighlightLoops(view);
  view->name.clear();
  releaseDisplaySettings(&view->display2);
  releaseDisplaySettings(&view->display1);
}

int attachViewToWorkspace(EngineContext* workspace, EngineView* view, bool resetFilter) {
  view->sectionCursor = workspace->currentSection;
  view->inverseTransform = identityTransform();
  view->transform = identityTransform();
  view->transformsSet = 1;
  if (resetFilter) resetItemFilter(&view->filter);
  // A fresh plot context on the same surface.
  ScreenPlotRef surface = view->plot ? view->plot->surface : nullptr;
  deletePlotDevice(&view->plot);
  view->plot = newPlotContext(surface);  // defaults: screen mode, the current transform, no window
  view->plot->state.fill(0);
  view->plot->viewReset = 1;
  uint8_t hasParts = workspace->partCount > 0 ? 1 : 0;
  view->display1.flags[0] = hasParts;
  view->display1.flags[1] = hasParts;
  return 1;
}

void resetDirtyRegions(EngineView* view) {
  if (view == nullptr || !view->changeRegion) return;
  view->changeRegion->boxes.clear();
  view->changeRegion->full = 1;
}

void clearViewOutput(EngineView* view) {
  resetItemFilter(&view->filter);
  freeItemList(&view->queuedItems);
  freeItemList(&view->markerItems);
  freePartHighlightLoops(view);
  view->dieOverlays = ViewDieOverlays{};
  view->layoutRecord.reset();
  ScreenPlotRef surface = view->plot ? view->plot->surface : nullptr;
  // The device goes with the view's output: what the surface holds back is
  // drawn, and the queued items are dropped without being drawn away.
  if (surface) surface->Flush();
  view->drawQueue.clear();
  view->gripList.clear();
  view->pointList.clear();
  view->dragFeedbackItems.reset();
  deletePlotDevice(&view->plot);
  view->flags[0] = 0;
  view->flags[1] = 0;
  view->targetCursor = SectionCursor{};
}

void freePartHighlightLoops(EngineView* view) {
  for (PartHighlightLoop& loop : view->partHighlightLoops) freeItemList(&loop.items);
  view->partHighlightLoops.clear();
}

void copyEngineView(EngineView* destination, const EngineView& source) {
  if (destination == &source) return;
  // Every field but the owned plot context and item lists; a field added to
  // EngineView is copied (or kept) here too, then the size is updated. The
  // snap state (snap flags, construction lines, tracked points, selection
  // frames) stays with the view it was made in, and so do the items picked
  // for extension, the part highlight loops, the die overlays, the layout
  // record, the change region, the temporary pick items and markers, the
  // queue of items to draw, the grip list, the point list, the drag
  // feedback and the layout part showing bleed boxes.
#if defined(__x86_64__) && defined(__GLIBCXX__)
  static_assert(sizeof(EngineView) == 5424, "copy the new EngineView field in copyEngineView");
#endif
  destination->flags = source.flags;
  destination->active = source.active;
  destination->sectionCursor = source.sectionCursor;
  destination->inverseTransform = source.inverseTransform;
  destination->transform = source.transform;
  destination->transformsSet = source.transformsSet;
  destination->selectionSwitch = source.selectionSwitch;
  copyItemFilter(&source.filter, &destination->filter);
  destination->defaultStyleName = source.defaultStyleName;
  destination->plotStyleInUse = source.plotStyleInUse;
  destination->display1 = source.display1;
  destination->display2 = source.display2;
  destination->displaySwitches = source.displaySwitches;
  destination->dimFormatOverride = source.dimFormatOverride;
  destination->dimFormatOverrideOn = source.dimFormatOverrideOn;
  destination->viewItemNumber = source.viewItemNumber;
  destination->viewNumberStep = source.viewNumberStep;
  destination->numberingList = source.numberingList;
  destination->numberingAngle = source.numberingAngle;
  destination->targetCursor = source.targetCursor;
  destination->currentPoint = source.currentPoint;
  destination->currentAngle = source.currentAngle;
  destination->currentDistance = source.currentDistance;
  destination->defaultNumberStep = source.defaultNumberStep;
  destination->readableTexts = source.readableTexts;
  destination->name = source.name;
  destination->scale = source.scale;
  destination->displayWidth = source.displayWidth;
  destination->displayHeight = source.displayHeight;
  destination->xorDrawing = source.xorDrawing;
  destination->displayOn = source.displayOn;
  destination->windowBox = source.windowBox;
  destination->surfaceText = source.surfaceText;
  destination->detailedDrawing = source.detailedDrawing;
  destination->drawingMode = source.drawingMode;
  destination->options = source.options;
  destination->view3d = source.view3d;
  // A fold drag under way stays with the view it runs in.
  // The snap points stay with the view they were made in.
  // The highlight set and the overlay belong to the window that set them on
  // the source (not owned): the copy keeps its own.
  // The marker settings; what the source plotted stays with it.
  destination->plotState.showPosition = source.plotState.showPosition;
  destination->plotState.position = source.plotState.position;
  destination->plotState.direction = source.plotState.direction;
  // The die overlays stay with the view the commands made them in.
  // ownerCommand stays: it belongs to the command running in that view.
}

void cloneEngineView(EngineView* source, EngineView* destination) {
  if (source == destination) return;
  copyEngineView(destination, *source);
  // The queued output moves to the clone.
  freeItemList(&destination->queuedItems);
  destination->queuedItems = source->queuedItems;
  source->queuedItems = nullptr;
  // A plot context of its own on a surface of its own, with the source's
  // name and settings.
  deletePlotDevice(&destination->plot);
  destination->plot = newPlotContext();
  if (source->plot) {
    destination->plot->name = source->plot->name;
    destination->plot->settings = source->plot->settings;
  }
}

void getViewPlot(ScreenPlotRef* out, EngineView* view) {
  out->reset();
  if (view && view->plot && view->plot->surface) {
    *out = view->plot->surface;
    return;
  }
  *out = newScreenPlot();
}

void getViewScreenPlot(ScreenPlotRef* out) { getViewPlot(out, currentView()); }

}  // namespace engine
