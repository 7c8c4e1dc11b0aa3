/*
 * Takes solved angles into the folds and brings the dependent data up to date. The update reads
 * fold angles, so it has to follow the commit; it runs over a list of joined designs and mates,
 * either cached on the scene or gathered for one call. Within it bends come before meshes, meshes
 * before face placement, and mates are aligned last. The cache outlives the calls that use it, and
 * its temporary mates are freed through the release step.
 */
#include "fold/solver/fold_refresh.h"

#include <cmath>
#include <memory>

#include "fold/mesh/face_vertices.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

constexpr int16_t kMainFoldRole = 1;
constexpr float kFlatBand = 1e-4f;
constexpr float kPi = 3.14159265f;
constexpr int32_t kPairGroupKinds[] = {4, 5};
constexpr int32_t kFirstVertexKind = 6;
constexpr int32_t kLastVertexKind = 12;
constexpr int16_t kSubFoldMainRole = 3;

// The designs and mates joined to the fold selection.
void collectFromSelection(Scene3D& scene, MatedGroupCache* out, const FoldSelectionEntry* selection) {
  const int32_t capacity = scene.designCount + kMatedWorkMargin;
  // The collector writes through raw pointers, so both arrays get their full capacity beforehand
  // and are cut to the counts returned; a negative count leaves them empty.
  out->designs.assign(size_t(capacity), nullptr);
  out->mates.assign(size_t(capacity), nullptr);
  int32_t mateCount = 0;
  const int32_t designCount = collectMatedDesigns(scene, selection, nullptr, {}, nullptr, true, false,
                                                  out->designs.data(), out->mates.data(), capacity, &mateCount);
  out->designs.resize(size_t(designCount > 0 ? designCount : 0));
  out->mates.resize(size_t(mateCount > 0 ? mateCount : 0));
}

// Temporary mates belong to the list and are freed with it; others are just dropped from it. Both
// arrays end up empty, so a second call does nothing.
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
      // Passes over the parent itself, folds with role 0 and folds without bend data; the rest
      // take the values if they have the same parent.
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

bool inGroupOfKind(const SceneDesign* design, const Fold* fold, int32_t kind) {
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (g->kind != kind) continue;
    for (int32_t k = 0; k < g->foldCount && k < kFoldGroupSlots; ++k)
      if (g->folds[size_t(k)] == fold) return true;
  }
  return false;
}

// Position of the fold whose far face is the face in the design's fold
// list; -1 when none.
int positionPlacing(const SceneDesign* design, const Face* face) {
  int k = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold, ++k)
    if (f->farFace == face) return k;
  return -1;
}

// Whether a placed face lies on a face of its own design that its fold
// list places after it.
bool needsSecondPass(const SceneDesign* design) {
  for (const Face* face = design->faces; face; face = face->nextFace) {
    if (!face->placed) continue;
    const SceneDesign* hostDesign = nullptr;
    const Face* host = nullptr;
    if (!hookMatePartnerFace(design, face, &hostDesign, &host) || hostDesign != design || !host) continue;
    // Positions in the fold list stand for placing order. With the face at 1 and its host at 3,
    // the host moves after the face has been laid on it, so one pass would leave the face at the
    // host's old position.
    const int own = positionPlacing(design, face), other = positionPlacing(design, host);
    if (own >= 0 && other > own) return true;
  }
  return false;
}

}  // namespace

void commitFoldSolve(engine::EngineContext* workspace, const SolvedAngle* entries, int32_t count) {
  for (int32_t k = 0; entries && k < count; ++k) {
    const SolvedAngle& e = entries[k];
    if (e.changed <= 0 || !e.fold) continue;
    bool paired = false;
    // Folds in a kind 4 or 5 group keep their angle here, even when their entry says it changed.
    for (int32_t kind : kPairGroupKinds) paired = paired || inGroupOfKind(e.design, e.fold, kind);
    if (paired) continue;
    setFoldAngle(workspace, e.design, e.fold, e.angle, false);
    if (curvedFoldServices().applyFoldAngle) curvedFoldServices().applyFoldAngle(workspace, e.design, e.fold);
  }
}

void syncClosureFoldAngle(SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return;
  // Folds within 1e-4 of pi either way leave the group angles as they are: 3.1400 differs by about
  // 0.0016 and is written, 3.14158 by about 0.00001 and is not.
  if (std::fabs(std::fabs(fold->angle) - kPi) <= kFlatBand) return;
  for (FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind < kFirstVertexKind || g->kind > kLastVertexKind) continue;
    // There is no early exit, since one fold may stand in several vertex groups and its angle has
    // to agree in them all.
    for (int32_t k = 0; k < g->foldCount && k < kFoldGroupSlots; ++k)
      if (g->folds[size_t(k)] == fold) g->angles[size_t(k)] = fold->angle;
  }
}

void releaseMatedGroupCache(Scene3D* scene) {
  if (!scene || !scene->matedGroupCache) return;
  // Deleting the cache alone would lose the temporary mates, so they go first. Clearing the
  // pointer afterwards makes a repeated release do nothing.
  freeTemporaryMates(scene->matedGroupCache);
  delete scene->matedGroupCache;
  scene->matedGroupCache = nullptr;
}

namespace {

// A scene that goes frees its cache here (fold/model/scene3d.h).
void setCacheRelease(Scene3D* scene) { scene->releaseSteps.releaseMatedGroupCache = &releaseMatedGroupCache; }

}  // namespace

void buildMatedGroupCache(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  releaseMatedGroupCache(scene);
  setCacheRelease(scene);
  auto* cache = new MatedGroupCache;
  try {
    // The old cache is already gone and the new one not yet handed over, so a throw here deletes
    // the new one and leaves the scene without a cache.
    collectFromSelection(*scene, cache, scene->foldSelection);
  } catch (...) {
    delete cache;
    throw;
  }
  scene->matedGroupCache = cache;
}

namespace {

// A seed list of the cache: one group per design, a later fold replacing
// the entry's (a design is entered once).
void addSeed(SelectionListPtr* list, SceneDesign* design, Fold* fold) {
  if (!design) return;
  FoldSelectionEntry** slot = nullptr;
  for (FoldSelectionEntry* e = list->get(); e; e = e->nextGroup) {
    if (e->design == design) {
      if (fold) e->fold = fold;
      return;
    }
    // Remembers the link to append at, so seeds keep the order in which they arrive.
    slot = &e->nextGroup;
  }
  FoldSelectionEntry* entry = newSelectionEntry();
  entry->design = design;
  entry->fold = fold;
  if (slot)
    *slot = entry;
  else
    list->reset(entry);
}

void addSnapshotSeeds(const StateSnapshot* snapshot, bool ownStep, SelectionListPtr* folds,
                      SelectionListPtr* designs, std::vector<SceneDesign*>* solids) {
  if (!snapshot) return;
  for (const FoldState* state = snapshot->foldStates; state; state = state->next)
    addSeed(folds, state->design, state->fold);
  for (const DesignPlacement* placement = snapshot->placements; placement; placement = placement->next) {
    SceneDesign* design = placement->design;
    if (!design) continue;
    // A design without a solid model is a seed from either snapshot; one with a solid model has to
    // come from the step itself, with a kind above 0 and moveFlag 0.
    if (!design->solidModel) {
      addSeed(designs, design, nullptr);
    } else if (ownStep && design->solidModel->kind > 0 && placement->moveFlag == 0) {
      solids->push_back(design);
      addSeed(designs, design, nullptr);
    }
  }
}

}  // namespace

void prepareMatedGroupCache(engine::EngineContext* workspace, const StateSnapshot* step,
                            const StateSnapshot* snapshot) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  releaseMatedGroupCache(scene);
  SelectionListPtr folds, designs;
  std::vector<SceneDesign*> solids;
  // The snapshot goes in before the step, so where both name a fold of one design the step's fold
  // wins.
  addSnapshotSeeds(snapshot, false, &folds, &designs, &solids);
  addSnapshotSeeds(step, true, &folds, &designs, &solids);
  if (!folds && !designs) return;
  setCacheRelease(scene);
  // The unique pointer frees the cache if the collector throws; the scene takes it over once it is
  // complete.
  auto cache = std::make_unique<MatedGroupCache>();
  const int32_t capacity = scene->designCount + kMatedWorkMargin;
  cache->designs.assign(size_t(capacity), nullptr);
  cache->mates.assign(size_t(capacity), nullptr);
  int32_t mateCount = 0;
  // Designs shown as solid models are seeds only as the step's own.
  const int32_t designCount =
      collectMatedDesigns(*scene, folds.get(), designs.get(), {}, nullptr, !solids.empty(), false,
                          cache->designs.data(), cache->mates.data(), capacity, &mateCount);
  cache->designs.resize(size_t(designCount > 0 ? designCount : 0));
  cache->mates.resize(size_t(mateCount > 0 ? mateCount : 0));
  scene->matedGroupCache = cache.release();
}

void cacheMatedDesigns(engine::EngineContext* workspace, const FoldSelectionEntry* selection, Fold* fold,
                       Face* face) {
  (void)face;
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene || scene->matedGroupCache) return;
  setCacheRelease(scene);
  auto* cache = new MatedGroupCache;
  // Handed over before it is filled, so the scene owns it even if collecting throws.
  scene->matedGroupCache = cache;
  FoldSelectionEntry own;
  // A given selection comes first, then the single fold, then the scene's own selection.
  if (!selection && fold) {
    own.design = fold->design;
    own.fold = fold;
    selection = &own;
  } else if (!selection) {
    selection = scene->foldSelection;
  }
  collectFromSelection(*scene, cache, selection);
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
    // Without refresh the list stays empty, so a call with neither a cache nor keepCache then
    // updates nothing.
    if (refresh) collectFromSelection(*scene, &once, scene->foldSelection);
    list = &once;
  }
  try {
    for (SceneDesign* design : list->designs) {
      refreshBends(workspace, design);
      if (curvedFoldServices().resolveMateFold)
        for (Fold* hinge = design->hingeFolds; hinge; hinge = hinge->nextFold)
          curvedFoldServices().resolveMateFold(workspace, design, hinge);
      if (refresh && hasCurveData(design)) retessellateDesign(workspace, design);
    }
    if (refresh) {
      // A separate loop, so the bends and meshes of all listed designs are ready before the first
      // face is placed.
      for (SceneDesign* design : list->designs) {
        if (needsSecondPass(design)) placeAllFaces(workspace, design);
        placeAllFaces(workspace, design);
        freeDesignDisplayData(workspace, design, false);
      }
    }
    // Alignment comes after the placement of every listed design, since a mate joins parts that
    // may both have just moved.
    for (Mate* mate : list->mates) alignMatedDesign(workspace, mate);
  } catch (...) {
    if (forThisCall) freeTemporaryMates(&once);
    throw;
  }
  // Frees just the list gathered for this call; a cached list keeps its mates for the next one.
  if (forThisCall) freeTemporaryMates(&once);
}

}  // namespace fold
