#pragma once
// Moving designs of the 3D scene by a frame: a whole design, every marked
// design of a scene, and the placements of a design stored in the scene's
// animation frames; and a rotation expressed in a design's own coordinates.
// Designs are also moved by a plain offset (copies, merges, placement beside
// other designs, restores), and a solid part attached to a design records
// where it sits against the face of its glue mate.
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

struct Mate;
struct SceneDesign;

// Adds the offset to the translation of the design's model frame when it
// shows a solid model, else to that of every face frame; then to that of
// every fold's axis frame. Mate frames, boxes and the render state stay.
void translateDesign3D(engine::EngineContext* workspace, SceneDesign* design, float dx, float dy, float dz);
// translateDesign3D for the design and every design after it in the scene.
void translateDesigns3D(engine::EngineContext* workspace, SceneDesign* first, float dx, float dy, float dz);
// The mate's frame becomes the attached design's model frame followed by the
// inverse of the frame of the mate's face moved to the mate's anchor point.
void setMateFrameFromDesign(const SceneDesign* design, const SceneDesign* attached, Mate* mate);

// Moves the design by the frame: a design with a solid model only by its own
// frame; otherwise the frame of every face, the axis frame of every fold
// whose rotation is not degenerate (a determinant of magnitude above 0.1;
// an all-zero axis frame stays as it is) and the axis frame of every mate
// fold.
void transformDesign3D(const engine::Frame3D& move, SceneDesign* design);
// Moves every design of the workspace's scene whose selection mark is set,
// as transformDesign3D does, as one undo step that records where the marked
// designs were (within an operation's open step, into that step).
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
