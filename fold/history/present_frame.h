#pragma once
// The pose an animation frame is played from, the poses between it and the
// frame, and the present frame given back to the scene when playback stops.
//
// While a frame is being played the scene keeps the pose it started from
// (Scene3D::animationWorkingState, a snapshot of the frame the animation
// stands at); between frames the scene already holds the present frame and
// there is nothing to keep.
#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct StateSnapshot;

// The turn a rigid frame makes, as an axis, a point on it and an angle: with
// c0, c1, c2 the columns of R - I, the axis is the longest of c1 x c0,
// c2 x c1 and c0 x c2 (the first when not shorter than both others, else the
// second when longer than the third), normalised; seen in a basis whose
// first row is the axis the angle is atan2(M[1][2], M[1][1]) in (-pi, pi];
// the point is t / 2 - cot(angle / 2) / 2 (t x axis). No turn (the axis
// shorter than 1e-5): 0, the axis (1, 0, 0) and the point left as it is.
float frameToAxisAngle(const engine::Frame3D& frame, engine::Point3D* axis, engine::Point3D* point);

// The start pose of the frame about to be played, kept in the scene, in the
// order of the frame's own entries: for each design placement the design's
// present placement (base face number, hidden word, the frame's group, the
// present frame of its base face, or its own frame with a solid model, and
// the frame's reference values); for each fold state the fold's present
// angle, layer offset and depth; for each face state the face's present
// curve (lengths 0 and angles 0, pi, pi when it has none), or, without a
// face, the design's three hardware angles. A pose kept already is released
// first. Nothing without a scene or a frame.
void beginFramePose(engine::EngineContext* workspace, const StateSnapshot* frame);

// The scene set to the pose at fraction x (0 to 1) between the start pose
// and the frame, a = 1 - x:
// - designs (the two placement lists walked together while they name the
//   same design): the turn from the start frame to the frame's
//   (frameToAxisAngle) is made x of the way about its axis, the reference
//   point moved to a start + x target; placements of one group below 10
//   (from 1) take the turn of the group's first; without a turn the design
//   only moves, by a start + x target translation;
// - folds: each fold of the pose turns from its start angle to the frame's
//   (its start angle when the frame has no state of it); when the sweep
//   between the two exceeds pi the target is moved by 2 pi towards the
//   start's side, so the fold takes the short way round (-170 to 170 degrees
//   turns through 20, -10 to 10 through 20 as well); the angle (reduced to (-pi, pi])
//   and the layer offset and depth are a start + x target;
// - faces: the curve angles by the same sign rule, the lengths a start +
//   x target; a hardware design's three angles likewise, the hardware bent
//   to them again.
// Each changed design is placed again across its
// folds, and the designs of the scene's mated-group cache follow their
// mates. No undo step records it.
void interpolateAnimationFrame(engine::EngineContext* workspace, const StateSnapshot* start,
                               const StateSnapshot* frame, float x);

// The kept start pose given back to the scene (designs, folds and faces) and
// released: the scene stands at its present frame. Nothing without a scene
// or a kept pose. No undo step records it.
void restorePresentFrame(engine::EngineContext* workspace);

}  // namespace fold
