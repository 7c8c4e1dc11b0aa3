#include "frontend/hint_draw_entries.h"

#include "engine/context/view.h"
#include "frontend/device_entries.h"

namespace engine {

RuleLabelSettings engineGetRuleLabelSettings(const EngineView* view) {
  RuleLabelSettings settings;
  if (!view) return settings;
  settings.ruleLabelSize = view->displaySwitches.ruleLabelSize;
  settings.placeAboveLine = view->displaySwitches.ruleLabelAboveLine;
  return settings;
}

int enginePlotMarks(EngineContext* workspace, EngineView* view, DeviceArea* area) {
  if (!view || !area || !view->markerItems) return 0;
  // The plot entry takes the engine lock and makes the workspace and view
  // current; the marker list stays the view's.
  return enginePlotToDevice(workspace, view, area, 0, nullptr, view->markerItems, 0, 1, 0);
}

}  // namespace engine
