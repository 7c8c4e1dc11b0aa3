#pragma once
// A line's bridge and nick layout as stored: shared by every line with an
// equal layout and counted by references (each line pointing to it holds one).
#include <cstdint>
#include <vector>

namespace engine {

struct BridgeSet {
  int16_t bridgeMode = 0;
  int16_t sideCode = 0;
  int16_t bridgeCount = 0;
  int16_t nickCount = 0;
  int16_t nickSide = 0;
  int16_t perWidth = 0;
  int32_t refCount = 0;
  float bridgeWidth = 0.0f;
  float nickWidth = 0.0f;
  BridgeSet* link = nullptr;
  // Nick positions, stored bridge positions, then (with perWidth) the
  // per-nick and per-bridge widths.
  std::vector<float> values;
};

// One more reference to the set (nothing for null).
void retainBridgeSet(BridgeSet* set);
// Drops one reference; the set is freed when the last one goes.
void releaseBridgeSet(BridgeSet* set);

}  // namespace engine
