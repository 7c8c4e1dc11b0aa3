#pragma once
// Which of the creases recorded while a design was sorted into parts an
// item of a fold came from.
#include <cstdint>
#include <vector>

#include "fold/creases/folds_from_creases.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

// The index in the recorded creases of the crease the item came from, -1
// when none. A straight item matches a crease whose two ends and middle lie
// within 0.02 of it, or, when its own middle lies within 0.02 of the crease,
// whose item holds its two ends and middle the same way; the first such
// crease standing for a saved fold (its identity's design above 0) is the
// answer. Otherwise two probes are made, the point the smaller of half the
// item's length and 3 along it, then the item's middle: the first crease
// that a probe meets answers (a second one it meets goes to second) - a
// straight crease when its line passes within 0.02 of the probe and the
// probe lies more than 0.1 inside its ends, any other crease when its item
// passes within 0.05 of the probe. second, when given, is -1 unless set.
int32_t creaseIndexOf(const std::vector<RecordedCrease>& creases, const engine::Item* item, int32_t* second);

}  // namespace fold
