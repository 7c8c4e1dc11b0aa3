/*
 * Brings the shelf board design into a scene, stores the gaps between items, and moves designs so
 * that the moves can be undone. The board is opened as a workspace of its own, its designs are
 * copied into the scene, and that workspace is then destroyed. Moves share one undo step through a
 * flag the caller owns: the first recorded placement opens the step and later ones join it. A
 * placement has to be recorded before its design is transformed.
 */
#include "fold/shelves/shelf_designs.h"

#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"
#include "fold/state/scene_merge.h"
#include "fold/state/workspace_open.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"
#include "platform/search_path.h"
#include "platform/status_word.h"

namespace fold {

SceneDesign* loadShelfDesign(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !workspace->services) return nullptr;
  std::string path;
  if (!platform::findFileAlongSearchPath(kShelfDesignFile, platform::kSearchWorkspace, path) || path.empty())
    return nullptr;
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  engine::EngineContext* opened = openWorkspaceFile(*workspace->services, view.get(), path.c_str());
  if (!opened) return nullptr;
  int position = 0;
  // Counting the whole list makes the position its end: with three designs in the scene the copy
  // is asked for position 3.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) ++position;
  SceneDesign* design = sceneOf(opened) ? copySceneDesigns(workspace, opened, position, false) : nullptr;
  // The board's file workspace goes now: nothing may keep it as a source.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->sourceWorkspace == opened) d->sourceWorkspace = nullptr;
  // The same rule holds for the scene's own pointer, which would otherwise dangle after the delete
  // below.
  if (scene->foldVariableWorkspace == opened) scene->foldVariableWorkspace = nullptr;
  engine::releaseWorkspace(opened);
  delete opened;
  // Tested only after the cleanup, so a failed copy still frees the opened workspace.
  if (!design) return nullptr;
  design->fileName = kShelfDesignName;
  design->loadKind = 1;
  return design;
}

void saveShelfGaps(engine::EngineContext* workspace, float gap, float topGap) {
  platform::StatusWord status;
  if (!workspace) return;
  engine::VariableWorkspace* store = &workspace->variables.store;
  (void)engine::defineVariable(store, status, "SHELF.");
  if (!engine::isVariableDefined(store, status, "SHELF.GUT"))
    (void)engine::defineVariable(store, status, "SHELF.GUT");
  if (!engine::isVariableDefined(store, status, "SHELF.VGUT"))
    (void)engine::defineVariable(store, status, "SHELF.VGUT");
  (void)engine::setNumberVariable(store, status, "SHELF.GUT", gap);
  (void)engine::setNumberVariable(store, status, "SHELF.VGUT", topGap);
  // The record holds the same two gaps as the variables, so both are written together; a scene
  // without a record keeps just the variables.
  if (ShelfDisplay* record = sceneOf(workspace) ? sceneOf(workspace)->shelves : nullptr) {
    record->gap = gap;
    record->topGap = topGap;
  }
}

// Row 2 is not compared: in a proper rotation it is the cross product of the first two rows. A
// quarter turn about z fails at once, since rotation[0][0] is 0.
bool isIdentityFrame(const engine::Frame3D& f) {
  const auto near = [](float v, float want) { return std::fabs(v - want) <= engine::kAngleTolerance; };
  return std::fabs(f.translation.x) < engine::kPointTolerance && std::fabs(f.translation.y) < engine::kPointTolerance &&
         std::fabs(f.translation.z) < engine::kPointTolerance && near(f.rotation[0][0], 1.0f) &&
         near(f.rotation[1][1], 1.0f) && near(f.rotation[0][1], 0.0f) && near(f.rotation[0][2], 0.0f) &&
         near(f.rotation[1][0], 0.0f) && near(f.rotation[1][2], 0.0f);
}

// The caller starts with the flag false and passes the same one for the whole operation. If the
// step cannot begin, the flag stays false and the next call tries again.
StateSnapshot* openShelfStep(engine::EngineContext* workspace, bool* opened) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return nullptr;
  if (!*opened) {
    scene->undoRecordingMode = 0;
    if (!beginUndoStep(scene, 1)) return nullptr;
    *opened = true;
  }
  return scene->undoSteps;
}

void recordShelfPlacement(engine::EngineContext* workspace, bool* opened, SceneDesign* design) {
  if (StateSnapshot* step = openShelfStep(workspace, opened)) (void)recordDesignPlacement(workspace, step, design);
}

void moveShelfDesign(engine::EngineContext* workspace, bool* opened, SceneDesign* design,
                     const engine::Frame3D& move) {
  // Recorded first, so the step holds the placement from before the move.
  recordShelfPlacement(workspace, opened, design);
  transformDesign3D(move, design);
  if (Scene3D* scene = sceneOf(workspace)) scene->sceneBoxValid = 0;
}

void rebindShelfDesignFaces(engine::EngineContext* workspace, SceneDesign* design) {
  if (design && design->section) bindFaceSections(workspace, design);
}

// A null design is rejected before the lookup, and an index of 0 or less counts as absent.
bool inScene(engine::EngineContext* workspace, const SceneDesign* design) {
  return design && getDesignIndex(workspace, design) > 0;
}

}  // namespace fold
