/*
 * Releases data built around the folded model while the designs, faces and folds themselves stay:
 * weld groups, display data, edge tables, curves, redo steps, temporary mates and the shadow
 * image. Pointers and counts are reset along with the buffers, so a second call finds nothing left
 * to free. Without a scene, clearing a design works on the list that starts at that design, and
 * the other functions do nothing.
 */
#include "fold/model/model_release.h"

#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/weld_groups.h"

namespace fold {

namespace {

// A design without a source counts as its own, so a source and its copies all compare equal
// through this.
const SceneDesign* sourceOf(const SceneDesign* design) {
  return design->sourceDesign ? design->sourceDesign : design;
}

void emptyEdgeTable(FaceEdgeTable* table) {
  if (!table) return;
  freeBuffer(&table->points);
  freeBuffer(&table->entries);
  freeBuffer(&table->folds);
  table->pointCount = 0;
  table->entryCount = 0;
  table->foldCount = 0;
}

}  // namespace

void clearDesignFoldModel(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* designs = scene ? scene->designs : design;
  freeWeldGroups(design);
  // The copies first: a source's release also clears what its copies share.
  const SceneDesign* source = sourceOf(design);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d != source && sourceOf(d) == source) freeFaceDisplayData(displayServicesOf(scene), designs, d);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d == source) freeFaceDisplayData(displayServicesOf(scene), designs, d);
  // The table records stay attached to their faces; only their arrays go.
  for (Face* face = design->faces; face; face = face->nextFace) emptyEdgeTable(face->edgeTable);
  for (SceneDesign* d = designs; d; d = d->nextDesign) {
    // Passes only when the design is itself a source: its direct copies lose their curves and are
    // marked as not built.
    if (d->sourceDesign != design) continue;
    for (Face* face = d->faces; face; face = face->nextFace) freeFaceCurve(face);
    for (Fold* fold = d->folds; fold; fold = fold->nextFold) freeFoldCurve(fold);
    d->built = 0;
  }
}

void clearRedoSteps(Scene3D* scene) {
  if (scene) freeSnapshotList(&scene->redoSteps);
}

void freeTemporaryMateTable(Scene3D* scene) {
  if (!scene || !scene->temporaryMates) return;
  for (int32_t i = 0; i < scene->temporaryMateCount; ++i) {
    Mate*& slot = scene->temporaryMates[i];
    // Mates of another kind are not freed and outlive the table that listed them.
    if (slot && slot->kind == kTemporaryMateKind) freeMate(&slot);
  }
  freeBuffer(&scene->temporaryMates);
  scene->temporaryMateCount = 0;
}

void freeTemporaryMates(engine::EngineContext* workspace) {
  freeTemporaryMateTable(sceneOf(workspace));
}

namespace {

void releaseTextureOf(SceneShadowImage* shadow) {
  if (!shadow || !shadow->texture) return;
  if (shadow->releaseTexture) shadow->releaseTexture(shadow->texture);
  // Cleared even when no release function is set, so the texture is not handed back twice.
  shadow->texture = nullptr;
}

}  // namespace

void releaseShadowTexture(engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene) releaseTextureOf(scene->shadow);
}

void freeShadowImage(Scene3D* scene) {
  if (!scene || !scene->shadow) return;
  // The record goes last, since it holds the texture, its release function and the pixels.
  releaseTextureOf(scene->shadow);
  freeBuffer(&scene->shadow->pixels);
  freeBuffer(&scene->shadow);
}

void freeSceneShadow(engine::EngineContext* workspace) {
  freeShadowImage(sceneOf(workspace));
}

}  // namespace fold
