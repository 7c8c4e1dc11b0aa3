/*
 * Turns a failed check of internal state into a thrown FoldFault. foldCheck throws when its
 * condition is true, the reverse of an assert.
 */
#include "fold/model/fold_check.h"

namespace fold {

void foldCheck(bool condition, const char* stepLabel) {
  if (condition) throw FoldFault(stepLabel);
}

void indexCheck(int64_t index, int64_t count, const char* stepLabel) {
  if (index < 0 || index >= count) throw FoldFault(stepLabel);
}

}  // namespace fold
