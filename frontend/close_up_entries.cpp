#include "frontend/close_up_entries.h"

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "frontend/entry_forms.h"
#include "view3d/camera/camera_operations.h"
#include "render/drawing/scene_drawing.h"

namespace engine {

bool engineMakeCloseUpCamera(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, int32_t width,
                             int32_t height, float zoom, Camera* camera) {
  if (view == nullptr || camera == nullptr || width <= 0 || height <= 0 || !std::isfinite(zoom) ||
      zoom <= 0.0f)
    return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D*) {
    const Camera& viewCamera = view->view3d.camera;
    if (viewCamera.distance <= 0.0f || viewCamera.pictureHeight <= 0) return false;
    // Made afresh from the view's camera each time, so that the close-up
    // shows what lies under it however the view has turned since.
    Camera made;
    render::WndData window;
    window.width = width;
    window.height = height;
    window.closeUpCamera = &made;
    window.closeUpX = x;
    window.closeUpY = y;
    window.closeUpZoom = zoom;
    window.closeUpReset = true;
    render::updateCloseUpCamera(viewCamera, &window);
    *camera = made;
    return true;
  });
}

}  // namespace engine
