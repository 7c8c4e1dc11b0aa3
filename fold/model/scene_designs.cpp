#include "fold/model/scene_designs.h"

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"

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

// The hardware entries go back to their list; what the renderer hung on
// them is released by the renderer with the scene's display data.
void releaseSceneLists(engine::Scene3D* scene) {
  releaseSelectionEntries(&scene->foldSelections);
  while (HardwareItem* item = scene->hardwareItems) {
    scene->hardwareItems = item->next;
    freeHardwareItem(&item);
  }
}

}  // namespace

void installSceneDesignServices() {
  engine::SceneDesignServices services;
  services.releaseDesigns = &releaseDesigns;
  services.nextDesign = &nextDesign;
  services.purgeRecordLists = &purgeRecordLists;
  services.releaseSceneLists = &releaseSceneLists;
  engine::installSceneDesignServices(services);
}

void appendSceneDesign(engine::EngineContext* workspace, SceneDesign* design) {
  engine::Scene3D* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene || !design) return;
  installSceneDesignServices();
  SceneDesign** slot = &scene->designs;
  while (*slot) slot = &(*slot)->nextDesign;
  *slot = design;
}

}  // namespace fold
