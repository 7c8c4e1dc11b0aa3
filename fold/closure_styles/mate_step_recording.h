#pragma once
// A mate recorded once in an undo step by the closure operations.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct StateSnapshot;

// Records the mate into the step (recordMateInSnapshot with the type and
// kind) unless the step already holds an entry of it: one naming the mate,
// or a mate on the same face whose anchor coincides with its. Nothing
// without a step or a mate.
void recordMateOnce(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, int32_t type,
                    int32_t kind);

}  // namespace fold
