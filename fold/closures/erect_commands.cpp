#include "fold/closures/erect_commands.h"

#include "fold/closures/closure_erection.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/scene/variable_groups.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr int32_t kRecordingMode = 1;
// The auto-bottom mate's codes that keep the step.
constexpr int32_t kMated = 1;
constexpr int32_t kMatedAgain = 2;
constexpr int32_t kMatedNotCarriedBack = 14;

// A kept step: the 2D undo groups it opened end, the step is tidied and the
// floor shadow goes so that it is made again.
void keepStep(engine::EngineContext* workspace, UndoStepScope& step) {
  endUndoGroupsOfStep(workspace);
  (void)step.end();
  freeSceneShadow(workspace);
}

}  // namespace

void erectDesignUndoable(engine::EngineContext* workspace, int32_t kind) {
  if (!sceneOf(workspace)) return;
  UndoStepScope step(workspace, kRecordingMode);
  erectAutoBottom(workspace, kind);
  keepStep(workspace, step);
}

int32_t mateAutoBottomUndoable(engine::EngineContext* workspace) {
  if (!sceneOf(workspace)) return 0;
  UndoStepScope step(workspace, kRecordingMode);
  const int32_t code = erectSelectedClosures(workspace);
  if (code == kMated || code == kMatedAgain || code == kMatedNotCarriedBack)
    keepStep(workspace, step);
  else
    step.cancel();
  return code;
}

void recordDesignInUndoStep(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || (scene->undoRecordingMode != 1 && scene->undoRecordingMode != 2)) return;
  StateSnapshot* step = currentUndoStep(workspace);
  if (!step) return;
  SavedFoldModel* saved = saveFoldModel(design);
  if (!saved) return;
  saved->next = step->foldModels;
  step->foldModels = saved;
}

}  // namespace fold
