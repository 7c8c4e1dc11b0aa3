// The corners of a flat design where four or five creases meet.
#include "fold/closures/fold_corners.h"

#include <cstdint>

#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

void collectFoldCorners(SceneDesign*, FoldCorner*, FoldCorner*, int32_t* fourCount, int32_t* fiveCount,
                        int32_t, Fold**, int32_t*) {
  *fourCount = 0;
  *fiveCount = 0;
}

int32_t findAlignedCorner(const FoldCorner*, int32_t, int32_t, int32_t) {
  return -1;
}

void fillCornerFifthFace(FoldCorner*) {}

}  // namespace fold
