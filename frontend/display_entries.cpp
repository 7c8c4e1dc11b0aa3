/*
 * Moves the display switches between the front end and an engine view. Setting stores the whole
 * record, settles the switches that depend on each other and then passes the result on to both of
 * the view's display settings; reading hands out a copy. Small entries for the high-graphics
 * switch, the change of units and the background colour stand beside them.
 */
#include "frontend/display_entries.h"

#include "engine/base/colour_model.h"
#include "engine/base/engine_lock.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/workspace/design_queries.h"
#include "engine/workspace/unit_change.h"

namespace engine {

namespace {

// Counter channels are shown in a design without a counter plate of its own.
bool showsCounterChannels(EngineContext* workspace) {
  // Without a workspace there is nothing to forbid the channels, so they count as shown.
  return workspace == nullptr || (workspace->mode != kLayoutWorkspaceMode && counterPlateType(workspace) == 0);
}

}  // namespace

bool engineGetDisplayOptions(EngineContext* workspace, EngineView* view, ViewDisplaySwitches& out) {
  if (!view) return false;
  EngineLockGuard lock(engineLock());
  ViewDisplaySwitches& s = view->displaySwitches;
  if (s.bridges) s.nickGap = 0;
  out = s;
  // Masked in the copy alone; the view keeps its own switch.
  if (!showsCounterChannels(workspace)) out.counterChannel = 0;
  return true;
}

bool engineSetDisplayOptions(EngineContext* workspace, EngineView* view, const ViewDisplaySwitches& switches) {
  if (!view) return false;
  EngineLockGuard lock(engineLock());
  ViewDisplaySwitches& s = view->displaySwitches;
  // The assignment below replaces the whole record, name included, so the view's name is set aside
  // first.
  const std::string keptName = s.nickStyleName;
  s = switches;
  s.nickStyleName = keptName;
  if (s.bridges) {
    s.nickGap = 0;
    s.creaseGap = 0;
  }
  if (!showsCounterChannels(workspace)) s.counterChannel = 0;
  s.pointMarkers = (s.direction || s.endPoints || s.centrePoints) ? 1 : 0;
  engineApplyDisplaySwitches(view);
  return true;
}

void engineApplyDisplaySwitches(EngineView* view) {
  if (!view) return;
  const ViewDisplaySwitches& s = view->displaySwitches;
  for (DisplaySettings* d : {&view->display1, &view->display2}) {
    d->showBridges = s.bridges;
    d->showDirection = s.direction;
    d->showEndPoints = s.endPoints;
    d->showCentrePoints = s.centrePoints;
    d->showCounterChannels = s.counterChannel;
    d->showFills = s.fillStrokes;
  }
}

bool engineSetHighGraphics(EngineContext* /*workspace*/, EngineView* view, bool on) {
  if (view) view->displaySwitches.highGraphics = on ? 1 : 0;
  return true;
}

}  // namespace engine

namespace engine {

void engineScaleBoardVariables(EngineContext* workspace, float factor) {
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  convertVariableUnits(workspace, factor);
}

}  // namespace engine

namespace engine {

// The mask drops the top byte: 0xFF00FF00 becomes 0x0000FF00.
void engineSetBackgroundColour(uint32_t colour) { setDisplayBackground(static_cast<COLORREF>(colour & 0xFFFFFF)); }

}  // namespace engine
