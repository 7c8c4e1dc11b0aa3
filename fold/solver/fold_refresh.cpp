#include "fold/solver/fold_refresh.h"

#include "fold/faces/scene_lookups.h"
#include "fold/mesh/display_release.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

constexpr int16_t kMainFoldRole = 1;
constexpr int16_t kSubFoldMainRole = 3;

// The designs and mates joined to the fold selection.
void collectFromSelection(Scene3D& scene, MatedGroupCache* out) {
  const int32_t capacity = scene.designCount + kMatedWorkMargin;
  out->designs.assign(size_t(capacity), nullptr);
  out->mates.assign(size_t(capacity), nullptr);
  int32_t mateCount = 0;
  const int32_t designCount = collectMatedDesigns(scene, scene.foldSelection, nullptr, {}, nullptr, true, false,
                                                  out->designs.data(), out->mates.data(), capacity, &mateCount);
  out->designs.resize(size_t(designCount > 0 ? designCount : 0));
  out->mates.resize(size_t(mateCount > 0 ? mateCount : 0));
}

void freeTemporaryMates(MatedGroupCache* list) {
  for (Mate*& mate : list->mates)
    if (mate && mate->kind == kTemporaryMateKind) freeMate(&mate);
  list->mates.clear();
  list->designs.clear();
}

bool isMain(const Fold* fold) { return fold->groupRole == kMainFoldRole || fold->groupRole == kSubFoldMainRole; }

// The bends of the design's bending folds made again; the sub-folds of a
// main fold take its parent's angle and values.
void refreshBends(engine::EngineContext* workspace, SceneDesign* design) {
  for (Fold* main = design->foldOrder; main; main = main->nextInOrder) {
    if (!main->bendData || main->bendFlag == 0) continue;
    (void)calcBendGeometry(workspace, design, main);
    if (!isMain(main)) continue;
    Fold* parent = getParentFold(design, main);
    for (Fold* sub = design->folds; sub; sub = sub->nextFold) {
      if (sub == parent || sub->groupRole == 0 || !sub->bendData) continue;
      if (getParentFold(design, sub) != parent) continue;
      sub->angle = parent->angle;
      sub->valueF = parent->valueF;
      sub->valueS = parent->valueS;
    }
  }
}

bool hasCurveData(const SceneDesign* design) {
  for (const Face* face = design->faces; face; face = face->nextFace)
    if (face->curveData) return true;
  return false;
}

}  // namespace

void releaseMatedGroupCache(Scene3D* scene) {
  if (!scene || !scene->matedGroupCache) return;
  freeTemporaryMates(scene->matedGroupCache);
  delete scene->matedGroupCache;
  scene->matedGroupCache = nullptr;
}

void buildMatedGroupCache(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  releaseMatedGroupCache(scene);
  auto* cache = new MatedGroupCache;
  try {
    collectFromSelection(*scene, cache);
  } catch (...) {
    delete cache;
    throw;
  }
  scene->matedGroupCache = cache;
}

void updateAfterFold(engine::EngineContext* workspace, bool refresh, bool keepCache) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  MatedGroupCache once;
  MatedGroupCache* list = scene->matedGroupCache;
  const bool forThisCall = !list && !keepCache;
  if (!list && keepCache) {
    buildMatedGroupCache(workspace);
    list = scene->matedGroupCache;
  } else if (!list) {
    if (refresh) collectFromSelection(*scene, &once);
    list = &once;
  }
  try {
    for (SceneDesign* design : list->designs) {
      refreshBends(workspace, design);
      if (refresh && hasCurveData(design)) retessellateDesign(workspace, design);
    }
    if (refresh) {
      for (SceneDesign* design : list->designs) {
        placeFacesAcrossFolds(workspace, design, design->folds);
        freeDesignDisplayData(workspace, design, false);
      }
    }
    for (Mate* mate : list->mates) alignMatedDesign(workspace, mate);
  } catch (...) {
    if (forThisCall) freeTemporaryMates(&once);
    throw;
  }
  if (forThisCall) freeTemporaryMates(&once);
}

}  // namespace fold
