/*
 * Answers the fold-angle tools by running a small lambda on the workspace's 3D scene through
 * callSceneEntry, whose fourth argument is the answer when no scene can be used. The two
 * conversion functions translate between the angle between the faces and the tools' scale, so an
 * angle read from the renderer goes through foldToolDegrees before it leaves. Picks first exchange
 * the view's camera for the caller's through PickCamera, then let the renderer search and change
 * the selection.
 */
#include "frontend/fold_tool_entries.h"

#include "engine/context/camera.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "fold/scene/fold_selection.h"
#include "fold/model/scene3d.h"
#include "fold/designs/scene_clearing.h"
#include "fold/undo/undo_steps.h"
#include "frontend/entry_forms.h"
#include "view3d/picking/fold_picking.h"

namespace engine {
namespace {

inline constexpr EntryForm kPickForm = kContext;

// The pick's camera in the view for the call: the view's own camera comes
// back when the pick ends, also when a fold fault unwinds it.
class PickCamera {
 public:
  // A null camera leaves view_ null, which turns both the exchange and the restore in the
  // destructor into no-ops. Otherwise the old camera has to be saved before it is overwritten.
  PickCamera(EngineView* view, const Camera* camera) : view_(camera != nullptr ? view : nullptr) {
    if (!view_) return;
    saved_ = view_->view3d.camera;
    view_->view3d.camera = *camera;
  }
  ~PickCamera() {
    if (view_) view_->view3d.camera = saved_;
  }
  // A copy would restore the camera a second time, at the end of its own life.
  PickCamera(const PickCamera&) = delete;
  PickCamera& operator=(const PickCamera&) = delete;

 private:
  EngineView* view_;
  Camera saved_;
};

}  // namespace

// The two scales mirror each other about a right angle: flat is 0 on the
// tools' scale and 180 between the faces, on either side of the fold.
float foldToolDegrees(float facesDegrees) {
  // The sign picks the branch, so the side of the fold survives: 170 gives 10, -170 gives -10, and
  // both 180 and -180 give 0.
  return facesDegrees >= 0.0f ? 180.0f - facesDegrees : -180.0f - facesDegrees;
}

float facesDegreesOfToolAngle(float toolDegrees) {
  return toolDegrees >= 0.0f ? 180.0f - toolDegrees : -180.0f - toolDegrees;
}

bool engineIsFoldSelectionEmpty(EngineContext* workspace) {
  return callSceneEntry(kPickForm, workspace, nullptr, true,
                        [](fold::Scene3D* scene) { return fold::selectedFoldCount(*scene) == 0; });
}

int32_t engineSelectFoldAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                           bool allFolds, const Camera* camera) {
  if (view == nullptr) return fold::kFoldToggleNone;
  return callSceneEntry(kPickForm, workspace, view, fold::kFoldToggleNone, [&](fold::Scene3D*) {
    // Needs a name: an unnamed temporary would restore the view's camera at the end of this line,
    // before the pick runs.
    const PickCamera pickCamera(view, camera);
    return render::toggleFoldAt(workspace, view, x, y, tolerance, allFolds);
  });
}

int32_t engineSelectFoldsAcross(EngineContext* workspace, EngineView* view, int32_t x0, int32_t y0,
                                int32_t x1, int32_t y1, bool allFolds, const Camera* camera) {
  if (view == nullptr) return fold::kFoldToggleNone;
  return callSceneEntry(kPickForm, workspace, view, fold::kFoldToggleNone, [&](fold::Scene3D*) {
    const PickCamera pickCamera(view, camera);
    return render::selectFoldsInRect(workspace, view, x0, y0, x1, y1, allFolds);
  });
}

float engineGetSelectedFoldAngle(EngineContext* workspace) {
  return callSceneEntry(kPickForm, workspace, nullptr, 0.0f,
                        [](fold::Scene3D* scene) {
                          if (fold::selectedFoldCount(*scene) == 0) return 0.0f;
                          return foldToolDegrees(render::selectedFoldAngle(*scene));
                        });
}

int32_t enginePickFoldAngle(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                            float* angle, const Camera* camera) {
  float found = 0.0f;
  int32_t answer = 0;
  if (view != nullptr)
    answer = callSceneEntry(kPickForm, workspace, view, 0, [&](fold::Scene3D*) {
      const PickCamera pickCamera(view, camera);
      return render::foldAngleAt(workspace, view, x, y, tolerance, &found);
    });
  // The angle is written even when nothing was found. A flat crease also gives 0 (180 between the
  // faces), so only the answer tells the two apart.
  if (angle != nullptr) *angle = answer != 0 ? foldToolDegrees(found) : 0.0f;
  return answer;
}

FoldSelectionLimits engineGetFoldSelectionLimits(EngineContext* workspace, bool allFolds) {
  (void)allFolds;
  return callSceneEntry(kPickForm, workspace, nullptr, FoldSelectionLimits{},
                        [](fold::Scene3D*) { return FoldSelectionLimits{}; });
}

int32_t getSelectedFoldsConstraintKind(EngineContext* workspace) {
  return callSceneEntry(kPickForm, workspace, nullptr, -1,
                        [](fold::Scene3D* scene) { return fold::selectedFoldCount(*scene) == 0 ? -1 : 0; });
}

void engineEndFoldDrag(EngineContext* workspace, EngineView* view) {
  (void)callSceneEntry(kPickForm, workspace, nullptr, 0, [&](fold::Scene3D* scene) {
    // The drag state is reset whether or not the scene records undo steps; only the trimming
    // depends on the recording mode.
    if (view) view->foldDragState = 0;
    if (scene->undoRecordingMode != fold::kUndoNotRecording) (void)fold::trimUndoSnapshots(workspace);
    return 0;
  });
}

void engineEndFoldDrag(EngineContext* workspace) {
  engineEndFoldDrag(workspace, currentView());
}

}  // namespace engine
