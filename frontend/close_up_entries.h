#pragma once
// The own camera of a close-up window over a 3D view: the view's camera
// magnified by the close-up's zoom about the view point under the close-up's
// centre, with the close-up's picture size. The fold tools pick with it in
// the close-up's own pixels.
#include <cstdint>

namespace engine {

struct Camera;
struct EngineContext;
struct EngineView;

// Makes *camera for a close-up of width x height pixels whose top-left
// corner lies at (x, y) in the view's pixels, at the zoom (a zoom of 2
// shows half as many of the view's pixels across). False, *camera unchanged,
// without a 3D scene, a placed view camera, a positive size or a positive
// finite zoom.
[[nodiscard]] bool engineMakeCloseUpCamera(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                                           int32_t width, int32_t height, float zoom, Camera* camera);

}  // namespace engine
