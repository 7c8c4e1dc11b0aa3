#pragma once
// Opening a made mate and what hangs on it: the ungluing of two faces in the
// 3D view, and the fold-engine operations that take a mate apart.
//
// Order of unglueMate: the change is recorded in the undo step first (the
// mate and the designs tied to it, or with a priority limit every made mate
// of the design at or above it); the designs tied through made mates lose
// their folded model data; the mate is opened (with a priority limit the
// design's other made mates at or above it too); the hinge folds and fold
// groups the mate made are released; a mate with slot references marks the
// scene's model for recomputation; the other mates of its element set are
// opened and the set's references cleared.
//
// A closure mate (the services' closure test of the mate or its partner, or
// a mate of priority 1 on a design with five-fold closure data) is opened by
// the closure code through the services' closure unmating: the made mates
// of its closure at or above its priority are recorded first, and nothing
// else happens. A bottom mate of a bag closure is opened as any other and
// then the whole bag bottom through the services' bag opening. Without the
// closure unmating for a closure mate, or without the bag entries for a
// design with a bag closure, unglueMate changes nothing and answers
// kUnglueNeedsClosureCode.
// The caller frees the scene's shadow image and ends the undo step.
#include <cstdint>

#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct StateSnapshot;

inline constexpr int32_t kUnglueDone = 1;
inline constexpr int32_t kUnglueNothing = 0;            // no mate or no design
inline constexpr int32_t kUnglueNeedsClosureCode = -1;  // a closure or bag-closure mate: nothing changed

// The priority whose made mates are opened with the mate (4 of them stay
// when the limit is 2).
inline constexpr int16_t kSnapMatePriority = 4;

// Opens the mate; `step` may be null (nothing recorded).
[[nodiscard]] int32_t unglueMate(engine::EngineContext* workspace, Mate* mate, StateSnapshot* step,
                                 const MateServices& services = mateServices());

}  // namespace fold
