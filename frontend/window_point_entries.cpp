/*
 * Carries a pixel position from one camera's picture to another's by running the conversion as a
 * locked scene entry, with the view's own camera in place of a null one.
 */
#include "frontend/window_point_entries.h"

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "view3d/picking/window_points.h"

namespace engine {

bool engineConvertPickPoint(EngineContext* workspace, EngineView* view, const Camera* from, int32_t x,
                            int32_t y, const Camera* to, float tolerance, int32_t* outX, int32_t* outY) {
  if (view == nullptr || outX == nullptr || outY == nullptr) return false;
  return callSceneEntry(kLocked, workspace, view, false, [&](fold::Scene3D*) {
    const Camera& a = from ? *from : view->view3d.camera;
    const Camera& b = to ? *to : view->view3d.camera;
    Point2D converted;
    // The result goes to a local point first, so a failed conversion leaves the caller's outputs
    // alone. Coordinates are rounded to the nearest pixel, halves away from zero.
    if (!render::convertPicturePoint(workspace, view, a, {static_cast<float>(x), static_cast<float>(y)}, b,
                                     tolerance, &converted))
      return false;
    *outX = static_cast<int32_t>(std::lround(converted.x));
    *outY = static_cast<int32_t>(std::lround(converted.y));
    return true;
  });
}

}  // namespace engine
