#pragma once
// The steps of an animation over which a design is moved on its own:
// where its move starts and ends among the frames that fold nothing.
#include <cstdint>

namespace engine {
struct EngineContext;
}

namespace fold {

struct Animation;
struct SceneDesign;

// Moves the scene's current animation to step 1, then reads the animation's
// frames in order (s = 1, 2, ...; a frame is short when its time value,
// read as a float, is below 0.061) until a result step R is found:
//  - a frame's placements of the design are read when it folds nothing
//    (no fold states, and no face states or a first one flat), or when it
//    is the start step S and short. S is the step after the first frame
//    whose placement of the design carries the move flag. After that a
//    placement without the flag, or with it more than 0.1 from the point
//    remembered, sets the last placement step L = s + 1 when s = S; on a
//    short frame, the first time, the move start M = s + 1 and the point;
//    on another frame once M is known, the move end E = s + 1;
//  - past M, a fold state of the design whose two angles differ, or any
//    face state of it, sets R = M (s + 1 when M < s);
//  - when E > M and E = s + 1: R = E - 1, and *endsMove is set.
// Returns R with *pastLast set when R > L; L - 1 when R is found; else 0,
// with *pastLast set when L > 0. Both flags start cleared.
int32_t findDesignMoveSteps(engine::EngineContext* workspace, const Animation* animation,
                            const SceneDesign* design, bool* pastLast, bool* endsMove);

}  // namespace fold
