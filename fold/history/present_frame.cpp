#include "fold/history/present_frame.h"

#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_angles.h"

namespace fold {

void restorePresentFrame(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->animationWorkingState) return;
  for (const FoldState* state = scene->animationWorkingState->foldStates; state; state = state->next) {
    Fold* fold = state->fold;
    if (!fold) continue;
    releaseFoldFaceNodes(workspace, state->design, fold);
    fold->angle = state->angle;
    fold->layerOffset = state->layerOffset;
    fold->layerDepth = state->layerDepth;
  }
  freeSnapshot(&scene->animationWorkingState);
}

}  // namespace fold
