/*
 * Empties single lists of the 3D scene and cuts references that would otherwise outlive what they
 * name. Apart from releaseClosureFaceCurves, which works from the design, the functions look the
 * scene up from the workspace and do nothing without one. Lists are freed together with the flags,
 * indexes and pointers that describe them, so that no later reader follows a stale one.
 */
#include "fold/designs/scene_clearing.h"

#include <utility>
#include <vector>

#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_identity.h"

namespace fold {

namespace {

constexpr int kClosureFurtherFaces = 5;  // closure elements 5 to 8
constexpr int kClosurePanelFaces = 11;   // 11 to 14
// Both ranges share this length, so the last elements read are 5 + 3 = 8 and 11 + 3 = 14.
constexpr int kClosurePanelCount = 4;

// Handles just the step passed in and follows no chain from it. Matching workspace slots are set
// to null rather than removed, so the other slots keep their index.
void forgetInStep(StateSnapshot* step, engine::EngineContext* closing) {
  if (!step) return;
  if (step->savedWorkspace && step->savedWorkspace->workspace == closing)
    freeSavedWorkspaceState(&step->savedWorkspace);
  for (engine::EngineContext*& w : step->workspaces)
    if (w == closing) w = nullptr;
}

}  // namespace

void clearFoldSelection(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  releaseSelectionEntries(&scene->foldSelection);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) d->state[kStateSelection] = 0;
  scene->highlightedFolds.clear();
  scene->hasHighlightedFoldList = false;
  scene->redrawRequested = 1;
}

void freeSceneAnimations(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  scene->animations.clear();
  // No animation is current; an index kept from before would point into the emptied list.
  scene->currentAnimation = -1;
  freeSnapshot(&scene->pendingFrame);
  freeSnapshot(&scene->animationWorkingState);
}

void countSourceWorkspaces(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  std::vector<std::pair<engine::EngineContext*, SceneDesign*>> list;
  scene->sourceWorkspaceCount = listSceneWorkspaces(workspace, &list);
}

void forgetSourceWorkspace(engine::EngineContext* workspace, engine::EngineContext* closing) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !closing) return;
  if (scene->foldVariableWorkspace == closing) scene->foldVariableWorkspace = nullptr;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->sourceWorkspace == closing) d->sourceWorkspace = nullptr;
  // Counted after the loop, so the designs no longer name the closing workspace when the list is
  // gathered.
  countSourceWorkspaces(workspace);
  forgetInStep(scene->undoSteps, closing);
  forgetInStep(scene->redoSteps, closing);
}

void releaseClosureFaceCurves(engine::EngineContext* workspace, SceneDesign* design) {
  const ClosureData* closure = design ? design->closureData : nullptr;
  if (!closure) return;
  for (int base : {kClosurePanelFaces, kClosureFurtherFaces})
    for (int i = 0; i < kClosurePanelCount; ++i) {
      auto* face = static_cast<Face*>(closure->elements[static_cast<size_t>(base + i)]);
      // A face with neither curve data nor parameters is skipped and keeps its display node.
      if (!face || (!face->curveData && !face->curveParams)) continue;
      freeFaceCurve(face);
      freeBuffer(&face->curveParams);
      dropFaceDisplayNode(workspace, design, face);
    }
}

void freeHighlightList(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) freeHighlightEntries(displayServicesOf(scene), &scene->highlights);
}

void releaseHighlightMeshes(engine::EngineContext* workspace, const SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // The entries stay linked while their meshes go, so stepping to the next one is valid.
  for (HighlightEntry* e = scene->highlights; e; e = e->next)
    if (!design || e->design == design) freeHighlightMesh(displayServicesOf(scene), e);
}

void freeHoverList(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  freeHighlightEntries(displayServicesOf(scene), &scene->hovers);
  // These would otherwise still refer to entries just freed.
  scene->hoverCurrent = nullptr;
  scene->hoverLast = nullptr;
  scene->hoverIndex = 0;
}

}  // namespace fold
