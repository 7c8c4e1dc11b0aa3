#pragma once
// Recording, in the undo step of a mate operation, what applying or opening
// one mate may move: the placements of every design tied to the mate's
// design and to its partner's design through made mates, and the angles of
// their folds, so that one Undo of the 3D view restores the whole group.
//
// Order: a mate entry holding the mate and the caller's value goes to the
// front of the step's mate entries; then the mate's group, then the
// partner's, each design's placement recorded once.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct StateSnapshot;

// The mate state that limits the recording: only the mate entry and the
// partner group's placements are recorded.
inline constexpr int16_t kLimitedRecordingState = 2;

// Without a step nothing is recorded and nothing allocated. The mate and
// the partner may each be null.
void recordMateGroupDesigns(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, Mate* partner,
                            int32_t value);

}  // namespace fold
