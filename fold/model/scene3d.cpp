/*
 * Empties a scene of the records it owns besides its designs, and takes back temporary selection
 * marks. The release is one fixed sequence in which steps set by other subjects and the renderer's
 * display services run between this library's own list releases. Designs and the scene record
 * itself are left standing, so the caller still has to release them afterwards.
 */
#include "fold/model/scene3d.h"

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/model_release.h"
#include "fold/model/pending_placement.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lines.h"
#include "fold/model/scene_lists.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

constexpr int16_t kSelectedThroughGroup = 7;

// Serves the glue marks and glued face pairs, which are newBlock blocks and so go back through
// freeBuffer rather than delete. The designs and faces they point to are left alone.
template <class Entry>
void freeEntryList(Entry** slot) {
  while (Entry* entry = *slot) {
    *slot = entry->next;
    freeBuffer(&entry);
  }
}

}  // namespace

void clearTemporarySelectionMarks(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  // The flag spares the walk over the designs when no marks were spread.
  if (!scene || !scene->selectionMarksPending) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (design->state[kStateSelection] == kSelectedThroughGroup) design->state[kStateSelection] = 0;
  scene->selectionMarksPending = 0;
}

void freeEdgePaths(EdgePath** slot) {
  if (!slot) return;
  while (EdgePath* path = *slot) {
    *slot = path->next;
    // Nodes go before their path, since they are reached through path->first.
    while (EdgePathNode* node = path->first) {
      path->first = node->next;
      engine::freeItem(&node->screenLine);
      delete node;
    }
    delete path;
  }
}


void releaseSceneLists(Scene3D* scene) {
  if (!scene) return;
  const SceneReleaseSteps& steps = scene->releaseSteps;
  if (steps.forgetPendingDesigns) steps.forgetPendingDesigns(scene);
  const DisplayReleaseServices& display = displayServicesOf(scene);
  if (auto release = display.releaseSceneBuffers) release(scene);
  releaseSceneDisplayData(scene, true);
  freeHighlightEntries(display, &scene->highlights);
  freeHighlightEntries(display, &scene->hovers);
  // Both point at entries of the hovers list just freed, so they would dangle if kept.
  scene->hoverCurrent = nullptr;
  scene->hoverLast = nullptr;
  scene->hoverIndex = 0;
  freeBendSelection(display, &scene->bendSelection);
  if (steps.freeSnapState) steps.freeSnapState(scene);
  if (steps.freePanelMateState) steps.freePanelMateState(scene);
  // Taken by reference, so the call gets the address of the array's own slot and not of a copy.
  for (FaceLineRecord*& lines : scene->faceLines) freeFaceLines(&lines);
  freeSceneSegments(&scene->segments);
  freeShelfDisplay(scene);
  freeSnapshotList(&scene->undoSteps);
  freeSnapshotList(&scene->redoSteps);
  freeSnapshot(&scene->pendingFrame);
  freeSnapshot(&scene->animationWorkingState);
  freeSnapshot(&scene->animationClosureState);
  freePendingPlacement(&scene->pendingPlacement);
  // A configuration holds its snapshot as a plain pointer, which clearing the vector further down
  // would not free.
  for (DesignConfigurations& entry : scene->configurations)
    for (NamedConfiguration& configuration : entry.configurations) freeSnapshot(&configuration.snapshot);
  freeSolidModelList(&scene->models);
  freeSolidModelList(&scene->hardwareModels);
  freeDimensionList(display, &scene->dimensions);
  freeDesignLinkList(&scene->designLinks);
  freeDesignGroupList(&scene->designGroups);
  for (FaceAnchor*& list : scene->faceAnchors) freeFaceAnchorList(&list);
  scene->pendingDesign = nullptr;
  releaseSelectionEntries(&scene->foldSelection);
  releaseSelectionEntries(&scene->selectedDesigns);
  for (GlueMark*& list : scene->glueLists) freeEntryList(&list);
  freeEntryList(&scene->gluedFacePairs);
  // The outline has to go first: the reset on the next line overwrites the only pointer used here
  // to reach it.
  engine::freeItemList(&scene->curvedFoldFailure.outline);
  scene->curvedFoldFailure = CurvedFoldFailure{};
  engine::freeItemList(&scene->dragElements);
  scene->configurations.clear();
  freeEdgePaths(&scene->edgePaths);
  while (HardwareItem* item = scene->hardwareItems) {
    // The head moves on while the item can still be read; its link is gone once it is freed.
    scene->hardwareItems = item->next;
    freeHardwareItem(display, &item);
  }
  scene->hardwareSelection.clear();
  if (steps.freeHardwareAnalysis) steps.freeHardwareAnalysis(scene);
  freeTemporaryMateTable(scene);
  freeShadowImage(scene);
  if (steps.releaseMatedGroupCache) steps.releaseMatedGroupCache(scene);
}

}  // namespace fold
