/*
 * Changes the priority of the tab under a window point: the scene entry picks the design and face
 * there and hands both, with the view's camera, to setFlapPriority, whose answer it passes on.
 */
#include "frontend/tab_priority_entries.h"

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/closure_styles/flap_priority_pick.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "view3d/picking/scene_pick.h"

namespace engine {

int32_t engineTabPriority(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t x, int32_t y,
                          float tolerance, int32_t* closureKind) {
  // Cleared first, so the caller also reads 0 when there is no view.
  if (closureKind) *closureKind = 0;
  if (!view) return 0;
  return callSceneEntry(kLocked, workspace, view, 0, [&](fold::Scene3D*) {
    fold::Mesh* mesh = nullptr;
    fold::Face* face = nullptr;
    int32_t polygon = 0;
    fold::SceneDesign* design =
        render::pickSceneDesign(workspace, view, x, y, tolerance, &mesh, &face, &polygon, nullptr);
    return fold::setFlapPriority(workspace, &view->view3d.camera, design, face, x, y, closureKind);
  });
}

}  // namespace engine
