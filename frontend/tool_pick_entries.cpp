/*
 * Carries the clicks of the fold, dimension and manipulator tools into the render functions, each
 * time inside callSceneEntry, which hands the scene to a lambda. What a tool has gathered lives
 * between calls in the scene's pick record: fold points, dimension points and the manipulator's
 * move state. A fold is therefore built up by several calls of engineFoldToMeetPick and then
 * carried out by engineFoldToMeetApply. Dimensions follow the same pattern with engineDimPick and
 * engineDimPlace.
 */
#include "frontend/tool_pick_entries.h"

#include <algorithm>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/display_release.h"
#include "fold/model/scene3d.h"
#include "fold/undo/undo_steps.h"
#include "frontend/entry_forms.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "view3d/tools/change_fold.h"
#include "view3d/tools/tool_picks.h"

namespace engine {
namespace {

constexpr int16_t kMostMeetPicks = 4;

// Drops the undo step a solve opened when a fold fault unwinds through it
// (a normal return has settled the step already).
class OpenStepGuard {
 public:
  // Remembers the scene's undo step at entry, so the destructor can tell a step opened later from
  // one that was already there.
  OpenStepGuard(EngineContext* workspace, fold::Scene3D* scene)
      : workspace_(workspace), before_(scene->undoSteps), scene_(scene) {}
  ~OpenStepGuard() {
    if (settled_) return;
    fold::StateSnapshot* open = fold::currentUndoStep(workspace_);
    // Cancels only a step that is still open, was not there at the start and is the scene's own
    // current one; an older step belongs to someone else and must survive.
    if (open && open != before_ && open == scene_->undoSteps) fold::cancelUndoStep(workspace_, open);
  }
  // A copy would run the destructor's cancel a second time for the same step.
  OpenStepGuard(const OpenStepGuard&) = delete;
  OpenStepGuard& operator=(const OpenStepGuard&) = delete;
  void settle() { settled_ = true; }

 private:
  EngineContext* workspace_;
  fold::StateSnapshot* before_;
  fold::Scene3D* scene_;
  bool settled_ = false;
};

// Any result without a case of its own is reported as no line found.
int32_t meetAnswer(int32_t stored) {
  switch (stored) {
    case render::kToolPickStored:
      return kMeetPicked;
    case render::kToolNoFold:
      return kMeetNoCrease;
    case render::kToolFoldLocked:
      return kMeetCreaseMated;
    default:
      return kMeetNoLine;
  }
}

}  // namespace

// Ends a running bitmap drag along with the picks, so that no drag goes on for a tool whose picks
// are gone.
void engineClearScenePick(EngineContext* workspace) {
  (void)callSceneEntry(kLocked, workspace, nullptr, 0, [](fold::Scene3D* scene) {
    render::clearScenePicks(scene);
    render::endToolBitmapDrag(scene);
    scene->redrawRequested = 1;
    return 0;
  });
}

// Serves two purposes: with kMeetCountOnly it cuts the stored picks back to a number and ignores
// the position, otherwise it stores pick number 1 to 3 (one crease) or 1 to 4 (two creases).
int32_t engineFoldToMeetPick(EngineContext* workspace, EngineView* view, int32_t mode, int32_t pick,
                             int32_t x, int32_t y, float tolerance) {
  return callSceneEntry(kContext, workspace, view, 0, [&](fold::Scene3D* scene) -> int32_t {
    render::ScenePickRecord* record = render::scenePickRecord(scene);
    if (mode == kMeetCountOnly) {
      // Only the picks up to the number count; the kind stays for the next pick.
      const int16_t count = static_cast<int16_t>(std::clamp<int32_t>(pick, 0, kMostMeetPicks));
      // The fold count is set outright, the dimension count only lowered: for 2, a dimension count
      // of 3 becomes 2 and a count of 1 stays.
      record->fold.currentPoint = count;
      record->dimension.currentPoint = std::min<int16_t>(record->dimension.currentPoint, count);
      scene->redrawRequested = 1;
      return 0;
    }
    // Checked only now because counting works without a view.
    if (!view || (mode != kMeetOneCrease && mode != kMeetTwoCreases)) return kMeetNoLine;
    const int16_t last = mode == kMeetTwoCreases ? 4 : 3;
    if (pick < 1 || pick > last) return kMeetNoLine;
    // A failed pick leaves the picks as they were.
    render::FoldToolPicks picks = record->fold;
    // The mode goes on as the bare number, with no mapping, so the kMeet mode values must be ones
    // that setFoldToolPoint understands.
    const int32_t stored = render::setFoldToolPoint(workspace, view, &picks, static_cast<int16_t>(mode),
                                                    static_cast<int16_t>(pick), static_cast<float>(x),
                                                    static_cast<float>(y), tolerance);
    if (stored != render::kToolPickStored) return meetAnswer(stored);
    record->fold = picks;
    scene->redrawRequested = 1;
    return kMeetPicked;
  });
}

// All checks come before the guard and the solve, so a refusal changes nothing in the scene. The
// picks stay in the record afterwards as far as this function is concerned.
int32_t engineFoldToMeetApply(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, kMeetTooFewPicks, [&](fold::Scene3D* scene) -> int32_t {
    const render::ScenePickRecord* record = scene->pickRecord;
    if (!record) return kMeetTooFewPicks;
    const render::FoldToolPicks& picks = record->fold;
    const int16_t needed = picks.toolKind == render::kTwoFoldTool ? 4 : 3;
    if (picks.currentPoint < needed) return kMeetTooFewPicks;
    // The model may have changed since the points were picked, so a full count alone does not
    // prove that they can still be used.
    if (!render::foldPicksValid(*scene, picks)) return kMeetPicksGone;
    OpenStepGuard guard(workspace, scene);
    const int32_t result = render::changeFoldApply(workspace, view, picks);
    // Reached on every normal return, failed solves included; only an exception skips it and
    // leaves the cancelling to the guard.
    guard.settle();
    scene->redrawRequested = 1;
    switch (result) {
      case render::kChangeFoldDone:
        return kMeetDone;
      case render::kChangeFoldNotJoined:
        return kMeetNotOneDesign;
      case render::kChangeFoldParallel:
        return kMeetLineFixed;
      case render::kChangeFoldTooFewPicks:
        return kMeetTooFewPicks;
      default:
        // Negative results reach the caller unchanged; other unlisted ones become kMeetFailed.
        return result < 0 ? result : kMeetFailed;
    }
  });
}

bool engineDimPick(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t step, int32_t x,
                   int32_t y, float tolerance) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    render::ScenePickRecord* record = render::scenePickRecord(scene);
    return render::setDimensionPoint(workspace, view, &record->dimension, step, static_cast<float>(x),
                                     static_cast<float>(y), tolerance) == 1;
  });
}

// Works on the same dimension record that engineDimPick fills, so the points have to be picked
// first.
bool engineDimPlace(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t mode, int32_t x,
                    int32_t y) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    render::ScenePickRecord* record = render::scenePickRecord(scene);
    return render::addDimension3D(workspace, view, &record->dimension, mode, static_cast<float>(x),
                                  static_cast<float>(y)) == 1;
  });
}

// The chosen axis is reset when switching on as well as off, so an earlier choice cannot carry
// over. The ruler buffers are freed only when switching off.
void engineDimDirectionMode(EngineContext* workspace, EngineView* view, bool on) {
  (void)callSceneEntry(kContext, workspace, view, 0, [&](fold::Scene3D* scene) {
    render::ScenePickRecord* record = render::scenePickRecord(scene);
    record->dimension.directionMode = on ? 1 : 0;
    record->dimension.chosenAxis = 0;
    if (!on) render::freeRulerBuffers(*render::getRenderState(), workspace);
    render::endToolBitmapDrag(scene);
    scene->redrawRequested = 1;
    return 0;
  });
}

// True needs both a dimension within reach and a toggle that took effect; otherwise no redraw is
// requested.
bool enginePickDimensionAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y,
                           float tolerance) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    fold::Dimension3D* d =
        render::pickDimension3D(workspace, view, static_cast<float>(x), static_cast<float>(y), tolerance);
    if (!d || render::toggleDimensionSelection(scene, d) == 0) return false;
    scene->redrawRequested = 1;
    return true;
  });
}

// A redraw is requested only when the selection call answers 1.
bool engineSelectDimensionsInRect(EngineContext* workspace, EngineView* view, int32_t x0, int32_t y0, int32_t x1,
                                  int32_t y1) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    if (render::selectDimensionsInRect(workspace, view, nullptr, x0, y0, x1, y1) != 1) return false;
    scene->redrawRequested = 1;
    return true;
  });
}

bool engineExactlyOneDimensionSelected(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, false,
                        [](fold::Scene3D* scene) { return render::exactlyOneDimensionSelected(scene) == 1; });
}

// The old manipulator is released first, so its move state is not taken over by the new one.
void engineShowDesignManipulator(EngineContext* workspace, int32_t kind) {
  callSceneEntry(kContext, workspace, nullptr, false, [&](fold::Scene3D* scene) {
    render::releaseManipulator(workspace, &render::scenePickRecord(scene)->move);
    return render::showDesignManipulator(workspace, static_cast<int16_t>(kind));
  });
}

// Press, drag and release share the record's move state, so they belong in that order after
// engineShowDesignManipulator. The view is tested up front because the lambda reads its camera.
bool enginePressManipulator(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    return render::pressManipulator(workspace, view->view3d.camera, static_cast<float>(x), static_cast<float>(y),
                                    tolerance, &render::scenePickRecord(scene)->move);
  });
}

// Takes no tolerance: the press has already settled what is being moved.
bool engineDragManipulator(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](fold::Scene3D* scene) {
    return render::dragManipulator(workspace, view->view3d.camera, static_cast<float>(x), static_cast<float>(y),
                                   &render::scenePickRecord(scene)->move);
  });
}

// Needs no view, since only the stored move state is let go.
void engineReleaseManipulator(EngineContext* workspace) {
  callSceneEntry(kContext, workspace, nullptr, false, [&](fold::Scene3D* scene) {
    render::releaseManipulator(workspace, &render::scenePickRecord(scene)->move);
    return true;
  });
}

}  // namespace engine
