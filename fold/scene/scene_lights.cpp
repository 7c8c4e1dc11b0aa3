#include "fold/scene/scene_lights.h"

namespace fold {
namespace {

SceneLightReader& installedReader() {
  static SceneLightReader reader = nullptr;
  return reader;
}

}  // namespace

void installSceneLightReader(SceneLightReader reader) {
  installedReader() = reader;
}

bool readSceneLights(engine::EngineContext* designWorkspace, engine::EngineContext* sceneWorkspace) {
  const SceneLightReader reader = installedReader();
  if (!reader || !designWorkspace || !sceneWorkspace) return false;
  reader(designWorkspace, sceneWorkspace);
  return true;
}

}  // namespace fold
