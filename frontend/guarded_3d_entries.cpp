/*
 * Carries the 3D user interface's calls into the folding engine and turns engine failures into
 * plain return values. Most entries make the workspace and view current, then pass two functions
 * to runGuardedEntry: the work itself, and the answer given when the guard fires. The scene-save
 * pair and the placing of added designs go through other guards of the same kind. A call that
 * leaves a status usually ends with takeEngineErrorCode, which has to come after the engine work
 * whose status it moves. Adding a design is the one operation that also rolls the scene's design
 * list back.
 */
#include "frontend/guarded_3d_entries.h"

#include <memory>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/device_area.h"
#include "engine/context/scene_operations.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "fold/faces/design_base_face.h"
#include "fold/hardware/hardware_save.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/design_loading.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "frontend/exception_log.h"
#include "frontend/scene_entries.h"
#include "frontend/view_entries.h"
#include "platform/status_codes.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/picking/scene_pick.h"
#include "view3d/tools/mate_area_tools.h"

namespace engine {

using fold::Scene3D;

namespace {

constexpr int16_t kFlatDisplayMode = 2;

// A mate operation with workspace and view current.
template <class Operation>
int32_t guardedMate(const GuardedEntry& entry, EngineContext* workspace, EngineView* view,
                    Operation&& operation) {
  // The context is set up outside the guard, so it is still in place while a failure is being
  // answered and ends only when this function returns.
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  return runGuardedEntry(record, entry, operation, [] { return kMateFailed; });
}

// The designs after the first `kept` go, with everything they hold.
void releaseAddedDesigns(Scene3D* scene, int32_t kept) {
  // With nothing to keep, the list is released from its head. Otherwise it is cut behind the last
  // kept design: with kept 2, the designs linked after the one found for 2 go. When that design
  // isn't found nothing is released, and the count is taken afresh in either case.
  if (kept <= 0) {
    releaseDesignList(scene, &scene->designs);
  } else if (fold::SceneDesign* last = fold::sceneDesignAt(scene, kept)) {
    releaseDesignList(scene, &last->nextDesign);
  }
  scene->designCount = fold::countSceneDesigns(scene);
}

}  // namespace

int32_t iDeleteMate(EngineContext* workspace, EngineView* view, void*, LinkedDesignList* list, int32_t x,
                    int32_t y, float tolerance, int32_t doIt, uint8_t* redraw) {
  // Cleared ahead of the guarded call, so the caller reads a defined value even when the operation
  // stops before it decides about a redraw.
  if (redraw) *redraw = 0;
  return guardedMate(kDeleteMateEntry, workspace, view, [&] {
    return render::deleteMateAt(workspace, view, list, x, y, tolerance, doIt != 0, redraw);
  });
}

int32_t iGlueFaces(EngineContext* workspace, EngineView* view, void*, LinkedDesignList* list, int32_t x,
                   int32_t y, float tolerance) {
  return guardedMate(kGlueFacesEntry, workspace, view,
                     [&] { return render::glueFacesApply(workspace, view, list, x, y, tolerance); });
}

int32_t iUnGlueFaces(EngineContext* workspace, EngineView* view, void*, int32_t x, int32_t y,
                     float tolerance) {
  return guardedMate(kUnGlueFacesEntry, workspace, view, [&] {
    // The tool's own result names are turned into the numbers the user interface expects; a fired
    // guard adds 99 to them through guardedMate.
    switch (render::unglueMateAt(workspace, view, x, y, tolerance)) {
      case render::kUnglueMateOpened:
        return 1;
      case render::kUnglueNoMate:
        return 0;
      default:
        return 2;  // open already, or kept by its closure
    }
  });
}

int32_t imateall(EngineContext* workspace, EngineView* view) {
  return guardedMate(kMateAllEntry, workspace, view, [&] { return mateAllDesigns(workspace, view); });
}

fold::SceneDesign* iaddunfolded(EngineContext* workspace, EngineContext* design, EngineView* view,
                                int32_t* resultCode) {
  // Preset to 0 so that a call without a scene, which returns null just below, can be told from a
  // failed load.
  if (resultCode) *resultCode = 0;
  if (!workspace || !workspace->scene3d) return nullptr;
  Scene3D* scene = fold::sceneOf(workspace);
  // What the scene held before the call, so that a failed call can put its
  // design list back.
  const int32_t designsBefore = fold::countSceneDesigns(scene);
  // Kept because a load that stops halfway may already have changed the scene's current design.
  fold::SceneDesign* currentBefore = scene->currentDesign;
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kAddUnfoldedEntry,
      [&]() -> fold::SceneDesign* {
        fold::DesignLoadResult loaded;
        fold::SceneDesign* added = fold::loadDesignInto3D(workspace, design, view, &loaded);
        // The caller gets only the status, so the list of problem items the load may have filled
        // has no further owner and is freed here, on success as well as on failure.
        engine::freeItemList(&loaded.problemItems);
        if (!added && resultCode) *resultCode = loaded.status;
        // Moves the status into the last-error buffer; the failure function does the same, so the
        // caller finds it there whichever way the call ends.
        takeEngineErrorCode();
        return added;
      },
      [&]() -> fold::SceneDesign* {
        // The rollback relies on new designs being linked in after the existing ones: the first
        // designsBefore entries stay, and with them the design currentBefore points to.
        releaseAddedDesigns(scene, designsBefore);
        // A scene that was empty before the call gets null here, since no design is left that
        // could be current.
        scene->currentDesign = designsBefore > 0 ? currentBefore : nullptr;
        if (resultCode) *resultCode = kMateFailed;
        takeEngineErrorCode();
        return nullptr;
      });
}

int32_t enginePlaceAddedDesigns(EngineContext* workspace, fold::SceneDesign* added, bool allowDefaultBase) {
  if (!workspace || !added) return 0;
  fold::Face* restored = nullptr;
  // Runs before the guarded part below. A count above 0 means saved groups were found, 0 means
  // none, and a negative count skips the choice of a base face even when allowDefaultBase is set.
  const int32_t groups = engineReadFoldGroups(workspace, &restored);
  return callEntry(kContext, workspace, nullptr, [&] {
    if (groups > 0 || (groups == 0 && allowDefaultBase)) {
      // Order of choice: the face restored from the saved state, then the design's own base face,
      // then the first face of its list. A design without faces leaves base null and is not
      // rerooted.
      fold::Face* base = restored ? restored : added->baseFace ? added->baseFace : added->faces;
      if (base) fold::setBaseFace(workspace, added, base, fold::kRerootAfterLoad);
    }
    // The base face has to be set before this loop, because designs without one are passed over.
    // It runs to the end of the scene's list, so it covers the designs linked after the added one
    // too.
    for (fold::SceneDesign* design = added; design; design = design->nextDesign)
      if (design->baseFace) fold::refreshDesignPlacement(workspace, design);
    return int32_t{added->baseFace ? 1 : 2};
  });
}

void idestroydoc(EngineContext* workspace) {
  if (!workspace) return;
  EngineLockGuard lock(engineLock());
  // Declared after the lock and so destroyed before it: the previous context is back in place
  // while the lock is still held.
  CurrentContextScope scope(workspace, nullptr);
  CommandCrashRecord record;
  runGuardedEntry(
      record, kDestroyDocEntry,
      [&] {
        // Stops at 0, so destroying a workspace whose count is already 0 doesn't make it negative.
        if (workspace->load.loadCount > 0) --workspace->load.loadCount;
        releaseWorkspaceData(workspace);
      },
      [] {});
}

void idestroyview(EngineView* view) {
  if (!view) return;
  // Only the view is exchanged; the workspace that is current at the time of the call stays
  // current.
  CurrentContextScope scope(currentWorkspace(), view);
  CommandCrashRecord record;
  runGuardedEntry(
      record, kDestroyViewEntry,
      [&] {
        clearViewOutput(view);
        freeItemList(&view->markerItems);
        // Both cursors go back to their default values, so neither keeps a position in a section
        // after the view has been emptied.
        view->sectionCursor = SectionCursor{};
        view->targetCursor = SectionCursor{};
      },
      [] {});
}

void iget3dplottrans(EngineContext* workspace, EngineView* view, DeviceArea* area, Transform2D* transform,
                     int32_t box[4]) {
  if (!workspace || !workspace->scene3d || !transform) return;
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  runGuardedEntry(
      record, kGet3DPlotTransEntry,
      [&] {
        // Without a transform the function leaves here and the caller's box keeps its old
        // contents.
        if (!get3DPlotTransform(workspace, view, transform)) return;
        if (box && area) {
          // The order is x from, x to, y from, y to: an area of 640 by 480 gives 0, 640, 0, 480.
          box[0] = 0;
          box[1] = area->width;
          box[2] = 0;
          box[3] = area->height;
        }
      },
      [] {});
}

int32_t irestorefolded(EngineContext* workspace) {
  if (!workspace) return 0;
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kRestoreFoldedEntry,
      [&]() -> int32_t {
        fold::newScene3D(workspace);
        CurrentContextScope scope(workspace, nullptr);
        (void)restoreFoldedDesigns(workspace, workspace, false);
        // Has to come before the test below, which reads the last-error buffer and not the
        // engine's status.
        takeEngineErrorCode();
        // The first character is copied before the buffer may be cleared, so the return line can
        // still see the 'W'. A blank or a warning answers 1; any other code answers 0 and stays in
        // the buffer for the caller.
        const char first = engineLastErrorCode()[0];
        if (first == 'W') clearEngineLastError();
        return first == ' ' || first == 'W' ? 1 : 0;
      },
      [&]() -> int32_t {
        // Set first and moved afterwards, so that the last-error buffer receives this code.
        engineStatus().statusCode.set(status::NICODW);
        takeEngineErrorCode();
        return 0;
      });
}

void isavefoldvars(EngineContext* workspace, EngineView* view, bool picture) {
  if (!workspace) return;
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  // The failure function is empty: when the guard fires the caller gets no sign of it from this
  // entry.
  runGuardedEntry(
      record, kSaveFoldVarsEntry, [&] { saveFoldedState(workspace, view, picture); }, [] {});
}

fold::SceneSaveRecord* engineBeginSceneSave(EngineContext* workspace) {
  EngineLockGuard lock(engineLock());
  // The typed null is the answer when the fold engine fails; engineEndSceneSave accepts it, so the
  // caller can close the bracket without testing the record.
  return runFoldGuarded(static_cast<fold::SceneSaveRecord*>(nullptr),
                        [&] { return fold::beginSceneSave(workspace); });
}

void engineEndSceneSave(EngineContext* workspace, fold::SceneSaveRecord* record) {
  EngineLockGuard lock(engineLock());
  runFoldGuardedVoid([&] { fold::endSceneSave(workspace, record); });
}

void iscaleToFit3D2(EngineContext* workspace, EngineView* view, DeviceArea* area, float zoom) {
  if (!workspace || !workspace->scene3d || !area) return;
  Scene3D* scene = fold::sceneOf(workspace);
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  runGuardedEntry(
      record, kScaleToFit3DEntry,
      [&] {
        if (scene->mode == kFlatDisplayMode) {
          // The flat display fits its background picture into the area.
          ItemTreeNode* background =
              workspace->root ? lookupSection(workspace, workspace->root, "BACKGRD") : nullptr;
          // Drops whatever status the section lookup left, so a drawing without a background
          // picture isn't reported as an error.
          engineStatus().statusCode.clear();
          // A missing section or a void box gives nothing to fit to, and the view stays as it is.
          if (background && !boxIsVoid(background->box))
            fitViewToBox(workspace, area, background->box.xmin, background->box.xmax, background->box.ymin,
                         background->box.ymax);
          return;
        }
        render::zoomViewToFit(workspace, view, area->width, area->height, render::kFitDesigns, zoom);
      },
      [] {});
}

int32_t isetbaseface(EngineContext* workspace, EngineView* view, int32_t design, int32_t face) {
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kSetBaseFaceEntry,
      [&]() -> int32_t {
        const int32_t result = setBaseFace(workspace, view, design, face);
        takeEngineErrorCode();
        // The inner call answers 0 for success, which is turned round here: 0 becomes 1 and every
        // other result becomes 0.
        return result == 0 ? 1 : 0;
      },
      [] { return 2; });
}

}  // namespace engine
