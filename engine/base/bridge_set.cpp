#include "engine/base/bridge_set.h"

#include "engine/base/bridge_layout.h"

namespace engine {

void retainBridgeSet(BridgeSet* set) {
  if (set) ++set->refCount;
}

void releaseBridgeSet(BridgeSet* set) {
  if (!set) return;
  if (--set->refCount <= 0) {
    unlinkStoredBridgeSet(set);
    delete set;
  }
}

}  // namespace engine
