#pragma once
// The angle rule of folds that move together (fold groups of kind 0) as the
// fold-angle solver applies it.
#include <cstdint>
#include <span>

namespace fold {

struct GroupEntry;

// Fills one angle per slot of the kind-0 group entry (at most 10): each
// starts as its target's angle; when some target is free (state 0), every
// target not solved with a change (state 3) takes the angle of the driver,
// the first target of the highest state counted up to 2. Slots without a
// target keep the fold's own angle. Always 1.
int32_t solveParallelGroup(const GroupEntry& entry, std::span<float> angles);

}  // namespace fold
