#pragma once
// Checks that face finding and the fold stack run on the folds of a design
// once they are prepared: a curved crease that is all but straight made
// straight, and folds drawn over lines of more than one line type marked.
#include <cstdint>

namespace fold {

struct Fold;
struct SceneDesign;

// A curved fold (kind 2) whose first line is a crease (line type 2, 8, 223
// or 224) and that is no v-notch: when its lines are less than 1 % longer
// than the straight line between their ends, it becomes a plain fold (kind
// 0) along that straight line (one line of its first line's type) and the
// answer is 0; else 1. Any other fold answers 0 unchanged.
int32_t straightenCreaseFold(Fold* fold);

// Sets the mixed-line-types mark of every fold of the design that has two
// consecutive lines of different positive line types.
void markMixedTypeFolds(SceneDesign* design);

}  // namespace fold
