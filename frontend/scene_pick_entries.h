#pragma once
// The 3D view's pick entries: whether a pick of each kind may start (the
// readiness tests) and the picks themselves, which toggle what lies under a
// view point in the scene's design selection (view3d/picking/view_selection).
// Each takes the workspace and output object of its view, holds the engine
// lock and answers false without a 3D scene.
#include <cstdint>

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// The fold pick may start when the scene's design selection is empty or its
// first entry has a follower.
bool engineFoldPickReady(EngineContext* workspace);
// The label or part pick may start unless the design selection's first
// entry has a follower.
bool engineLabelPickReady(EngineContext* workspace);
// The hardware pick may start unless a hardware selection entry has a
// follower.
bool engineHardwarePickReady(EngineContext* workspace);
// The dimension pick may start while no 3D dimension is selected.
bool engineDimensionPickReady(EngineContext* workspace);
// Toggles the design under the view point (x, y in pixels of the draw
// state) within the tolerance in pixels; start flag 1 picks labels or parts
// (the clicked design stands apart from the others it selects). True when a
// design was selected or deselected.
bool enginePickDesignAt(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t x, int32_t y,
                        float tolerance, int32_t startFlag);
// Toggles the hardware model under the view point (mode 3: the mesh hit);
// true when one was selected or deselected.
bool enginePickHardwareAt(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t x, int32_t y,
                          float tolerance, int32_t mode);

}  // namespace engine
