/*
 * Builds a bend record with its point arrays and frees it together with them and the ends' element
 * lists.
 */
#include "fold/model/bend_data.h"

#include <algorithm>

#include "engine/geometry/item_list.h"

namespace fold {

BendData* newBendData(int32_t endCount, const int32_t* pointCounts) {
  auto* data = new BendData();
  // After the clamp, pointCounts is read for at most three ends; a count of zero or less leaves
  // that end without an array.
  data->endCount = std::clamp<int32_t>(endCount, 0, kMaxBendEnds);
  for (int32_t e = 0; e < data->endCount; ++e) {
    BendEnd& end = data->ends[e];
    end.pointCount = std::max<int32_t>(pointCounts[e], 0);
    end.points = end.pointCount > 0 ? new BendPoint[end.pointCount]() : nullptr;
  }
  return data;
}

void freeBendData(BendData** slot) {
  BendData* data = *slot;
  if (!data) return;
  for (BendEnd& end : data->ends) {
    engine::freeItemList(&end.elements);
    delete[] end.points;
    end.points = nullptr;
  }
  delete data;
  *slot = nullptr;
}

}  // namespace fold
