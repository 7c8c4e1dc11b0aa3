#pragma once
// A line's bridge and nick layout as stored: shared by every line with an
// equal layout and counted by references (each line pointing to it holds
// one; copyItem takes another, freeItem gives its one back). The sharing
// table that finds equal sets is in bridge_layout.h.
//
// Sets are kept in four size classes by the number of values they hold
// (room for 2, 6, 16 or 840). A set whose last reference goes leaves the
// table and waits on the free list of its class for the next set of that
// class (under AddressSanitizer its fields are marked unusable meanwhile);
// freeBridgeSetPools gives the waiting sets back to the heap when the engine
// stops. Engine-wide state, used under the engine lock.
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
  // The next set of the same table bucket, or of the same free list.
  BridgeSet* link = nullptr;
  // Nick positions, stored bridge positions (all of them in mode 3, the
  // first in mode 2), then (with perWidth) the per-nick and per-bridge
  // widths.
  std::vector<float> values;
  int8_t sizeClass = 0;  // 0..3, by the room for values
};

constexpr int kBridgeSetClasses = 4;
// The size class of a set holding that many values: below 2, 6, 16, else 3.
int bridgeSetClassOf(int valueCount);
// The number of values a set of the class has room for: 2, 6, 16, 840.
int bridgeSetClassRoom(int sizeClass);

// A set with every field zero and room for the values, from the free list
// of its class or newly allocated. It is in no table.
BridgeSet* takeBridgeSet(int valueCount);
// One more reference to the set (nothing for null).
void retainBridgeSet(BridgeSet* set);
// Drops one reference: when the count falls from 1 to 0 the set leaves the
// sharing table and goes to the free list of its class. A set that holds no
// reference (one stored without a line) is left as it is; null is ignored.
void releaseBridgeSet(BridgeSet* set);

// Sets waiting on the free list of the class.
int freeBridgeSetCount(int sizeClass);
// Whether the set waits on a free list (a walk; for checks and tests).
bool bridgeSetIsFree(const BridgeSet* set);
// Gives every waiting set back to the heap and empties the free lists
// (engine shutdown).
void freeBridgeSetPools();

}  // namespace engine
