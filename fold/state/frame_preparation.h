#pragma once
// What an animation's frames need before they are played: the designs of a
// frame that move together, with the centre of each such group, and for the
// designs that carry a hardware model whether they rest on a host design at
// each frame.
//
// The frames are shown in turn while they are prepared; the scene's undo
// list is set aside meanwhile, so that preparing leaves no undo step, and
// the animation stands at its first step afterwards.
namespace engine {
struct EngineContext;
}

namespace fold {

struct Animation;
struct StateSnapshot;

// Groups the designs the first frame of the list places: a design's move is
// the inverse of its placement's frame followed by its present frame (its
// model's frame with a solid model, else its base face's); designs whose
// moves agree (rotation entries within 1e-5, translations within 0.015) form
// a group, numbered from 1 in the order of the scene's designs. Each member's
// placement gets its group's number and the centre of the group's box in
// the design's own coordinates. Nothing without a scene or a frame.
void computeFrameGroupCentres(engine::EngineContext* workspace, StateSnapshot* frames);

// Shows every step of the current animation (its frames) in turn. At each
// step the faces are placed again, the designs the frames name that carry a
// hardware model (of a kind above 0) are asked whether they rest on a host
// design, and the frame played next is grouped (computeFrameGroupCentres).
// Then the first step is shown again and each frame's placements of those
// designs learn whether they rest on a host at the step the frame leads to.
// Without frames the first step is shown.
void prepareAnimationHardware(engine::EngineContext* workspace, Animation* animation);

}  // namespace fold
