#include "fold/solver/placement_passes.h"

#include "engine/context/scene3d.h"
#include "engine/sections/numbering.h"
#include "fold/faces/fold_stack.h"
#include "fold/mesh/display_release.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/face_placement.h"

namespace fold {

namespace {

GussetPlacementTest gGussetPlacement = nullptr;

constexpr int16_t kUnitStep = 1;
constexpr int16_t kTenStep = 10;

bool placedByGusset(engine::EngineContext* workspace, SceneDesign* design) {
  return gGussetPlacement && gGussetPlacement(workspace, design);
}

}  // namespace

void setGussetPlacementTest(GussetPlacementTest test) { gGussetPlacement = test; }

void placeFacesAcrossFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* folds) {
  if (placedByGusset(workspace, design)) return;
  for (Fold* fold = folds; fold; fold = fold->nextFold)
    if (fold->broken != kBrokenFold) placeFaceAcrossFold(workspace, design, fold, true);
}

void refreshDesignPlacement(engine::EngineContext* workspace, SceneDesign* design) {
  invalidateDesignDisplay(workspace, design);
  placeFacesAcrossFolds(workspace, design, design->folds);
}

void placeSceneFolds(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    placeFacesAcrossFolds(workspace, design, design->folds);
}

bool sceneItemNumberStep(engine::EngineContext* workspace, int16_t* step) {
  const Scene3D* scene = sceneOf(workspace);
  const bool unit = scene && scene->sceneSection && engine::nextItemNumber(scene->sceneSection, 0) == 1;
  *step = unit ? kUnitStep : kTenStep;
  return unit;
}

}  // namespace fold
