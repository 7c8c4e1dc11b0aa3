#pragma once
// Drawing a workspace's 3D scene into a device area: the 3D path of the
// device plot. It runs under the guard of the risky 3D entry points (a C++
// exception is recorded and answers failure; a hardware fault is logged and
// ends the process).
#include <cstdint>

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// Draws the workspace's 3D scene into the area. This edition has no 3D
// renderer: nothing is drawn, the status code is left at "UICSYS" and the
// answer is 0. Also 0 for a workspace without a scene.
int32_t Draw3D(EngineContext* workspace, EngineView* view, DeviceArea* area);

}  // namespace engine
