#include "fold/model/scene_designs.h"

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"

namespace fold {

namespace {

void releaseDesigns(SceneDesign** first) {
  freeDesignList(*first, kFreeDesignsOnly);
  *first = nullptr;
}

SceneDesign* nextDesign(const SceneDesign* design) {
  return design->nextDesign;
}

void releaseLists(engine::Scene3DCore* scene) { releaseSceneLists(sceneOf(scene)); }

}  // namespace

const engine::SceneDesignServices& sceneDesignServices() {
  static constexpr engine::SceneDesignServices kServices{&releaseDesigns, &nextDesign, &releaseLists};
  return kServices;
}

void appendSceneDesign(engine::EngineContext* workspace, SceneDesign* design) {
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene || !design) return;
  SceneDesign** slot = &scene->designs;
  while (*slot) slot = &(*slot)->nextDesign;
  *slot = design;
  ++scene->designCount;
  if (Scene3D* full = sceneOf(scene)) full->outlineForViewMade = 0;
}

}  // namespace fold
