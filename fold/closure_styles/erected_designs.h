#pragma once
// A design that comes into a scene with one of its closures standing
// erected: its closure is solved again before its faces are placed, so that
// the bends and the coupling of the erected closure follow the fold angles
// the design brought with it.
//
// The closure that keeps such a state is the Marrick bottom (closure data of
// kind 1 with its record): its active flag is set while the bottom's square
// loop stands square. It is erected again with its fold angles kept
// (reerectMarrickClosure), then the faces are placed across the design's
// folds. A design without that state is left to the caller.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// True when the design had an active erected closure, which was solved
// again with the design's faces placed; false, with nothing done, otherwise.
bool resolveErectedDesign(engine::EngineContext* sceneWorkspace, SceneDesign* design);

}  // namespace fold
