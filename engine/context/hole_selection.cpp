#include "engine/context/hole_selection.h"

#include "engine/base/engine_status.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "platform/status_codes.h"

namespace engine {

int select3DHole(EngineContext* workspace, EngineView* view, float x, float y, float radius, int mode,
                 const fold::SceneDesign* design, bool toggle, int32_t* designIndex) {
  (void)view;
  (void)x;
  (void)y;
  (void)radius;
  (void)mode;
  (void)toggle;
  (void)designIndex;
  Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene) return kHoleNothingChanged;
  if (design) {
    if (!sceneHoldsDesign(scene, design)) return kHoleNothingChanged;
    // The hole under a hardware design comes from its fit against the faces
    // and holes of the scene, which the scene does not keep here.
    engineStatus().statusCode.set(status::UICSYS);
    return kHoleNothingChanged;
  }
  // Picking the design under the view position needs the renderer.
  engineStatus().statusCode.set(status::UICSYS);
  return kHoleNothingChanged;
}

}  // namespace engine
