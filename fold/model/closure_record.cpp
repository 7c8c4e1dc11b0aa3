#include "fold/model/closure_record.h"

#include <cstddef>

namespace fold {

const ClosurePointSet& closurePointSetOfFace(const ClosureRecord& closure, const Face* face) {
  for (size_t i = 0; i < closure.faceSlots.size(); ++i)
    if (face && closure.faceSlots[i] == face) return closure.pointSets[i];
  return closure.pointSets[3];
}

}  // namespace fold
