/*
 * Runs a read-and-clear of the scene's failure mark through callSceneEntry, handing it false as
 * the answer to fall back on.
 */
#include "frontend/edge_rendering_entries.h"

#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"

namespace engine {

bool engineTakeEdgeRenderingFailure(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [](fold::Scene3D* scene) {
    const bool failed = scene->edgeRenderingFailed != 0;
    scene->edgeRenderingFailed = 0;
    return failed;
  });
}

}  // namespace engine
