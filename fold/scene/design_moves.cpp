/*
 * Moves designs by changing the frames that place them, and expresses frames relative to one
 * another by composing with an inverse. transformSelectedDesigns3D chooses the undo step, then
 * moveSelectedDesigns records the old places and passes each marked design to transformDesign3D.
 * In a composition the first frame acts first, so the argument order decides whether a move works
 * in scene coordinates or in the design's own.
 */
#include "fold/scene/design_moves.h"

#include <cmath>

#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

// A proper rotation has a determinant of magnitude 1 and an all-zero one has 0, so this limit
// parts the two with wide room for rounding.
constexpr float kDegenerateDeterminant = 0.1f;

// The frame followed by the move, orthonormal again.
void moveFrame(const engine::Frame3D& move, engine::Frame3D* frame) {
  engine::Frame3D moved;
  engine::composeTransforms3D(*frame, move, &moved);
  // Repeated moves would otherwise let rounding errors build up until the axes were no longer
  // square or of unit length.
  engine::orthonormalize3D(&moved);
  *frame = moved;
}

// The determinant of the rotation, expanded along its first column.
float determinant(const engine::Rotation3D& r) {
  // The identity gives 1 and a mirrored frame -1, which is why the caller compares the magnitude.
  return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) +
         r[1][0] * (r[0][2] * r[2][1] - r[0][1] * r[2][2]) +
         r[2][0] * (r[0][1] * r[1][2] - r[0][2] * r[1][1]);
}

// Any nonzero mark counts, so designs marked for different reasons move together.
bool selectionMarked(const SceneDesign* design) {
  return design->state[kStateSelection] != 0;
}

// Records where the marked designs were into the step (when there is one),
// then moves them.
void moveSelectedDesigns(engine::EngineContext* workspace, StateSnapshot* step, const engine::Frame3D& move) {
  // Recording must come before the move; afterwards the step would hold the new places and undoing
  // could not bring the designs back.
  if (step) recordSelectedDesigns(workspace, step);
  for (SceneDesign* design = sceneOf(workspace)->designs; design; design = design->nextDesign)
    if (selectionMarked(design)) transformDesign3D(move, design);
}

}  // namespace

void transformDesign3D(const engine::Frame3D& move, SceneDesign* design) {
  if (design->solidModel) {
    moveFrame(move, &design->frame);
    return;
  }
  for (Face* face = design->faces; face; face = face->nextFace) moveFrame(move, &face->frame);
  // An all-zero axis frame has no directions to make orthonormal, so it is left out. The mate
  // folds below are moved without this test.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (std::fabs(determinant(fold->axisFrame.rotation)) > kDegenerateDeterminant)
      moveFrame(move, &fold->axisFrame);
  for (Fold* fold = design->mateFolds; fold; fold = fold->nextFold) moveFrame(move, &fold->axisFrame);
}

void translateDesign3D(engine::EngineContext*, SceneDesign* design, float dx, float dy, float dz) {
  // An offset leaves the rotation alone, so the frames need no orthonormalizing here.
  const auto shift = [dx, dy, dz](engine::Frame3D& frame) {
    frame.translation.x += dx;
    frame.translation.y += dy;
    frame.translation.z += dz;
  };
  if (design->solidModel) {
    shift(design->modelFrame);
  } else {
    for (Face* face = design->faces; face; face = face->nextFace) shift(face->frame);
  }
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) shift(fold->axisFrame);
}

void translateDesigns3D(engine::EngineContext* workspace, SceneDesign* first, float dx, float dy, float dz) {
  for (SceneDesign* design = first; design; design = design->nextDesign)
    translateDesign3D(workspace, design, dx, dy, dz);
}

void setMateFrameFromDesign(const SceneDesign*, const SceneDesign* attached, Mate* mate) {
  // The copy keeps the face's rotation, and its origin then becomes the anchor's place in the
  // scene. With unturned frames, an anchor at (10,0,0) and a model at (10,0,5) give a mate frame
  // with translation (0,0,5). The mate must have its face set.
  engine::Frame3D atAnchor = mate->face->frame;
  engine::transformPoint2DTo3D(mate->anchor, mate->face->frame, &atAnchor.translation);
  engine::Frame3D inverse;
  engine::invertTransform3D(atAnchor, &inverse);
  engine::composeTransforms3D(attached->modelFrame, inverse, &mate->mateFrame);
}

void transformSelectedDesigns3D(engine::EngineContext* workspace, const engine::Frame3D& move) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // Within an operation's open step the move records into that step and
  // asks for none (a nested request would stop the step recording fold
  // angles); on its own it is one undo step.
  if (StateSnapshot* open = currentUndoStep(workspace)) {
    moveSelectedDesigns(workspace, open, move);
    return;
  }
  UndoStepScope step(workspace, kUndoRecording);
  moveSelectedDesigns(workspace, step.step(), move);
  step.end();
}

void premultiplyAnimationFrames3D(engine::EngineContext* workspace, const engine::Frame3D& move,
                                  const SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  const int32_t number = sceneDesignNumber(scene, design);
  // Number 0 means the design is not in the scene, so there are no placements to look for.
  if (!scene || !scene->restored || number == 0) return;
  for (engine::AnimationRecord& animation : scene->restored->animations)
    for (auto* frames : {&animation.first, &animation.second})
      for (engine::StateSnapshotRecord& frame : *frames)
        for (engine::PlacementRecord& placement : frame.placements) {
          if (placement.design != number) continue;
          engine::Frame3D moved;
          // The move comes first here, unlike in moveFrame. For a placement turned a quarter about
          // z, a move of (1,0,0) shifts the design along the scene's y axis.
          engine::composeTransforms3D(move, placement.frame, &moved);
          placement.frame = moved;
        }
}

void rotationInDesignFrame3D(const engine::Frame3D& frame, const SceneDesign* design, engine::Frame3D* out) {
  engine::Frame3D inDesign, inverse;
  engine::composeTransforms3D(design->frame, frame, &inDesign);
  engine::invertTransform3D(design->frame, &inverse);
  // For a design turned a quarter about z, a rotation about the scene's y axis comes out as one
  // about the design's own x axis. The composition also leaves an offset that depends on where the
  // design stands, which the next line clears.
  engine::composeTransforms3D(inDesign, inverse, out);
  out->translation = engine::Point3D{};
}

}  // namespace fold
