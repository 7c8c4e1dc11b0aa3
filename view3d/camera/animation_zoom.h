#pragma once
// The fields of view of an animation's steps: each keyed step is shown, the
// designs moved onto the camera's line of sight and the field of view
// widened so that the scene fills the picture; the steps between keys take
// theirs by time (fold/history/animation_steps.h, fillStepCameras). The
// playing then runs the camera's field of view from one step's to the next.
//
// The moves of the designs are the animation's: the frames after a keyed
// step move with it (their design placements), each keyed step keeps its
// move (AnimationCamera::fitMove) and the animation their sum (sceneOffset),
// so that keying off takes them back.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Animation;
}

namespace render {

// The animation's view fit: the designs (with their 3D dimensions) move by
// minus the centre of the scene's box, then, a perspective camera five times
// and a parallel one twice, from the scene's extents in the camera's
// picture (fitCameraDistance, designs): the point at the depth of the
// scene's centre that shows at the middle of the extents moves onto the
// camera's target, and with h the field of view, o = (top - bottom) /
// (2 distance tan(h / 2)) and e = ((right - left) / (top - bottom)) o
// height / width, the field of view becomes 2 atan(max(e, o) 1.006
// tan(h / 2)). The camera stays where it is. The designs' displays are made
// again, and with `shadow` a shown shadow. The scene box moves along (to be
// measured again), the whole move is added to the current animation's scene
// offset and to the design placements of its frames still to play, and
// answered. Nothing (a zero move) without designs; for an empty picture or
// a camera at distance 0 only the first move. (Not the view fit of
// view_camera.h, which moves the camera.)
engine::Point3D fitViewToScene(engine::EngineContext* workspace, engine::Camera* camera, bool shadow);

// Keys or un-keys the camera of one step of the current animation's frames
// (count steps, starts as for prepareAnimationZoom), the step cameras made
// when missing; the preparation state is kZoomMarking meanwhile. Keying on
// with a view: the view's camera is fitted to the scene (the standard
// margin), every frame learns the placements of the designs it does not
// place, the view is fitted (fitViewToScene, the step keeping the move) and
// the camera fitted again, and the step keeps its field of view. Keying
// off: every step whose fit moved the designs is shown and they, with the
// frames after it, move back; the scene box goes back by the scene offset,
// which becomes zero. Then the keys are prepared again (prepareAnimationZoom,
// after which the animation is shown at the step it stands at; without a
// view the other steps only take theirs from the keyed ones). The steps
// shown leave no undo step.
void setAnimationCameraKey(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                           const float* starts, int32_t count, int32_t step, bool on);

// Prepares the fields of view of the steps of the current animation's
// frames (count steps, starts[i] the start time of step i + 1) for the
// view. Nothing (false) without frames or a view, or when they are prepared
// or have nothing to prepare. Without a keyed step, or with one step, the
// state becomes nothing to prepare. When asked to prepare, or when a keyed
// step has no field of view yet: every frame learns the placements of the
// designs it does not place; every step is shown in turn and at each keyed
// one the faces are placed again and the camera fitted to the scene (the
// standard margin); the fitted camera of the largest distance becomes the
// view's. Then every keyed step is shown again, its faces placed again and
// the view fitted to it from that camera (fitViewToScene, moving the
// designs and the frames after it), and the step keeps the field of view
// the fit found. The other steps take theirs from the keys around them, the
// animation goes back to the step it stood at, the state becomes prepared
// and the view's zoom flag is cleared. The steps shown leave no undo step.
// True when the keys were fitted.
bool prepareAnimationZoom(engine::EngineContext* workspace, engine::EngineView* view, fold::Animation* frames,
                          const float* starts, int32_t count);

}  // namespace render
