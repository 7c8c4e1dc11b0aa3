/*
 * Sets up a scene's shelf record from workspace variables and switches the 3D view between the
 * display's parts and the shelf boards by flipping the hidden flag in their design states. The
 * scene's record carries the state from call to call: the mode, whether the shelves are laid out,
 * the shelves and the display parts. A part is recorded before its flag changes, so the undo step
 * holds the old view. Restoring goes on to shelf mode when the layout changed the number of
 * designs, and a step that turns out to hold no change is taken off the undo list again.
 */
#include "fold/shelves/shelf_modes.h"

#include <cmath>

#include "engine/base/colour_model.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/camera_view.h"
#include "fold/history/placement_session.h"
#include "fold/model/display_release.h"
#include "fold/model/fold.h"
#include "fold/model/material_colours.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_sections.h"
#include "fold/shelves/shelf_designs.h"
#include "fold/shelves/shelf_layout.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"
#include "platform/status_word.h"

namespace fold {

namespace {

bool hidden(const SceneDesign* d) { return d->state[kStateHidden] != 0; }
void setHidden(SceneDesign* d, bool on) { d->state[kStateHidden] = on ? 1 : 0; }

// Both sides are reduced to their master before they are compared, so the shelf design itself and
// its copies count as boards alike. Without a shelf design nothing is a board.
bool isBoardOf(const SceneDesign* shelfDesign, const SceneDesign* d) {
  const SceneDesign* master = d->masterDesign ? d->masterDesign : d;
  return shelfDesign && master == (shelfDesign->masterDesign ? shelfDesign->masterDesign : shelfDesign);
}

uint32_t cmyk(double c, double m, double y, double k) {
  return static_cast<uint32_t>(engine::cmykToColorref(engine::InkPercent{c, m, y, k}));
}

// Ends a step the shelf operations kept open, so that the next operation
// opens its own.
void endKeptStep(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (scene && scene->undoRecordingMode != 0) (void)trimUndoSnapshots(workspace);
}

void finishSwitch(engine::EngineContext* workspace, Scene3D* scene) {
  endSceneBitmapDrag(scene);
  freeSceneShadow(workspace);
  scene->dragMode = 0;
}

}  // namespace

bool restoreShelfDisplay(engine::EngineContext* workspace, char dimensionLetter, int16_t dimensionDecimals,
                         float length, float width, float height) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return false;
  engine::VariableWorkspace* store = &workspace->variables.store;
  float gap = 0.0f, topGap = 0.0f;
  // SHELF.GUT is read before the record is made, so a workspace without it gets no record; the
  // result of reading SHELF.VGUT does not stop the setup.
  if (engine::getNumberVariable(store, status, "SHELF.GUT", gap) != 1) return false;
  (void)engine::getNumberVariable(store, status, "SHELF.VGUT", topGap);
  // The designs are counted here and again after the layout, because the layout can load a shelf
  // design or copy boards. A different count is what calls for the switch to shelf mode at the
  // end.
  int32_t designsBefore = 0;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) ++designsBefore;
  // A record that exists already keeps its length, width and default pitch; these arguments count
  // when the record is first made. The letter and decimals are taken over on each call.
  if (!scene->shelves) {
    scene->shelves = new ShelfDisplay;
    scene->shelves->length = length;
    scene->shelves->width = width;
    scene->shelves->defaultPitch = height;
  }
  ShelfDisplay* record = scene->shelves;
  record->dimensionLetter = dimensionLetter;
  record->dimensionDecimals = dimensionDecimals;
  bool stepOpened = false;
  refreshShelfDisplay(workspace, &stepOpened);
  saveShelfGaps(workspace, record->gap, record->topGap);
  float lock = 0.0f;
  (void)engine::getNumberVariable(store, status, "SHELF.LOCK", lock);
  // The value is cut to a whole number first, so 0.4 leaves the heights free and 1 locks them.
  record->heightsLocked = static_cast<int32_t>(lock) != 0 ? 1 : 0;
  setShelfColours(workspace, false);
  if (stepOpened && dropEmptyUndoStep(workspace, false) == 0) endKeptStep(workspace);
  int32_t designsAfter = 0;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) ++designsAfter;
  if (designsAfter != designsBefore) (void)enterShelfMode(workspace, false, true);
  return true;
}

bool isDisplayMode(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record) return false;
  // Asking also corrects the stored mode from the shelf design's hidden flag, so code that reads
  // record->displayMode directly sees the right mode after this call.
  if (const SceneDesign* shelfDesign = findShelfDesign(workspace)) record->displayMode = hidden(shelfDesign) ? 1 : 0;
  return record->displayMode != 0;
}

bool hasDisplayParts(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  return scene && scene->shelves && scene->shelves->displayPartsAllocated;
}

bool toggleToShelfMode(engine::EngineContext* workspace) {
  // The order matters: isDisplayMode brings record->displayMode up to date, and enterShelfMode
  // refuses when that field is 0.
  return isDisplayMode(workspace) && enterShelfMode(workspace, true, false);
}

int32_t enterDisplayMode(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 2;
  // The selection is let go before the checks, so it is gone even when the call then returns 0 or
  // 2 for want of a record or parts.
  releaseSelectionEntries(&scene->selectedDesigns);
  ShelfDisplay* record = scene->shelves;
  if (!record) return 2;
  if (isDisplayMode(workspace)) return 0;
  if (!record->displayPartsAllocated) return 2;
  bool opened = false;
  for (int32_t i = 0; i < record->shelfCount; ++i) {
    SceneDesign* board = record->shelves[i].board;
    if (!inScene(workspace, board)) continue;
    invalidateDesignDisplay(workspace, board);
    // Recorded while the board still has its old flag; after setHidden the step would hold the new
    // state and look like no change.
    recordShelfPlacement(workspace, &opened, board);
    setHidden(board, true);
  }
  for (SceneDesign* part : record->displayParts) {
    if (!inScene(workspace, part)) continue;
    (void)openShelfStep(workspace, &opened);
    if (!hidden(part)) continue;
    recordShelfPlacement(workspace, &opened, part);
    setHidden(part, false);
  }
  if (opened) (void)trimUndoSnapshots(workspace);
  finishSwitch(workspace, scene);
  record->displayMode = 1;
  return 1;
}

bool enterShelfMode(engine::EngineContext* workspace, bool recordBoards, bool fromRestore) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return false;
  releaseSelectionEntries(&scene->selectedDesigns);
  ShelfDisplay* record = scene->shelves;
  if (!record || record->displayMode == 0) return false;
  // This and boardsHidden are taken before the layout runs, since the layout may make boards and
  // the branches below need the state the switch started from.
  const bool hadLayout = record->laidOut != 0;
  SceneDesign* shelfDesign = findShelfDesign(workspace);
  const bool boardsHidden = shelfDesign && hidden(shelfDesign);
  bool opened = false;
  if (!hadLayout) {
    refreshShelfDisplay(workspace, &opened);
    if (opened) (void)trimUndoSnapshots(workspace);
  }
  if (record->displayPartsAllocated) {
    int32_t handled = 0;
    for (SceneDesign* part : record->displayParts) {
      if (!inScene(workspace, part)) continue;
      ++handled;
      (void)openShelfStep(workspace, &opened);
      if (hidden(part)) continue;
      recordShelfPlacement(workspace, &opened, part);
      setHidden(part, true);
    }
    // With at least one display part left in the scene, hidden boards are simply shown again; with
    // a visible shelf design or none, the missing boards are built.
    if (handled > 0) {
      if (boardsHidden) {
        for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
          if (!isBoardOf(shelfDesign, d)) continue;
          // Without recordBoards the boards are shown all the same, but the step holds no entry
          // for them.
          if (recordBoards) recordShelfPlacement(workspace, &opened, d);
          setHidden(d, false);
        }
      } else {
        (void)buildShelfBoards(workspace, &opened);
      }
    }
  }
  finishSwitch(workspace, scene);
  bindDesignSections(workspace);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (!d->masterDesign || d->masterDesign == d) rebindShelfDesignFaces(workspace, d);
  record->displayMode = 0;
  bool highlight = !fromRestore;
  // A switch that had to lay the shelves out itself marks the layout as not done again, so the
  // next switch repeats it, and the current shelf gets no highlight.
  if (!hadLayout) {
    endPlacementSession(workspace);
    record->laidOut = 0;
    highlight = false;
  }
  setShelfColours(workspace, highlight);
  // Covers the case where no display part was left in the scene and the branch above showed no
  // boards.
  for (int32_t i = 0; i < record->shelfCount; ++i)
    if (inScene(workspace, record->shelves[i].board)) setHidden(record->shelves[i].board, false);
  if (opened && dropEmptyUndoStep(workspace, !boardsHidden) == 0) endKeptStep(workspace);
  return true;
}

void setShelfColours(engine::EngineContext* workspace, bool highlight) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  const SceneDesign* shelfDesign = findShelfDesign(workspace);
  if (!record || !shelfDesign) return;
  // A current shelf outside 0 to kMaxShelves - 1 gives no current board, and the highlight then
  // colours the boards alike.
  const SceneDesign* current = record->currentShelf >= 0 && record->currentShelf < kMaxShelves
                                   ? record->shelves[record->currentShelf].board
                                   : nullptr;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (!isBoardOf(shelfDesign, d)) continue;
    uint32_t colour = cmyk(0, 10, 30, 0);
    if (highlight) colour = d == current ? cmyk(0, 50, 10, 0) : cmyk(0, 32, 30, 0);
    setMaterialBaseColour(colour, &d->outsideMaterial);
    setMaterialBaseColour(colour, &d->insideMaterial);
  }
}

int32_t dropEmptyUndoStep(engine::EngineContext* workspace, bool boardsOnly) {
  Scene3D* scene = sceneOf(workspace);
  StateSnapshot* step = scene ? scene->undoSteps : nullptr;
  if (!step) return 0;
  const SceneDesign* shelfDesign = findShelfDesign(workspace);
  auto discard = [&] {
    // The step is unlinked and its next cleared before it is freed, so the steps below stay on the
    // scene's list and cannot be reached from the freed snapshot.
    scene->undoSteps = step->next;
    step->next = nullptr;
    freeSnapshot(&step);
    scene->undoRecordingMode = 0;
    return 1;
  };
  if (boardsOnly && !step->removedDesigns && !step->placements) {
    const bool boardStates = step->addedDesigns && step->addedDesigns->design &&
                             isBoardOf(shelfDesign, step->addedDesigns->design);
    discard();
    if (boardStates && scene->undoSteps)
      for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
        if (!isBoardOf(shelfDesign, d)) continue;
        // The board is hidden just while it is recorded, so the step below stores it as hidden
        // although it is on view; the flag is set back straight after.
        setHidden(d, true);
        (void)recordDesignPlacement(workspace, scene->undoSteps, d);
        setHidden(d, false);
      }
    return 1;
  }
  // An entry in one of these lists counts as a change without a closer look; placements are
  // compared with the present state below.
  if (step->addedDesigns || step->foldModels || step->faceStates || step->removedDesigns || step->foldStates)
    return 0;
  for (const DesignPlacement* p = step->placements; p; p = p->next) {
    if (!p->design) continue;
    if (p->hidden != p->design->state[kStateHidden]) return 0;
    // The recorded frame's inverse combined with the present frame is the identity when the design
    // has not moved. A design recorded at x 10 and now at x 15 leaves a shift of 5, so the step is
    // kept.
    engine::Frame3D inverse, move;
    engine::invertTransform3D(p->frame, &inverse);
    engine::composeTransforms3D(inverse, placedFrame(p->design), &move);
    if (!isIdentityFrame(move)) return 0;
  }
  return discard();
}

}  // namespace fold
