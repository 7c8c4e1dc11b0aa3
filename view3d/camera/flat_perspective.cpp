/*
 * Puts a perspective camera whose amount is too small to matter back to the scene's own view
 * distance, writing only two distance fields; the eye and view frame are not rebuilt here.
 */
#include "view3d/camera/flat_perspective.h"

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/extents/scene_extents.h"
#include "fold/extents/scene_settings.h"

namespace render {

void resetFlatPerspective(engine::EngineContext* workspace, engine::EngineView* view) {
  if (!view) return;
  engine::Camera& camera = view->view3d.camera;
  if (!camera.perspectiveOn) return;
  bool on = false;
  float amount = 0.0f;
  fold::getCameraPerspective(workspace, camera, &on, &amount);
  if (amount > kFlatPerspectiveAmount) return;
  camera.distance = fold::calcSceneViewDistance(workspace);
  camera.zoomBaseDistance = 0.0f;
}

}  // namespace render
