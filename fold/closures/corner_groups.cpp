// Fold groups made from corners, the shape of a four-fold corner, the gusset
// angle test of a five-fold corner and a corner's faces from its folds.
#include <cstdint>

#include "fold/closures/fold_corners.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"

namespace fold {

int16_t classifyCornerFolds(engine::Point2D, Fold* const*, int16_t* smallest, int16_t* second,
                            float* smallestAngle) {
  *smallest = 0;
  *second = 0;
  *smallestAngle = 3.1415927f;
  return 0;
}

int16_t isInfoldGroup(FoldGroup*) {
  return 0;
}

void makeCornerFoldGroup(SceneDesign*, int32_t, const FoldCorner&, FoldGroup*) {}

FoldGroup* makeTopFoldGroup(SceneDesign*, const FoldCorner&, int32_t) {
  return nullptr;
}

bool checkGussetCornerAngles(const SceneDesign*, const FoldCorner*, int32_t) {
  return false;
}

void fillCornerFaces(FoldCorner*) {}

}  // namespace fold
