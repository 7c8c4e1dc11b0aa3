#pragma once
// The pose an animation frame is played from, the poses between it and the
// frame, and the present frame given back to the folds when playback stops.
//
// While a frame is being played the scene keeps the pose it started from
// (Scene3D::animationWorkingState, a snapshot of the frame the animation
// stands at); between frames the folds already hold the present frame's
// values and there is nothing to keep.
namespace engine {
struct EngineContext;
}

namespace fold {

struct StateSnapshot;

// The start pose of the frame about to be played, kept in the scene: for
// each fold state of the frame, in its order, the fold's present angle and
// layer offset and depth. A pose kept already is released first. Nothing
// without a scene or a frame.
void beginFramePose(engine::EngineContext* workspace, const StateSnapshot* frame);

// The scene set to the pose at fraction x (0 to 1) between the start pose
// and the frame: each fold of the pose turns from its start angle a to the
// frame's angle b (its start angle when the frame has no state of it);
// when a and b have different signs b is moved by 2 pi towards a's side,
// so the fold takes the short way round. The angle set is (1 - x) a + x b
// reduced to (-pi, pi], the layer offset and depth (1 - x) start + x frame.
// The faces of each changed design are placed again across its folds. No
// undo step records it.
void interpolateAnimationFrame(engine::EngineContext* workspace, const StateSnapshot* start,
                               const StateSnapshot* frame, float x);

// Every fold state of the kept start pose goes back to its fold (angle,
// layer offset and depth; the fold's design has its faces placed again), and
// the pose is released: the scene stands at its present frame. Nothing
// without a scene or a kept pose. No undo step records it.
void restorePresentFrame(engine::EngineContext* workspace);

}  // namespace fold
