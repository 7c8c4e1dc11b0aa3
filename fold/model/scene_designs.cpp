#include "fold/model/scene_designs.h"

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/animation.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"

namespace fold {

namespace {

void releaseDesigns(SceneDesign** first) {
  freeDesignList(*first, kFreeDesignsOnly);
  *first = nullptr;
}

void purgeRecordLists() {
  purgeCurveRecords();
  purgeFreeLists();
}

SceneDesign* nextDesign(const SceneDesign* design) {
  return design->nextDesign;
}

void releaseLists(engine::Scene3DCore* scene) { releaseSceneLists(sceneOf(scene)); }

}  // namespace

void installSceneDesignServices() {
  engine::SceneDesignServices services;
  services.releaseDesigns = &releaseDesigns;
  services.nextDesign = &nextDesign;
  services.releaseSceneLists = &releaseLists;
  services.releaseAnimation = &freeAnimation;
  services.purgeRecordLists = &purgeRecordLists;
  engine::installSceneDesignServices(services);
}

void appendSceneDesign(engine::EngineContext* workspace, SceneDesign* design) {
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene || !design) return;
  installSceneDesignServices();
  SceneDesign** slot = &scene->designs;
  while (*slot) slot = &(*slot)->nextDesign;
  *slot = design;
  ++scene->designCount;
}

}  // namespace fold
