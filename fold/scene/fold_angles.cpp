/*
 * Changes a fold's angle in a fixed order: the undo record is made first, while the fold still
 * holds its old angle and layers, then the display nodes are released and the new values written.
 * Without a scene nothing is recorded, but the angle is still set.
 */
#include "fold/scene/fold_angles.h"

#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/undo/undo_steps.h"

namespace fold {

void setFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                  bool clearLayers) {
  if (!fold) return;
  const Scene3D* scene = sceneOf(workspace);
  if (scene && (scene->undoRecordingMode == kUndoRecording || scene->undoRecordingMode == kUndoRecordingAll))
    recordFoldState(scene->undoSteps, design, fold);
  releaseFoldFaceNodes(workspace, design, fold);
  fold->angle = angle;
  if (clearLayers) {
    fold->layerOffset = 0.0f;
    fold->layerDepth = 0.0f;
  }
}

void releaseFoldFaceNodes(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  if (!fold) return;
  SceneDesign* owner = fold->design ? fold->design : design;
  for (Face* face : {fold->face1, fold->face2}) {
    if (!face) continue;
    // Without an owning design the face's pointer is just cleared.
    if (owner)
      releaseFaceDisplayNode(workspace, owner, face);
    else
      face->displayNode = nullptr;
  }
}

}  // namespace fold
