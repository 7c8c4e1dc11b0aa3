/*
 * Answers the scene's own table or one constant table of nulls, so callers test the single
 * service, not the table.
 */
#include "fold/model/display_services.h"

#include "fold/model/scene3d.h"

namespace fold {

const DisplayReleaseServices& displayServicesOf(const Scene3D* scene) {
  static constexpr DisplayReleaseServices kNone;
  return scene && scene->display ? *scene->display : kNone;
}

const DisplayReleaseServices& displayServicesOf(const engine::EngineContext* workspace) {
  return displayServicesOf(sceneOf(workspace));
}

}  // namespace fold
