/*
 * Carries the requests of the Change Base Face dialog and of adding files to a scene over to the
 * fold code. An entry checks its arguments, takes the engine lock and then works on the design
 * list or hands over to the fold layer. The two that change the scene also make the workspace and
 * view current and run inside a guard whose fallback sets a status, which is collected after the
 * guarded call. The default face and the point pick share one walk over a design's group.
 */
#include "frontend/base_face_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loop_queries.h"
#include "fold/designs/base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/state/folded_state_restore.h"
#include "frontend/command_runner.h"
#include "frontend/exception_log.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr GuardedEntry kMergeSceneEntry{"engineMergeScene", 0, "Trying to add a 3D design"};
constexpr GuardedEntry kSetBaseFaceDialogEntry{"engineSetBaseFace", 0, "Trying to set the base face"};
// How near the outline a picked point may lie and still count as inside.
constexpr float kPickTolerance = kPointTolerance;

// The designs a base-face question is asked about: the design, and when it
// leads a group the designs after it with the same group number.
template <class Visit>
void forGroupOf(fold::SceneDesign* design, Visit&& visit) {
  if (!design) return;
  // Zero or less means no group. Without this branch, ungrouped neighbours with the same number
  // would be walked as if they belonged together.
  if (design->groupNumber <= 0) {
    visit(design);
    return;
  }
  // The walk starts at the given design and ends at the first other number. With group numbers 2,
  // 2, 5, 2 it visits the first two designs and never reaches the last.
  for (fold::SceneDesign* d = design; d && d->groupNumber == design->groupNumber; d = d->nextDesign)
    if (!visit(d)) return;
}

}  // namespace

fold::SceneDesign* engineMergeScene(EngineContext* workspace, EngineView* view, EngineContext* other) {
  // A workspace is not merged into itself, and its scene must exist beforehand, since none is made
  // here.
  if (!workspace || !other || other == workspace || !workspace->scene3d) return nullptr;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  fold::SceneDesign* first = runGuardedEntry(
      record, kMergeSceneEntry,
      [&]() -> fold::SceneDesign* {
        return fold::restoreFoldedDesigns(workspace, other, true, view, engineStatus());
      },
      []() -> fold::SceneDesign* {
        engineStatus().statusCode.set(status::NICODW);
        return nullptr;
      });
  // Runs after success and after the fallback alike, so a status set by the fallback is collected
  // too.
  takeEngineErrorCode();
  return first;
}

int32_t engineSelectedDesign(EngineContext* workspace, fold::SceneDesign** design) {
  // Cleared before the checks, so every early return leaves the caller with null.
  if (design) *design = nullptr;
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  const fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return 0;
  const fold::FoldSelectionEntry* entry = scene->selectedDesigns;
  // A following group means more than one design is selected, and a design without folds has
  // nothing to solve from a new base face.
  if (!entry || entry->nextGroup || !entry->design || !entry->design->folds) return 0;
  if (design) *design = entry->design;
  return 1;
}

fold::Face* engineDefaultBaseFace(fold::SceneDesign* design, int32_t* count) {
  if (count) *count = 0;
  if (!design) return nullptr;
  EngineLockGuard lock(engineLock());
  int32_t members = 0;
  fold::Face* base = nullptr;
  // The visitor goes on after a face is found so that the count covers the whole group: with base
  // faces on the second and third of three designs, the second's is returned with count 3.
  forGroupOf(design, [&](fold::SceneDesign* d) {
    ++members;
    if (!base) base = d->baseFace;
    return true;
  });
  if (count) *count = members;
  return base;
}

bool engineSetBaseFace(EngineContext* workspace, EngineView* view, fold::SceneDesign* design, fold::Face* face,
                       uint8_t firstPick, int32_t mode) {
  if (!workspace || !design || !fold::sceneOf(workspace)) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  const bool done = runGuardedEntry(
      record, kSetBaseFaceDialogEntry,
      [&] { return fold::setBaseFace(workspace, view, design, face, firstPick != 0, false, 0, false, mode, nullptr); },
      [] {
        engineStatus().statusCode.set(status::NICODW);
        return false;
      });
  takeEngineErrorCode();
  return done;
}

// The outline is reached through the face alone; the design only has to be present.
Item* engineBaseFaceOutline(EngineContext*, fold::SceneDesign* design, fold::Face* face) {
  if (!design || !face || !face->outline) return nullptr;
  EngineLockGuard lock(engineLock());
  return copyItemList(face->outline);
}

fold::Face* enginePickBaseFace(EngineContext* workspace, EngineContext*, fold::SceneDesign* design, Point2D point) {
  if (!workspace || !design) return nullptr;
  EngineLockGuard lock(engineLock());
  fold::Face* found = nullptr;
  forGroupOf(design, [&](fold::SceneDesign* d) {
    for (fold::Face* f = d->faces; f; f = f->nextFace) {
      // Faces without an outline cannot be tested, and those marked 99 are never offered as a
      // pick.
      if (!f->outline || f->faceMark == 99) continue;
      if (classifyPointInList(point, f->outline, kPickTolerance) == 1) {
        found = f;
        // The first hit wins, in design order and then face order; false also ends the walk over
        // the group.
        return false;
      }
    }
    return true;
  });
  return found;
}

bool engineDrawDesignForBaseFace(EngineContext* workspace, EngineView* view, EngineContext* source,
                                 fold::SceneDesign* design) {
  if (!workspace || !view || !design || !design->section) return false;
  EngineLockGuard lock(engineLock());
  SectionCursor flat;
  flat.workspace = source ? source : workspace;
  flat.section = design->section;
  view->sectionCursor = flat;
  // Cleared together with the cursor change, so that transforms set for the earlier section do not
  // count as set for this one.
  view->transformsSet = 0;
  return true;
}

}  // namespace engine
