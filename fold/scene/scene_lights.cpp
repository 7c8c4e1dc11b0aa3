/*
 * Hands both workspaces to the light reader in the scene workspace's services, and reports whether
 * there was one to run.
 */
#include "fold/scene/scene_lights.h"

#include "engine/context/workspace.h"

namespace fold {

bool readSceneLights(engine::EngineContext* designWorkspace, engine::EngineContext* sceneWorkspace) {
  if (!designWorkspace || !sceneWorkspace) return false;
  const engine::SceneLightReader reader = sceneWorkspace->services->sceneLights;
  if (!reader) return false;
  reader(designWorkspace, sceneWorkspace);
  return true;
}

}  // namespace fold
