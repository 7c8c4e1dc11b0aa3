// Corners sorted into closures: groups of corners that share folds, merged,
// ordered by size and chained, and the folds of each corner turned to follow
// the chain.
#include <cstdint>

#include "fold/closures/fold_corners.h"
#include "fold/model/fold.h"

namespace fold {

int32_t makeGroup5Folds(SceneDesign*, const FoldCorner*, int32_t, int32_t firstGroup, CornerGroup*,
                        FoldPairs*) {
  return firstGroup;
}

Fold* findSharedFold(const FoldPairs*, const FoldCorner&, const FoldCorner&) {
  return nullptr;
}

bool linkCornerPair(FoldPairs*, const FoldCorner*, int32_t, int32_t, int32_t) {
  return false;
}

void alignCornerFolds(SceneDesign*, FoldCorner*, int32_t, const FoldPairs*, bool) {}

}  // namespace fold
