#include "fold/scene/fold_angles.h"

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/undo_steps.h"

namespace fold {

void setFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                  bool clearLayers) {
  if (!fold) return;
  const Scene3D* scene = sceneOf(workspace);
  if (scene && (scene->undoRecordingMode == kUndoRecording || scene->undoRecordingMode == kUndoRecordingAll))
    recordFoldState(scene->undoSteps, design, fold);
  releaseFaceDisplayNode(fold->face1);
  releaseFaceDisplayNode(fold->face2);
  fold->angle = angle;
  if (clearLayers) {
    fold->layerOffset = 0.0f;
    fold->layerDepth = 0.0f;
  }
}

void releaseFaceDisplayNode(Face* face) {
  if (face) face->displayNode = nullptr;
}

}  // namespace fold
