#include "fold/solver/bend_geometry.h"

#include <algorithm>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {

int32_t solveParallelGroup(const GroupEntry& entry, std::span<float> angles) {
  const int32_t n = std::min<int32_t>({entry.group->foldCount, kGroupEntrySlots, static_cast<int32_t>(angles.size())});
  bool anyFree = false;
  int32_t driver = -1;
  int32_t driverState = -1;
  for (int32_t s = 0; s < n; ++s) {
    const FoldTarget* t = entry.slots[s];
    const Fold* fold = entry.group->folds[s];
    angles[s] = t ? t->angle : fold ? fold->angle : 0.0f;
    if (!t) continue;
    anyFree = anyFree || t->state == kTargetFree;
    const int32_t state = std::min<int32_t>(t->state, kTargetSolvedUnchanged);
    if (state > driverState) driverState = state, driver = s;
  }
  if (!anyFree || driver < 0) return 1;
  for (int32_t s = 0; s < n; ++s) {
    const FoldTarget* t = entry.slots[s];
    if (s != driver && t && t->state <= kTargetSolvedUnchanged) angles[s] = angles[driver];
  }
  return 1;
}

}  // namespace fold
