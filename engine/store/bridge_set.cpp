/*
 * Counts the holders of a BridgeSet and deletes it at the last release.
 */
#include "engine/store/bridge_set.h"

namespace engine {

void retainBridgeSet(BridgeSet* set) {
  if (set) ++set->refCount;
}

void releaseBridgeSet(BridgeSet* set) {
  if (!set) return;
  if (--set->refCount <= 0) delete set;
}

}  // namespace engine
