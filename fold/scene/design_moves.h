#pragma once
// Moving designs of the 3D scene by a frame: a whole design, every marked
// design of a scene, and the placements of a design stored in the scene's
// animation frames; and a rotation expressed in a design's own coordinates.
//
// A design shown as a solid model is placed by its own frame alone; a folded
// design is placed by the frames of its faces and the axis frames of its
// folds and mate folds. Every frame moved is the frame followed by the move,
// with its rotation made orthonormal again.
#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Moves the design by the frame: a design with a solid model only by its own
// frame; otherwise the frame of every face, the axis frame of every fold
// whose rotation is not degenerate (a determinant of magnitude above 0.1;
// an all-zero axis frame stays as it is) and the axis frame of every mate
// fold.
void transformDesign3D(const engine::Frame3D& move, SceneDesign* design);
// Moves every design of the workspace's scene whose selection mark is set,
// as transformDesign3D does. The scene keeps no undo steps in this edition,
// so the move records none.
void transformSelectedDesigns3D(engine::EngineContext* workspace, const engine::Frame3D& move);
// Makes every placement of the design stored in the frame lists of the
// scene's animations the move followed by that placement (the move applied
// in the design's own coordinates). The placements name the design by its
// number in the scene.
void premultiplyAnimationFrames3D(engine::EngineContext* workspace, const engine::Frame3D& move,
                                  const SceneDesign* design);
// The rotation of the frame expressed in the design's own coordinates: the
// design's frame, then the frame, then the design's frame undone, with no
// translation.
void rotationInDesignFrame3D(const engine::Frame3D& frame, const SceneDesign* design, engine::Frame3D* out);

}  // namespace fold
