#pragma once
// What a view's redraw after an edit asks of the engine beyond the redraw
// record itself: the rule-label settings that decide how much room to leave
// round changed items, and the mask pass that plots the view's highlighted
// items again over what was redrawn.
#include <cstdint>

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

struct RuleLabelSettings {
  float ruleLabelSize = 0.0f;  // millimetres
  uint8_t placeAboveLine = 0;
};

// The view's rule-label settings (the start state without a view).
RuleLabelSettings engineGetRuleLabelSettings(const EngineView* view);

// Under the engine lock, with the workspace and view current: plots the
// view's highlighted items (its marker items) into the area's device context
// with whatever raster operation the context holds. 1 when the plot ran;
// 0 without a view or area, or when the area cannot be drawn on (the plot's
// own status then stands).
int enginePlotMarks(EngineContext* workspace, EngineView* view, DeviceArea* area);

}  // namespace engine
