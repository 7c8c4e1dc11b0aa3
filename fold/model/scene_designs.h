#pragma once
// The designs of a workspace's 3D scene as one list: the scene
// (engine/context/scene3d.h) holds the first design, the others follow
// through nextDesign in the order they were added, and a design's number is
// its 1-based position. The scene releases and walks its designs, and the
// other lists this library hangs on it (fold/model/scene3d.h), through the
// services every scene record this library makes carries
// (sceneDesignServices).
//
// The queries are inline, for the front end's entries that read the list.
#include <cstdint>

#include "engine/context/scene3d.h"
#include "fold/model/scene_design.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The release of designs (freeDesignList, mode 0) and of the scene's other
// lists (releaseSceneLists), and the step from a design to the next: the
// services of every scene record this library makes.
const engine::SceneDesignServices& sceneDesignServices();

// Appends the design at the end of the workspace's scene's design list and
// counts it; nothing without a scene.
void appendSceneDesign(engine::EngineContext* workspace, SceneDesign* design);
// The number of designs of the scene (0 for null).
inline int32_t countSceneDesigns(const engine::Scene3DCore* scene) {
  int32_t count = 0;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) ++count;
  return count;
}
// The design at a 1-based position; null below 1 or past the end.
inline SceneDesign* sceneDesignAt(const engine::Scene3DCore* scene, int32_t number) {
  if (number < 1) return nullptr;
  SceneDesign* design = scene ? scene->designs : nullptr;
  for (int32_t i = 1; design && i < number; ++i) design = design->nextDesign;
  return design;
}
// The 1-based position of the design in the scene; 0 when absent.
inline int32_t sceneDesignNumber(const engine::Scene3DCore* scene, const SceneDesign* design) {
  int32_t number = 1;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign, ++number)
    if (d == design) return number;
  return 0;
}

}  // namespace fold
