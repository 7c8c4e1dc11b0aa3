#pragma once
// The animation's present frame given back to the folds when playback
// stops.
//
// While a frame is being played the scene keeps the pose it started from
// (Scene3D::animationWorkingState, a snapshot of the frame the animation
// stands at); between frames the folds already hold the present frame's
// values and there is nothing to keep.
namespace engine {
struct EngineContext;
}

namespace fold {

// Every fold state of the kept start pose goes back to its fold (angle,
// layer offset and depth; the fold's faces are drawn again), and the pose is
// released: the scene stands at its present frame. Nothing without a scene
// or a kept pose. No undo step records it.
void restorePresentFrame(engine::EngineContext* workspace);

}  // namespace fold
