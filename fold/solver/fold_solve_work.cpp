#include "fold/solver/fold_solve_work.h"

#include "fold/model/record_lists.h"

namespace fold {

void freeFoldSolveWork(FoldSolveWork* work) {
  if (!work) return;
  freeBuffer(&work->groupEntries);
  freeBuffer(&work->targets);
  work->groupEntryCount = 0;
  work->targetCount = 0;
}

}  // namespace fold
