#pragma once
// The fields of view of an animation's steps: each keyed step is shown and
// the field of view fitted so that the scene, centred, fills the picture;
// the steps between keys take theirs by time (fold/history/animation_steps.h,
// fillStepCameras). The playing then runs the camera's field of view from
// one step's to the next.
#include <cstdint>

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Animation;
}

namespace render {

// The field of view that holds the scene in the camera's picture with the
// scene centred on the line of sight, the camera's distance kept: from the
// scene's extents in the picture plane (fitCameraDistance, designs), with h
// the field of view, o = (top - bottom) / (2 distance tan(h / 2)) and
// e = ((right - left) / (top - bottom)) o height / width, the new field of
// view is 2 atan(max(e, o) 1.006 tan(h / 2)); a perspective camera repeats
// it five times, a parallel one twice, each time centred again. The camera
// is not changed; its own field of view for an empty scene or picture.
float fitFieldOfViewToScene(engine::EngineContext* workspace, const engine::Camera& camera);

// Prepares the fields of view of the steps of the current animation's
// frames (count steps, starts[i] the start time of step i + 1) for the
// view. Nothing (false) without frames or a view, or when they are prepared
// or have nothing to prepare. Without a keyed step, or with one step, the
// state becomes nothing to prepare. When asked to prepare, or when a keyed
// step has no field of view yet: every step is shown in turn and at each
// keyed one the faces are placed again and the camera fitted to the scene
// (the standard margin); the fitted camera of the largest distance becomes
// the view's. Then every keyed step is shown again and given the field of
// view fitFieldOfViewToScene finds for it. The other steps take theirs from
// the keys around them, the animation goes back to the step it stood at,
// the state becomes prepared and the view's zoom flag is cleared. The steps
// shown leave no undo step. True when the keys were fitted.
bool prepareAnimationZoom(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                          const float* starts, int32_t count);

}  // namespace render
