/*
 * Releases a pending placement record, freeing the snapshot it owns before itself.
 */
#include "fold/model/pending_placement.h"

#include "fold/model/snapshot.h"

namespace fold {

void freePendingPlacement(PendingPlacement** slot) {
  if (!slot || !*slot) return;
  freeSnapshot(&(*slot)->before);
  delete *slot;
  *slot = nullptr;
}

}  // namespace fold
