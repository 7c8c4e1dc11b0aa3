#pragma once
// Stepping the scene's current animation for the 3D view, the view offsets
// that keep the animation's steadiest design in place while it plays, and
// the point beside the scene where a design added to it is placed.
//
// An animation stands at step k + 1 when k of its frames have been played
// (its played list); its steps run from 1 to its frame count plus one. A
// step forward applies the next frame, a step back the last played one;
// while the scene holds a pending frame (changes made since the last step)
// a step applies that instead and ends there. Each frame carries the view
// offset of its step, exchanged with the animation's stored one as the frame
// is stepped over. Stepping over frames leaves the undo list as it was (the
// frames are shown, not changed); applying the pending frame leaves an undo
// step that gives the discarded changes back.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Animation;

// What gotoAnimationStep answers.
inline constexpr int32_t kStepNothing = 0;    // no scene, no current animation or no frames
inline constexpr int32_t kStepUnchanged = 1;  // it stood there already
inline constexpr int32_t kStepMoved = 2;      // the scene changed

// The point beside the box of the scene's designs on the camera's side (the
// view's azimuth; 0 without a view): 5 percent beyond the box, at its lowest
// z; (0, 0, 0) without designs.
engine::Point3D initSceneView(engine::EngineContext* workspace, const engine::EngineView* view);
// When the configuration list is current, its configuration 0 is applied
// and the list rewound; then the last ordinary animation becomes current.
void syncCurrentAnimation(engine::EngineContext* workspace);
// Moves the current animation to the step (stopping at its first and last).
int32_t gotoAnimationStep(engine::EngineContext* workspace, int32_t step);
// Lets the view's camera follow the current animation's step cameras: with
// follow set, the keyed camera of the step (kept within the animation's
// steps), when its field of view was worked out, gives the camera its field
// of view.
void applyStepCameras(engine::EngineContext* workspace, engine::EngineView* view, bool follow, int32_t step);
// The 3D view's entry: synchronises; with a view lets it follow the step
// cameras (unless the scene's view-mode switch is set), goes to the step and
// clears the view's zoom flag; a step that moved while the camera's
// perspective amount is above 1.01 sets it to 1, follows the cameras and goes
// there again. In the animated camera mode the camera then takes the field of
// view of the step it stands at. The view may be null.
int32_t showAnimationStep(engine::EngineContext* workspace, engine::EngineView* view, int32_t step);
// Gives every step camera that is not keyed the field of view of the keyed
// ones around it: before the first keyed step its value, after the last one
// its value, between keyed steps a and b the value interpolated by start
// time, (1 - t) a + t b with t = (start - start a) / (start b - start a).
// starts holds each step's start time (count entries, step 1 first). Sets the
// animated camera mode when a step is keyed, the fixed one otherwise; false
// without step cameras or keyed steps.
bool fillStepCameras(Animation* frames, const float* starts, int32_t count);
// One step of the current animation; false when there is nothing to step.
bool stepAnimationForward(engine::EngineContext* workspace);
bool stepAnimationBack(engine::EngineContext* workspace);
// Folds the scene's pending changes into the current frame of the current
// animation, so that the frame shows the scene as it stands now: the frame
// played last (the step back from here) learns the earlier values of what
// changed, where it does not hold them already, and the pending frame is
// freed. The frames after the current one keep their own values; what they
// do not hold stays as changed. 1 when the frame was updated; 0 without a
// scene, a current animation with frames or pending changes.
int32_t updateCurrentAnimationFrame(engine::EngineContext* workspace);
// Chooses the anchor design of the current animation (the one that moves
// least, then folds least, weighed against its size) and stores in every
// frame the view offset that keeps the anchor's centre in place.
void computeAnimationViewOffsets(engine::EngineContext* workspace);

}  // namespace fold
