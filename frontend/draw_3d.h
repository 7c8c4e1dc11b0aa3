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

// Draws the workspace's 3D scene into the area. The scene's draw flags are
// cleared first; a pending redraw is taken afterwards (flags 1). A scene in
// its flat display (mode 2) is drawn in 2D: the area filled with the
// background colour and the section "BACKGRD" plotted (answer 1 when it was).
// Other scenes are drawn by the renderer into a picture of the area's size,
// painted at the area's top left (answer 1); a camera whose fit is pending
// (view3d/camera/camera_fitting.h) is fitted to that size first. A picture
// that could not be drawn leaves "UICSYS" and answers 0. 0 for a workspace
// without a scene.
int32_t Draw3D(EngineContext* workspace, EngineView* view, DeviceArea* area);

}  // namespace engine
