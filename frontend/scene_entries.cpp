/*
 * Implements the entry points through which callers query and change the 3D fold scene of a
 * workspace. Most entries hand callSceneEntry a form such as kContext or kLocked, a fallback
 * answer for when there is no scene, and a lambda that works on the Scene3D. The scene holds the
 * shared state: the linked list of designs with their faces and folds, the selections, the undo
 * and redo steps, the current animation and the flags that later calls read. Entries that alter
 * the display raise or rely on these flags, while previews and final changes of a fold angle must
 * arrive in that order to share one undo step.
 */
#include "frontend/scene_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/hole_selection.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/mating/panel_mate.h"
#include "fold/mating/snap_state.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_designs.h"
#include "fold/history/animation_steps.h"
#include "fold/history/apply_snapshot.h"
#include "fold/closure_styles/closure_summary.h"
#include "fold/scene/design_selection.h"
#include "fold/closures/erect_commands.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_selection.h"
#include "fold/state/fold_state_restore.h"
#include "fold/state/fold_write_back.h"
#include "fold/scene/design_identity.h"
#include "fold/model/scene3d.h"
#include "fold/designs/scene_clearing.h"
#include "fold/undo/undo_steps.h"
#include "fold/state/workspace_open.h"
#include "fold/placement/face_placement.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/selection_angles.h"
#include "frontend/animation_playback_entries.h"
#include "frontend/bend_tool_entries.h"
#include "frontend/guarded_3d_entries.h"
#include "fold/hardware/bend_state.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_positions.h"
#include "frontend/exception_log.h"
#include "fold/faces/face_picking.h"
#include "frontend/scene_view_entries.h"
#include "frontend/fold_tool_entries.h"
#include "frontend/scene_entry_support.h"
#include "render/drawing/fold_view_options.h"
#include "render/drawing/folded_view_image.h"
#include "render/meshes/recalculated_normals.h"
#include "render/state/render_state.h"
#include "view3d/picking/fold_picking.h"
#include "view3d/picking/panel_mate_pick.h"
#include "view3d/picking/view_selection.h"

namespace engine {

using fold::Scene3D;

namespace {

// The pick radius of the entries that take only a point: the default snap
// tolerance of the views, in pixels.
constexpr float kScreenPickPixels = 5.0f;
// The bend range of a panel, degrees either way.
constexpr float kBendPanelLimit = 180.0f;

// An entry whose work needs the fold model, solver or renderer.
template <typename Result>
Result refused(const EntryForm& form, EngineContext* workspace, EngineView* view, Result none) {
  // The refusal runs inside callSceneEntry like real work does, so the form's entry handling still
  // applies around it. The same value serves as the answer without a scene and as the one handed
  // to refuseSceneWork.
  return callSceneEntry(form, workspace, view, none, [&](Scene3D*) { return refuseSceneWork(form, none); });
}

// A query of the scene under the form; `none` without a scene.
template <typename Result, typename Target>
Result query(const EntryForm& form, EngineContext* workspace, Result none, Target&& target,
             const char* where = __builtin_FUNCTION()) {
  // The default argument __builtin_FUNCTION() is evaluated at the call site, so the name passed on
  // is that of the calling entry and not "query". Wrapping this helper in another one would change
  // that name.
  return callSceneEntry(form, workspace, nullptr, none, std::forward<Target>(target), where);
}

// The guard of the fold-angle entry.
constexpr GuardedEntry kSetFoldAngleEntry{"engineSetSelectedFoldAngle", 0, "Trying to fold"};
// The fold state restore after a load: guarded, not logged.
constexpr GuardedEntry kReadFoldGroupsEntry{"engineReadFoldGroups", 0, nullptr};
// The restore's mode for the designs a load added.
constexpr int32_t kRestoreAfterLoad = 1;
// The number of the folded drawing in ":FOLDED" (1.50).
constexpr int16_t kFoldedDrawingNumber = 150;

// The pick radius (pixels) of the hole selection entry.
constexpr float kEntryHolePickRadius = 5.0f;

using fold::SceneDesign;

// A design has its model once the fold model gave it faces, or when it
// shows a solid model.
bool hasModel(const SceneDesign* design) {
  return design->faces || design->solidModel || design->overrideModel;
}

// Only the marks on the faces are reset. The scene's faceMarkSwitch and glueSelection stay as they
// are, so a caller that wants those changed does it itself.
void clearAllFaceMarks(Scene3D* scene) {
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    for (fold::Face* face = design->faces; face; face = face->nextFace) face->faceMark = 0;
}

// The face at a 0-based index of the design's face list, or null.
fold::Face* faceAtIndex(SceneDesign* design, int32_t index) {
  // A negative index starts from null and skips the walk, and an index past the end runs off the
  // list to null. With two faces, index 1 gives the second face and index 2 gives null, so callers
  // must test the result.
  fold::Face* face = index >= 0 ? design->faces : nullptr;
  for (int32_t i = 0; face && i < index; ++i) face = face->nextFace;
  return face;
}

}  // namespace

// ---- scene state ----

int32_t engineSceneDesignCount(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) { return fold::countSceneDesigns(s); });
}

int32_t engineSceneHasSingleDesign(EngineContext* workspace) {
  return query(kContext, workspace, 0,
               [](Scene3D* s) { return truthValue(fold::countSceneDesigns(s) == 1); });
}

int32_t engineSceneHasSeveralDesigns(EngineContext* workspace) {
  // Reads the stored firstCounter, where engineSceneHasSingleDesign walks the design list. The two
  // answers agree only as long as code that adds or removes designs keeps the counter in step with
  // the list.
  return query(kLocked, workspace, 0, [](Scene3D* s) { return truthValue(s->firstCounter > 1); });
}

// Answers 0 for an empty or absent scene, 1 for a single design with faces, 2 for a single design
// without faces and 3 for several designs. The first design is also stored through the pointer
// when the answer is 3, so callers must go by the return value to know it is the only one.
int32_t engineSingleSceneDesign(EngineContext* workspace, SceneDesign** first) {
  if (first) *first = nullptr;
  return query(kLocked, workspace, 0, [&](Scene3D* s) {
    SceneDesign* design = s->designs;
    if (first) *first = design;
    if (!design) return 0;
    if (design->nextDesign) return 3;
    return design->faces ? 1 : 2;  // the base-face dialog lists the faces
  });
}

// Passing the head of the design list asks about the whole scene: the count is then the number of
// designs and the result is the first solid model found. Another design asks about itself alone,
// with a count of 1. The count covers designs without a model too, so three designs of which only
// the second has a solid model give 3 and that model.
const fold::SolidModel* engineFirstFoldedDesign(EngineContext* workspace, const SceneDesign* design,
                                                int32_t* count) {
  if (count) *count = 0;
  const fold::SolidModel* none = nullptr;
  return query(kLocked, workspace, none, [&](Scene3D* s) -> const fold::SolidModel* {
    if (!design) return nullptr;
    if (design != s->designs) {
      if (count) *count = 1;
      return design->solidModel;
    }
    if (count) *count = fold::countSceneDesigns(s);
    for (const SceneDesign* d = s->designs; d; d = d->nextDesign)
      if (d->solidModel) return d->solidModel;
    return nullptr;
  });
}

// Looks at the first design only. An empty scene counts as ready here and as pending in
// engineFoldModelPending, so the two are not opposites; without a scene both answer 0.
int32_t engineFoldStateReady(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) {
    const SceneDesign* d = s->designs;
    return truthValue(!d || hasModel(d));
  });
}

int32_t engineFoldModelPending(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) {
    const SceneDesign* d = s->designs;
    return truthValue(!d || !hasModel(d));
  });
}

// No workspace and no scene both count as idle, hence the fallback of 1. The busy flag matters
// only while the scene has a hardware model.
int32_t engineSceneModelIdle(EngineContext* workspace) {
  if (!workspace) return 1;
  return query(kLocked, workspace, 1,
               [](Scene3D* s) { return truthValue(!s->hasHardwareModel || !s->hardwareModelBusy); });
}

// Both conditions are reset together by engineEndBendPanel. Without a scene the answer is 0, the
// reverse of what engineSceneModelIdle gives in that case.
int32_t engineSceneIsIdle(EngineContext* workspace) {
  return query(kContext, workspace, 0,
               [](Scene3D* s) { return truthValue(s->selectedFoldGroup == 0 && !s->hasPanelBend); });
}

int32_t engineSceneHasNoDragRecord(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) { return truthValue(!s->hasDragRecord); });
}

int32_t engineScenePlaybackActive(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) { return truthValue(s->hasPlaybackRecord); });
}

int32_t engineSceneHasNoMates(EngineContext* workspace) {
  return query(kLocked, workspace, 0, [](Scene3D* s) {
    for (const SceneDesign* d = s->designs; d; d = d->nextDesign)
      if (d->mates) return 0;
    return 1;
  });
}

int32_t engineSceneCanUndo(EngineContext* workspace) {
  return query(kContext, workspace, 0,
               [](Scene3D* s) { return truthValue(s->undoSteps != nullptr); });
}

int32_t engineSceneCanRedo(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) {
    return truthValue(s->redoSteps != nullptr);
  });
}

// Reading the flag also lowers it, so a change is reported to one caller only and the next call
// answers 0 until something raises the flag again. Two independent readers would therefore take
// changes away from each other.
int32_t engineTakeSceneChange(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, 0, [](Scene3D* s) {
    const bool changed = s->changed;
    s->changed = false;
    return truthValue(changed);
  });
}

// The need for a rebuild is only read, not taken as in engineTakeSceneChange, so the answer
// repeats until rebuildNeeded is lowered elsewhere. A call that finds a check already running
// answers 0 and leaves the running flag to its owner.
int32_t engineSceneNeedsRebuild(EngineContext* workspace) {
  return query(kLocked, workspace, 0, [](Scene3D* s) {
    if (s->rebuildCheckRunning) return 0;
    s->rebuildCheckRunning = true;
    const bool needed = s->rebuildNeeded;
    s->rebuildCheckRunning = false;
    return truthValue(needed);
  });
}

// Writes the current design's number in the form that engineSelectSceneDesignByName parses, and
// returns the length actually stored. A small buffer cuts the text: design 12 makes "(D12)", which
// a capacity of 4 shortens to "(D1" with a result of 3. Such a cut name no longer has its closing
// bracket and is rejected when it is used for selecting.
int32_t engineSceneDesignName(EngineContext* workspace, char* buffer, int32_t capacity) {
  if (buffer && capacity > 0) buffer[0] = '\0';
  if (!buffer || capacity <= 0) return 0;
  return query(kLocked, workspace, 0, [&](Scene3D* s) {
    const int32_t number = fold::sceneDesignNumber(s, s->currentDesign);
    if (number == 0) return 0;
    // The longest int takes 11 characters with its sign, so with the brackets, the letter and the
    // terminator 15 bytes are enough and 24 cannot be exceeded.
    char name[24];
    std::snprintf(name, sizeof name, "(D%d)", number);
    const size_t n = std::min(std::strlen(name), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, name, n);
    buffer[n] = '\0';
    return static_cast<int32_t>(n);
  });
}

int32_t engineGetSceneAutoBuild(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) { return static_cast<int32_t>(s->buildSwitch); });
}

int32_t engineSetSceneAutoBuild(EngineContext* workspace, int16_t on) {
  return query(kContext, workspace, 0, [&](Scene3D* s) {
    // The switch is stored before the extents are looked at, so it keeps the new value whatever
    // the answer is. The answer is 1 only when the extents were already built: on an empty scene
    // the first call with the switch on marks them built and returns 0, and a second call returns
    // 1.
    s->buildSwitch = on;
    if (!on) return 0;
    if (s->modelExtentsBuilt) return 1;
    // An empty scene has no extents to build; designs need the fold model.
    if (s->designs) return refuseSceneWork(kContext, 0);
    s->modelExtentsBuilt = true;
    return 0;
  });
}

int32_t isMateKindGroup(int32_t kind) {
  return truthValue(kind == 8 || (kind >= 16 && kind <= 18));
}

// ---- folds, fold groups and panels ----

namespace {

// The pick radius of the select tools, in pixels.
constexpr float kSelectPickPixels = 4.0f;

// The 1-based place of the design's group in the fold selection, 0 when the
// design has none.
int32_t selectionGroupNumber(const Scene3D& scene, const fold::SceneDesign* design) {
  int32_t number = 1;
  for (const fold::FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup, ++number)
    if (g->design == design) return number;
  return 0;
}

}  // namespace

// Toggles the fold under the point and returns the place of its design in the fold selection. A
// toggle that leaves the design without a group gives 0, the same answer as a miss, so 0 does not
// prove that the selection is unchanged.
int32_t engineSelectSceneFold(EngineContext* w, EngineView* v, int32_t x, int32_t y, int32_t from) {
  if (v == nullptr) return 0;
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D* scene) {
    fold::SceneDesign* design = nullptr;
    fold::Fold* picked = nullptr;
    render::pickFold(w, v->view3d.camera, static_cast<float>(x), static_cast<float>(y), kSelectPickPixels, 0.0f,
                     false, &design, &picked);
    if (!design || !picked) return 0;
    if (fold::toggleDesignFoldSelection(scene, design, picked, from != 0) == fold::kFoldToggleNone) return 0;
    return selectionGroupNumber(*scene, design);
  });
}

int32_t engineSelectSceneDesign(EngineContext* w, EngineView* v, int32_t x, int32_t y, int32_t mode) {
  if (v == nullptr) return 0;
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D* scene) {
    if (mode == kSelectSceneFoldGroup) {
      fold::SceneDesign* design = nullptr;
      fold::Fold* picked = nullptr;
      render::pickFold(w, v->view3d.camera, static_cast<float>(x), static_cast<float>(y), kSelectPickPixels,
                       0.0f, false, &design, &picked);
      // The picked pointers start as null and are passed on without a test, so the answer for a
      // point that hits no fold is left to toggleFoldGroup.
      return fold::toggleFoldGroup(scene, design, picked);
    }
    if (mode != kSelectSceneDesignClick) return 0;
    // The marks have to be copied before the click is handled, because refreshSelectionDisplay is
    // given the earlier state. Taken after selectDesignAt, they would already show the new
    // selection and the difference would be lost.
    const std::vector<int16_t> before = fold::designSelectionMarks(w);
    const int32_t result = render::selectDesignAt(w, v, x, y, kSelectPickPixels, false, nullptr);
    fold::refreshSelectionDisplay(w, before);
    return result;
  });
}
int32_t enginePickFoldAt(EngineContext* w, EngineView* v, int32_t, int32_t) {
  return refused(kContext, w, v, 0);
}
int32_t engineHighlightFoldAt(EngineContext* w, EngineView* v, int32_t, int32_t) {
  return refused(kContext, w, v, 0);
}
int32_t enginePickFoldsInBox(EngineContext* w, EngineView* v, int32_t, int32_t, int32_t, int32_t) {
  return refused(kContext, w, v, 0);
}
int32_t engineFoldAngleAtPoint(EngineContext* w, EngineView* v, int32_t, int32_t, float* degrees) {
  // The caller's value is set before the call because refused knows nothing of it; without this
  // line the caller would be left with whatever the variable held.
  if (degrees) *degrees = 0.0f;
  return refused(kContext, w, v, 0);
}

namespace {

// Applies the newest undo (redo) step and places every design's faces
// again across its folds; 1 when a step was applied.
int32_t applySceneStep(EngineContext* workspace, Scene3D* scene, int32_t type) {
  // A null snapshot argument leaves the choice of step to applySnapshot. The early return keeps
  // the placements untouched when there was no step to apply, and the callers pass that 0 on as
  // "nothing undone" or "nothing redone".
  if (fold::applySnapshot(workspace, type, nullptr) == fold::kApplyNothing) return 0;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder)
      fold::placeFaceAcrossFold(workspace, design, f);
  return 1;
}

}  // namespace

// The fold solver's answer (0 nothing to fold, 1 folded, 2 a group without
// solution); a fold fault inside the solve answers 2.
int32_t engineSetSelectedFoldAngle(EngineContext* w, EngineView* v, float toolDegrees, int32_t kind) {
  // The fold engine takes the angle between the faces.
  const float degrees = facesDegreesOfToolAngle(toolDegrees);
  // Both early returns come before an undo step is opened, so a preview that changes nothing
  // leaves no step behind. They also come before the drag state is touched.
  return callSceneEntry(kContextErrorCode, w, v, 0, [&](Scene3D* scene) {
    // A preview (kind 1) opens the undo step its drag records into and
    // leaves it open; the view's drag state then keeps the next previews
    // from recording again. A final change (kind 2) opens one unless a
    // preview did, and ends it.
    if (scene->foldSelection == nullptr) return fold::kSolveNothing;
    // Only the final change folds a selection that already stands at the
    // angle (the solver still settles its groups).
    if (kind != kFoldFinal && !fold::selectionChangesAt(*scene, degrees)) return fold::kSolveNothing;
    // In a drag, the first preview finds foldDragState at 0 and no recording, opens the step and
    // later sets the state to 1. The following previews and the final change see the state at 1
    // and open nothing. A final change without previews opens its own step, and other kinds record
    // none.
    const bool recordsUndo = kind == kFoldPreview || kind == kFoldFinal;
    const bool dragging = v && v->foldDragState != 0;
    if (recordsUndo && !dragging && scene->undoRecordingMode == fold::kUndoNotRecording)
      (void)fold::beginUndoStep(scene, fold::kUndoRecording);
    // The step is ended in a destructor so that it happens on each way out of the lambda below
    // this point, a failed solve included. For kinds other than the final one it does nothing, and
    // the step stays open for the drag.
    struct FinalStep {
      EngineContext* workspace;
      bool ends;
      ~FinalStep() {
        if (ends) (void)fold::trimUndoSnapshots(workspace);
      }
    } finalStep{w, kind == kFoldFinal};
    CommandCrashRecord record;
    // Declared outside the guarded body so that it outlives a fault there. The fault handler
    // returns kSolveFailed instead of leaving the lambda, so control reaches freeFoldSolveWork on
    // both paths and the work is released once.
    fold::FoldSolveWork work;
    const int32_t result = runGuardedEntry(
        record, kSetFoldAngleEntry,
        [&] {
          // The closures of the selected designs take the angle first; when
          // one answered there is nothing left for the solver. The tools'
          // solve (mode 0): squaring tubes is the erect tools' mode.
          if (!fold::foldSelectionClosures(w, degrees)) {
            const int32_t solved = fold::calcFoldGroupAngles(w, 0, degrees, &work);
            // A failed solve leaves before applySelectionAngles, so its angles are not written
            // into the folds. Other answers of the solver, "nothing" among them, go on and end as
            // kSolveDone.
            if (solved == fold::kSolveFailed) return solved;
          }
          // The selection and the solver's answers go into the folds, and
          // the designs reached through mates follow; a drag keeps that
          // walk for its next step, the final step lets it go.
          const int32_t mode = kind == kFoldPreview || kind == kFoldFinal ? kind : fold::kAngleUnrecordedStep;
          fold::applySelectionAngles(w, v, &work, mode, degrees);
          fold::updateAfterFold(w, true, kind == kFoldPreview);
          if (kind != kFoldPreview) fold::releaseMatedGroupCache(scene);
          return fold::kSolveDone;
        },
        [] { return fold::kSolveFailed; });
    fold::freeFoldSolveWork(&work);
    // A preview marks the view's drag under way, also one the solver could
    // not follow (the step it opened stays the drag's one step); the final
    // change ends it with its undo step.
    if (v) {
      if (kind == kFoldPreview && result != fold::kSolveNothing) v->foldDragState = 1;
      if (kind == kFoldFinal) v->foldDragState = 0;
      v->foldDragFlag = 0;
    }
    return result;
  });
}
int32_t engineFoldSelectionInfo(EngineContext* w, float*, float*, float*) {
  return refused(kLocked, w, nullptr, 0);
}
int32_t engineChangeOneFold(EngineContext* w, EngineView* v, int32_t, int32_t, int32_t, int32_t) {
  return refused(kContext, w, v, 0);
}

int32_t engineUndoLastFold(EngineContext* workspace, EngineView* view, int32_t picks, int32_t mode) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D*) {
    // Too few picks are answered before the work itself is considered. Mode 2 needs four and other
    // modes three, so three picks give -4 in mode 2 but pass in mode 1.
    if (picks < (mode == 2 ? 4 : 3)) return -4;
    return refuseSceneWork(kContext, 0);
  });
}

void engineClearHighlightedFolds(EngineContext* workspace, EngineView* view) {
  callSceneEntry(kContext, workspace, view, 0, [](Scene3D* s) {
    // While the scene is busy the list is left alone, so the call may have to be repeated later.
    // The list and its flag change together; code that tests only the flag depends on that.
    if (s->busy || !s->hasHighlightedFoldList) return 0;
    s->highlightedFolds.clear();
    s->hasHighlightedFoldList = false;
    return 0;
  });
}

// Two selections exist side by side: the tools' own list in the scene and the linked fold
// selection that engineSetSelectedFoldAngle works from. Both are emptied here so that neither
// keeps folds the other has dropped.
void engineFreeFoldSelection(EngineContext* workspace) {
  query(kContext, workspace, 0, [&](Scene3D* s) {
    s->toolFoldSelection.clear();
    fold::clearFoldSelection(workspace);
    return 0;
  });
}

void engineClearBendSelection(EngineContext* workspace) {
  query(kContext, workspace, 0, [&](Scene3D*) {
    // As in engineSelectSceneDesign, the old marks must be taken before the selection is changed.
    // Passing a null design then empties the selection, and the refresh receives the marks that
    // were set until now.
    const std::vector<int16_t> before = fold::designSelectionMarks(workspace);
    fold::setDesignSelection(workspace, nullptr);
    fold::refreshSelectionDisplay(workspace, before);
    return 0;
  });
}

void engineClearHardwareSelection(EngineContext* workspace) {
  query(kContext, workspace, 0, [](Scene3D* s) {
    s->hardwareSelection.clear();
    return 0;
  });
}

namespace {
// A variable that cannot be read is treated as an ordinary absence: the status code is cleared so
// that later code does not take it for an error. The value may be used only when the answer is
// true.
bool readNumber(EngineContext* w, const std::string& name, float& value) {
  if (getNumberVariable(&w->variables.store, engine::engineStatus().statusCode, name, value) == 1)
    return true;
  engineStatus().statusCode.clear();
  return false;
}
// Clears the status code like readNumber and also empties the text, so callers may ignore the
// result and take an empty string for a missing variable.
bool readText(EngineContext* w, const std::string& name, std::string& text) {
  if (getStringVariableStd(&w->variables.store, engine::engineStatus().statusCode, name, text) == 1)
    return true;
  engineStatus().statusCode.clear();
  text.clear();
  return false;
}
}  // namespace

// Reads the fold variables that share a prefix of up to 40 characters; a longer prefix or a null
// record gives 0 and leaves the record alone. Each variable is optional, and a number that is
// missing keeps the default of FoldGroupRecord. The result is the fold count, so 0 can also mean
// that the count was not there.
int32_t engineReadFoldGroups(EngineContext* workspace, std::string_view prefix, FoldGroupRecord* groups) {
  if (!groups || prefix.size() > 40) return 0;
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D*) {
    const std::string p(prefix);
    // The values are gathered in a local record and moved over in one go, which replaces
    // everything the caller's record held before. Counts arrive as floats and are cut toward zero,
    // so 3.9 becomes 3.
    FoldGroupRecord r;
    float value = 0.0f;
    if (readNumber(workspace, p + "NFOLDS", value)) r.folds = static_cast<int32_t>(value);
    readText(workspace, p + "CLOS$", r.closures);
    if (readNumber(workspace, p + "INVIS", value)) r.invisible = static_cast<int32_t>(value);
    readText(workspace, p + "I1$", r.first);
    if (readNumber(workspace, p + "ECRUSH", value)) r.crush = value;
    readText(workspace, p + "BASEF$", r.baseFace);
    *groups = std::move(r);
    return groups->folds;
  });
}

// Answers -1 when the restore faults, and 0 without a scene. The face is reset in the fault
// handler because the restore may already have stored one before it failed, and the caller must
// not receive a face from a half-finished restore.
int32_t engineReadFoldGroups(EngineContext* workspace, fold::Face** baseFace) {
  if (baseFace) *baseFace = nullptr;
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D*) {
    CommandCrashRecord record;
    fold::Face* face = nullptr;
    const int32_t restored = runGuardedEntry(
        record, kReadFoldGroupsEntry,
        [&] { return fold::restoreDesignFoldState(workspace, kRestoreAfterLoad, &face); },
        [&] {
          face = nullptr;
          return int32_t{-1};
        });
    if (baseFace) *baseFace = face;
    return restored;
  });
}

int32_t engineBendPanelAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  return enginePickBendItem(workspace, view, x, y, kScreenPickPixels);
}
// Makes one final change with a fresh BendTool, so no earlier drag has an influence. The view is
// only required to exist and is not passed on; an infinite or NaN angle is turned away before it
// reaches the bend.
int32_t engineBendPanelToAngle(EngineContext* workspace, EngineView* view, float degrees) {
  if (!view || !std::isfinite(degrees)) return 0;
  render::BendTool drag;
  return engineSetBendAngle(workspace, &drag, kBendFinal, degrees);
}
int32_t engineBendHardwareToAngle(EngineContext* workspace, EngineView* view, float degrees) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* s) {
    if (!fold::hasHardwareModels(*s)) return 0;
    fold::setSelectedHardwareBend(workspace, degrees);
    // Raising the flag lets the next engineTakeSceneChange report the bend.
    s->changed = true;
    return 1;
  });
}
int32_t engineBendPanelAngle(EngineContext* workspace, float* degrees, float* limit) {
  if (degrees) *degrees = 0.0f;
  if (limit) *limit = 0.0f;
  float radius = 0.0f, arcLength = 0.0f;
  // The radius and arc length are not used: the call serves as the test for something to bend.
  // When it fails, both outputs keep the zeros set above.
  if (engineGetBendRadius(workspace, &radius, &arcLength) != 1) return 0;
  HardwareBendState hardware;
  // Selected hardware comes first and brings its own maximum. Otherwise the angle is that of the
  // selected panel, with the fixed limit of 180 degrees.
  if (engineGetHardwareBendState(workspace, &hardware)) {
    if (degrees) *degrees = hardware.angle;
    if (limit) *limit = hardware.maximum;
  } else {
    if (degrees) *degrees = engineGetSelectedBendAngle(workspace);
    if (limit) *limit = kBendPanelLimit;
  }
  return 1;
}

// Resets the two things engineSceneIsIdle tests, together with the tools' fold selection, and then
// raises the change flag. The linked fold selection is not cleared; engineFreeFoldSelection does
// that.
void engineEndBendPanel(EngineContext* workspace) {
  query(kLocked, workspace, 0, [](Scene3D* s) {
    s->selectedFoldGroup = 0;
    s->toolFoldSelection.clear();
    s->hasPanelBend = false;
    s->changed = true;
    return 0;
  });
}

// Works directly on the scene without callSceneEntry, so no form handling takes place. The caller
// provides for locking and may pass null.
void engineClearFaceMarks(Scene3D* scene) {
  if (scene) clearAllFaceMarks(scene);
}

void engineSetSceneFaceMark(EngineContext* workspace, int32_t value) {
  query(kLocked, workspace, 0, [&](Scene3D* s) {
    // The marks are cleared even when the value equals the old one, so a repeated call with the
    // same value still acts as a reset.
    s->faceMarkSwitch = value;
    clearAllFaceMarks(s);
    return 0;
  });
}

int32_t engineFoldedOutlineLength(EngineContext* w, float* length) {
  if (length) *length = 0.0f;
  return refused(kLocked, w, nullptr, 0);
}
int32_t engineFlapPriorityAt(EngineContext* w, EngineView* v, int32_t, int32_t) {
  return refused(kLocked, w, v, 0);
}
int32_t engineSideItemsOfFace(EngineContext* w, int32_t, int32_t) {
  return refused(kLocked, w, nullptr, 0);
}
// The face's own section is preferred and its outline section is the fallback. Null can therefore
// mean no scene, no face at the point, or a face with neither section.
ItemTreeNode* engineFaceUnderPoint(EngineContext* workspace, float x, float y) {
  return query(kLocked, workspace, static_cast<ItemTreeNode*>(nullptr), [&](Scene3D*) -> ItemTreeNode* {
    fold::SceneDesign* design = nullptr;
    fold::Face* face = nullptr;
    if (!fold::pickFaceAt(workspace, nullptr, {x, y}, &design, &face)) return nullptr;
    return face->faceSection ? face->faceSection : face->outlineSection;
  });
}

// ---- mates, glue, erection and hardware ----

void engineCancelPanelMate(EngineContext* workspace) {
  query(kLocked, workspace, 0, [&](Scene3D* s) {
    // Cancelling drops the picked panels as well as ending the mate. engineEndPanelMate performs
    // only the second half and leaves panelMateSelection as it is.
    s->panelMateSelection.clear();
    fold::endPanelMate(workspace);
    return 0;
  });
}

int32_t enginePanelMate(EngineContext* w, EngineView* v, int32_t x, int32_t y, float tolerance, int32_t mode,
                        int32_t doIt, uint8_t* redraw) {
  if (redraw) *redraw = 0;
  if (!v) return 0;
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D*) {
    return render::panelMatePick(w, v, x, y, tolerance, mode, doIt, redraw);
  });
}

bool engineEndPanelMate(EngineContext* w) {
  return query(kLocked, w, false, [&](Scene3D*) { return fold::endPanelMate(w); });
}

int32_t engineMateAutoBottom(EngineContext* w, EngineView* v) {
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D*) { return fold::mateAutoBottomUndoable(w); });
}
int32_t engineMateFourPanels(EngineContext* w, EngineView* v) {
  return refused(kLocked, w, v, 0);
}
// The answer is 1 whenever there is a scene, whatever the erection did, so it cannot be read as a
// sign that a design was erected.
int32_t engineErectAutoBottom(EngineContext* w, EngineView* v) {
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D*) {
    fold::erectDesignUndoable(w, fold::kErectAutoBottomKind);
    return 1;
  });
}
// The outputs are written after the call in each case, so without a scene they hold the initial
// values of ClosureSummary. Despite their names, firstCount and secondCount carry two flags and
// are only 0 or 1.
int32_t engineFoldSelectionKind(EngineContext* w, int32_t* kind, int32_t* firstCount, int32_t* secondCount,
                                int32_t* code, float* value) {
  fold::ClosureSummary summary;
  const int32_t answer = callSceneEntry(kLocked, w, nullptr, 0,
                                        [&](Scene3D*) { return fold::selectedClosureSummary(w, &summary); });
  if (kind) *kind = summary.kind;
  if (firstCount) *firstCount = summary.flagA ? 1 : 0;
  if (secondCount) *secondCount = summary.flagB ? 1 : 0;
  if (code) *code = summary.code;
  if (value) *value = summary.value;
  return answer;
}
int32_t engineSelectionClosureKind(EngineContext* w) {
  int32_t kind = 0;
  (void)engineFoldSelectionKind(w, &kind, nullptr, nullptr, nullptr, nullptr);
  return kind;
}
// Counts entries of the selectedDesigns list whose design has faces. Entries without a design, and
// designs the fold model has given no faces yet, are passed over.
int32_t engineCountFoldableDesigns(EngineContext* w) {
  return query(kLocked, w, 0, [](Scene3D* s) {
    int32_t n = 0;
    for (fold::FoldSelectionEntry* e = s->selectedDesigns; e; e = e->nextGroup)
      if (e->design && e->design->faces) ++n;
    return n;
  });
}
void engineErectClosure(EngineContext* w, EngineView* v, int32_t mode) {
  (void)callSceneEntry(kLocked, w, v, 0, [&](Scene3D*) {
    fold::erectDesignUndoable(w, mode);
    return 0;
  });
}
int32_t engineGlueFacesAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  // iGlueFaces is called directly and not through callSceneEntry, so the checks for the workspace
  // and its scene have to be made here.
  if (!workspace || !workspace->scene3d || !view) return 0;
  return iGlueFaces(workspace, view, nullptr, nullptr, x, y, kScreenPickPixels);
}

// The selection stores face indices without a design, so each index is looked up in each design:
// index 3 clears the mark on the fourth face of every design that has one. Shorter face lists give
// null and are skipped. The list has to be emptied last, since it tells which marks to clear.
void engineFreeSceneGlueSelection(EngineContext* workspace) {
  query(kLocked, workspace, 0, [](Scene3D* s) {
    for (SceneDesign* design = s->designs; design; design = design->nextDesign)
      for (int32_t index : s->glueSelection)
        if (fold::Face* face = faceAtIndex(design, index)) face->faceMark = 0;
    s->glueSelection.clear();
    return 0;
  });
}

int32_t engineAnalyseClosures(EngineContext* w) {
  return refused(kLocked, w, nullptr, 0);
}
int32_t engineClosureInfo(EngineContext* w, int32_t, int32_t* kind, float* angle1, float* angle2) {
  if (kind) *kind = 0;
  if (angle1) *angle1 = 0.0f;
  if (angle2) *angle2 = 0.0f;
  return refused(kLocked, w, nullptr, 0);
}
int32_t engineSnapPointIn3D(EngineContext* w, EngineView* v, int32_t, int32_t) {
  return refused(kLocked, w, v, 0);
}
int32_t engineRefreshHardwareModels(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* s) {
    fold::rebendSceneHardware(workspace);
    s->changed = true;
    return 1;
  });
}

// Appends to the caller's list without emptying it, so calls with kind 0 (solid models) and then
// kind 1 (override models) gather both. A model already in the list is skipped, which keeps one
// shared by several designs from appearing twice. Other kinds add nothing.
void engineCollectSceneModels(EngineContext* workspace, int32_t kind,
                              std::vector<const fold::SolidModel*>* models) {
  if (!models || (kind != 0 && kind != 1)) return;
  query(kLocked, workspace, 0, [&](Scene3D* s) {
    for (const SceneDesign* d = s->designs; d; d = d->nextDesign) {
      const fold::SolidModel* model = kind == 0 ? d->solidModel : d->overrideModel;
      if (model && std::find(models->begin(), models->end(), model) == models->end())
        models->push_back(model);
    }
    return 0;
  });
}

int32_t engineSelect3DHole(EngineContext* w, EngineView* v, float x, float y) {
  return callSceneEntry(kLocked, w, v, 0, [&](Scene3D*) {
    const int32_t result = select3DHole(w, v, x, y, kEntryHolePickRadius, 1, nullptr, true, nullptr);
    // The pick reports trouble through the status code as well as its result. A code left behind
    // turns the answer into a refusal, which still carries the result of the pick.
    if (!engineStatus().statusCode.isBlank()) return refuseSceneWork(kLocked, result);
    return result;
  });
}
int32_t engineRecalculateNormals(EngineContext* w) {
  return query(kContext, w, 0, [&](Scene3D*) { return render::recalculateNormals(w, false); });
}

// ---- undo steps and animations ----

int32_t engineBeginSceneUndoStep(EngineContext* workspace) {
  return query(kContext, workspace, 0,
               [](Scene3D* s) { return truthValue(fold::beginUndoStep(s, fold::kUndoRecording) != nullptr); });
}

void engineTrimSceneUndo(EngineContext* workspace) {
  query(kContext, workspace, 0, [&](Scene3D* s) {
    // Trimming only while a step is being recorded makes an extra call harmless to the steps
    // already stored. engineBeginSceneUndoStep is the call that opens such a step.
    if (s->undoRecordingMode != fold::kUndoNotRecording) (void)fold::trimUndoSnapshots(workspace);
    return 0;
  });
}

int32_t engineUndoSceneStep(EngineContext* workspace) {
  return query(kContext, workspace, 0, [&](Scene3D* s) {
    // The test matches engineSceneCanUndo, so a caller that saw 0 there gets 0 here without
    // applySnapshot being asked.
    if (s->undoSteps == nullptr) return 0;
    return applySceneStep(workspace, s, fold::kApplyUndo);
  });
}

int32_t engineRedoSceneStep(EngineContext* workspace) {
  return query(kContext, workspace, 0, [&](Scene3D* s) {
    if (s->redoSteps == nullptr) return 0;
    return applySceneStep(workspace, s, fold::kApplyRedo);
  });
}

int32_t engineMergeSceneSnapshot(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, 0,
                        [&](Scene3D*) { return fold::updateCurrentAnimationFrame(workspace); });
}

int32_t engineApplyAnimationStep(EngineContext* w, int32_t) {
  return refused(kLocked, w, nullptr, 0);
}

int32_t engineSceneCanReplay(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, 0, [](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    return truthValue(a && a->frameCount > 0);
  });
}

int32_t engineAnimationFrameCount(EngineContext* workspace, int32_t* frame) {
  // The frame object covers the rest of the function and is used in place of callSceneEntry. There
  // is no fallback value for a missing scene here, so that case is left to getAnimationFrameCount.
  EntryFrame entry(kLocked, workspace, nullptr);
  return getAnimationFrameCount(workspace, frame);
}

int32_t engineGetAnimationFrameCount(EngineContext* workspace) {
  return query(kContext, workspace, 0, [](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    return a ? a->frameCount : 0;
  });
}

float engineAnimationLength(EngineContext* workspace) {
  return query(kLocked, workspace, 0.0f, [](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    return a ? a->length : 0.0f;
  });
}

namespace {

// Either list is enough: frames that have all been played can still be stepped back to, although
// none remain to play.
bool hasRecordedFrames(SceneAnimation* a) {
  const fold::Animation* frames = a->frames.get();
  return frames && (frames->played || frames->toPlay);
}

// The animation stepped to the frame (the engine lock is recursive, so the
// playback entry runs inside this one); without recorded frames only the
// number is taken.
bool stepToFrame(EngineContext* workspace, EngineView* view, SceneAnimation* a, int32_t frame) {
  // The number is stored without a range check, so callers have to limit it first.
  // engineShowAnimationFrame clamps it to the frame count and engineSetAnimationFrame rejects
  // numbers outside it.
  if (!hasRecordedFrames(a)) {
    a->currentFrame = frame;
    return true;
  }
  return engineApplyAnimationFrame(workspace, view, frame) != 0;
}

}  // namespace

int32_t engineShowAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame,
                                 int32_t lastFrame) {
  return callSceneEntry(kLocked, workspace, view, 0, [&](Scene3D* s) {
    int32_t current = 0;
    const int32_t count = getAnimationFrameCount(workspace, &current);
    // Leaving here also protects the clamp below, whose upper bound must not be less than 1.
    if (count <= 0) return count;
    // Reaching lastFrame shows frame 1 in its place. With 10 frames and a lastFrame of 11, frames
    // 1 to 10 are shown and 11 starts over; with a lastFrame of 10, frame 10 itself becomes frame
    // 1. Numbers outside the range are clamped afterwards, so 0 gives 1 and 25 gives 10.
    if (frame == lastFrame) frame = 1;  // the animation wraps
    SceneAnimation* a = findAnimation(s, false);
    if (!a) return count;
    frame = std::clamp(frame, 1, count);
    // The camera is set before the step and only when the frame differs from the current one, so
    // showing the same frame again does not move it. The frame count is returned even if the step
    // fails.
    if (frame != current) (void)engineSetCameraForFrame(workspace, view, frame);
    (void)stepToFrame(workspace, view, a, frame);
    return count;
  });
}

// Unlike engineShowAnimationFrame, a number outside 1 to the frame count is rejected with 0 and
// neither wrapped nor clamped. Without a view the animation is still stepped, but no camera is
// fitted.
int32_t engineSetAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame) {
  return callSceneEntry(kLocked, workspace, view, 0, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    if (!a || frame < 1 || frame > a->frameCount) return 0;
    if (!stepToFrame(workspace, view, a, frame)) return 0;
    // A fitted frame took its own camera as it was shown.
    if (view && s->designs && !engineGetFrameFitFlag(workspace, frame))
      (void)engineFitSceneCamera(workspace, view);
    return 1;
  });
}

std::string engineSceneFrameName(EngineContext* workspace, int32_t frame) {
  return query(kLocked, workspace, std::string(), [&](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    // The bound is the number of stored names and not the frame count, because the list can be
    // shorter until engineSetSceneFrameName grows it. Testing the frame count would read past the
    // end for frames that were never named.
    if (!a || frame < 1 || static_cast<size_t>(frame) > a->frameNames.size()) return std::string();
    return a->frameNames[static_cast<size_t>(frame - 1)];
  });
}

bool engineSetSceneFrameName(EngineContext* workspace, int32_t frame, std::string_view name) {
  return query(kLocked, workspace, false, [&](Scene3D* s) {
    SceneAnimation* a = currentSceneAnimation(s);
    if (!a || frame < 1 || frame > a->frameCount) return false;
    // The list grows to the full frame count on the first name, leaving the other names empty.
    // With 5 frames and no names yet, naming frame 3 makes 5 entries and writes the one at index
    // 2.
    if (a->frameNames.size() < static_cast<size_t>(a->frameCount))
      a->frameNames.resize(static_cast<size_t>(a->frameCount));
    a->frameNames[static_cast<size_t>(frame - 1)] = std::string(name);
    return true;
  });
}

float engineGetAnimationSpeed(EngineContext* workspace) {
  return query(kContext, workspace, 0.0f, [](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    if (!a) return 0.0f;
    // While the animation runs its own running speed applies; this is the same choice
    // engineSetAnimationSpeed makes when it stores a value.
    return a->running ? a->runningSpeed : a->speed;
  });
}

void engineSetAnimationSpeed(EngineContext* workspace, float speed) {
  query(kContext, workspace, 0, [&](Scene3D* s) {
    SceneAnimation* a = currentSceneAnimation(s);
    if (!a) return 0;
    // Speeds below 0.02 are raised to it, so 0 or a negative value cannot stop or reverse the
    // animation.
    const float wanted = std::max(speed, 0.02f);
    float& stored = a->running ? a->runningSpeed : a->speed;
    // Small differences are ignored: from 0.50, a request for 0.505 changes nothing while 0.51 is
    // stored. A NaN passes through the maximum above but fails this comparison, so it is not
    // stored either.
    if (std::fabs(wanted - stored) > 0.0051f) {
      stored = wanted;
      // The base speed is written even while the animation runs, so the chosen speed still applies
      // once it has stopped.
      a->speed = wanted;
    }
    return 0;
  });
}

// Steps count from 0, where frames and their names count from 1. An index outside the list gives
// 0.
float engineGetAnimationStep(EngineContext* workspace, int32_t step) {
  return query(kLocked, workspace, 0.0f, [&](Scene3D* s) {
    const SceneAnimation* a = currentSceneAnimation(s);
    if (!a || step < 0 || static_cast<size_t>(step) >= a->steps.size()) return 0.0f;
    return a->steps[static_cast<size_t>(step)];
  });
}

void engineSetPlaybackMode(EngineContext* workspace, int16_t argument) {
  query(kLocked, workspace, 0, [&](Scene3D* s) {
    // The switch is the inverse of the argument: 0 stores 1 and 1 stores 0. Only an argument of 1
    // also resets the playback counters, so other values keep the counts reached so far.
    s->playbackSwitch = static_cast<int16_t>(1 - argument);
    if (argument == 1) s->playbackCounters = {0, 0};
    return 0;
  });
}

// ---- folded sections and documents ----

int32_t engineEnterFoldedSection(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view) return 0;
  return callEntry(kContext, workspace, view, [&] {
    resetViewPlotState(false);
    SectionCursor folded;
    // The 7 is the length of ":FOLDED" and must change with the text. The path is resolved into a
    // separate cursor, so a failure leaves the view's own cursor intact up to the decision below.
    resolveSectionPath(":FOLDED", 7, view->sectionCursor, &folded);
    if (engineStatus().statusCode.isBlank()) {
      view->sectionCursor = folded;
    } else {
      // When the section cannot be resolved, the view goes to the root of the workspace and does
      // not stay where it was. The status code is still set at that point, and
      // takeStatusAsTruthValue turns it into the answer.
      SectionCursor root;
      root.workspace = workspace;
      root.section = workspace->root;
      view->sectionCursor = root;
    }
    return takeStatusAsTruthValue();
  });
}

// Empties the FOLDED section but keeps the section itself. Nothing is done unless the workspace is
// in mode 2 and has a root.
void engineClearFoldedSection(EngineContext* workspace, EngineView* view) {
  if (!workspace || workspace->mode != 2 || !workspace->root) return;
  EntryFrame frame(kContextStack, workspace, view);
  ItemTreeNode* folded = lookupSection(workspace, workspace->root, "FOLDED");
  if (!folded) {
    // A missing section is no error for this call, so the code the lookup left is cleared before
    // returning.
    engineStatus().statusCode.clear();
    return;
  }
  for (;;) {
    // Each round takes the higher last number of the section's two children and deletes that item,
    // working from the top down. If the children end at 4 and 7, item 7 goes first and the numbers
    // are read again.
    int16_t top = 0;
    for (const ItemTreeNode* child : {folded->first, folded->second})
      if (child && child->lastNumber > top) top = child->lastNumber;
    // The entry test ends the loop when the last number no longer names an existing item; without
    // it, a number that does not fall after a deletion would repeat the round endlessly.
    if (top <= 0 || !hasEntry(folded, top)) break;
    deleteItemByNumber(folded, top);
  }
}

int32_t enginePrepareFoldedPlot(EngineContext* workspace, EngineView* view, int32_t kind, float width,
                                float height, std::string_view caption, int32_t* widthOut, int32_t* heightOut) {
  if (!workspace || workspace->mode != 2 || !workspace->root || !view) return 0;
  {
    // The inner block closes this frame before callSceneEntry sets up its own. A missing FOLDED
    // section is answered with a plain 0 and a cleared status code, without going through refused.
    EntryFrame frame(kContextStack, workspace, view);
    if (!lookupSection(workspace, workspace->root, "FOLDED")) {
      engineStatus().statusCode.clear();
      return 0;
    }
  }
  int32_t status = render::kRenderInvalidInput;
  const int32_t made = callSceneEntry(kContext, workspace, view, 0, [&](Scene3D*) -> int32_t {
    status = render::makeFoldedSection(workspace, view, kind, width, height, std::string(caption), widthOut,
                                       heightOut, render::defaultFoldedViewPicture());
    return status == render::kRenderSuccess ? 1 : 0;
  });
  // An absent scene and a failed rendering both arrive here as 0 and are reported through refused.
  // Only a successful rendering answers 1.
  if (made != 1) return refused(kContext, workspace, view, 0);
  return 1;
}

void engineClearFoldedPlot(EngineContext* workspace, EngineView* view) {
  engineClearFoldedSection(workspace, view);
}

int32_t engineInsertFoldedItems(EngineContext* w, SceneDesign*) {
  return refused(kLocked, w, nullptr, 0);
}
int32_t enginePlaceFoldedDesign(EngineContext* w, EngineView* v, std::string_view) {
  return refused(kContext, w, v, 0);
}
int32_t engineUnfoldSceneDesign(EngineContext* w, SceneDesign* design) {
  return callSceneEntry(kLocked, w, nullptr, 0, [&](Scene3D* s) -> int32_t {
    // The design must belong to this scene; sceneDesignNumber gives no positive number otherwise,
    // and a stale pointer is not followed further.
    if (!design || fold::sceneDesignNumber(s, design) <= 0) return 0;
    SceneDesign* owner = fold::getMasterDesign(w, design);
    // The fold values are written to the workspace the master design came from. It has to be a
    // different one from the workspace of the scene, otherwise nothing is saved.
    if (!owner || !owner->sourceWorkspace || owner->sourceWorkspace == w) return 0;
    // The pair list limits saving to this one design and its master, leaving the scene's other
    // designs out.
    const fold::DesignPairs only{{design, owner}};
    return fold::saveFoldVariables(w, nullptr, &only, false, nullptr, false, owner->sourceWorkspace);
  });
}

void engineCloseSceneDocument(EngineContext* workspace) {
  if (!workspace) return;
  callLockedEntry(workspace, [workspace] {
    // The current fold state must be dropped before the scene is freed, or it would go on pointing
    // at released memory. A state that belongs to another workspace is left in place.
    if (currentFoldState() == workspace->scene3d) setCurrentFoldState(nullptr);
    freeScene3D(&workspace->scene3d);
  });
}

void engineFreeSceneOverlay(EngineContext* workspace) {
  query(kLocked, workspace, 0, [](Scene3D* s) {
    s->hasOverlay = false;
    return 0;
  });
}

void engineFreeBaseFaceList(EngineContext* workspace) {
  query(kLocked, workspace, 0, [](Scene3D* s) {
    s->baseFaceList.clear();
    return 0;
  });
}

int32_t engineBuildBaseFaceChoices(EngineContext* workspace, EngineView* view, SceneDesign* design) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* s) -> int32_t {
    // Cleared before the design is checked, so an unknown or null design leaves an empty list and
    // not the choices of the previous one.
    s->baseFaceList.clear();
    if (!design || fold::sceneDesignNumber(s, design) <= 0) return 0;
    int32_t index = 0;
    // Stores positions in the face list and no pointers, counted from 0 as faceAtIndex does. A
    // design with three faces gives 0, 1 and 2 and an answer of 3; the numbers hold only while the
    // order of the faces stays the same.
    for (const fold::Face* face = design->faces; face; face = face->nextFace) s->baseFaceList.push_back(index++);
    return static_cast<int32_t>(s->baseFaceList.size());
  });
}

int32_t engineSelectSceneDesignByName(EngineContext* workspace, EngineView* view, std::string_view name) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* s) {
    int number = 0;
    char close = 0;
    // sscanf needs a terminated text, which a string_view does not promise, hence the copy.
    const std::string text(name);
    // Both the number and the closing bracket must be read. "(D12)" selects design 12, while
    // "(D12" converts only the number and is rejected; text after the bracket is not looked at.
    if (std::sscanf(text.c_str(), "(D%d%c", &number, &close) != 2 || close != ')') return 0;
    SceneDesign* design = fold::sceneDesignAt(s, number);
    if (!design) return 0;
    s->currentDesign = design;
    return 1;
  });
}

EngineContext* engineOpenWorkspaceFile(EngineView* view, const char* path) {
  CommandCrashRecord record;
  // The workspace does not exist before this call, so the entry is guarded without a scene form. A
  // fault while opening gives the caller null.
  return runGuardedEntry(
      record, kOpenWorkspaceFileEntry, [&] { return fold::openWorkspaceFile(engineServices(), view, path); },
      []() -> EngineContext* { return nullptr; });
}

}  // namespace engine
