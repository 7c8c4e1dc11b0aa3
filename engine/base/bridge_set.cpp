#include "engine/base/bridge_set.h"

#include <array>
#include <cstddef>

#include "engine/base/bridge_layout.h"
#include "engine/base/released_records.h"

namespace engine {

namespace {

constexpr std::array<int, kBridgeSetClasses> kRoom = {2, 6, 16, 840};

struct FreeList {
  BridgeSet* head = nullptr;
  int count = 0;
};
std::array<FreeList, kBridgeSetClasses> gFree{};

// Only the link and the values stay usable while a set waits on its list.
constexpr size_t kPoisonedBytes = offsetof(BridgeSet, link);

void pushFree(BridgeSet* set) {
  set->values.clear();
  FreeList& list = gFree[size_t(set->sizeClass)];
  set->link = list.head;
  markRecordReleased(set, kPoisonedBytes);
  list.head = set;
  ++list.count;
}

}  // namespace

int bridgeSetClassOf(int valueCount) {
  for (int c = 0; c + 1 < kBridgeSetClasses; ++c) {
    if (valueCount < kRoom[size_t(c)]) return c;
  }
  return kBridgeSetClasses - 1;
}

int bridgeSetClassRoom(int sizeClass) { return kRoom[size_t(sizeClass)]; }

BridgeSet* takeBridgeSet(int valueCount) {
  const int sizeClass = bridgeSetClassOf(valueCount);
  FreeList& list = gFree[size_t(sizeClass)];
  BridgeSet* set = list.head;
  if (set) {
    markRecordInUse(set, kPoisonedBytes);
    list.head = set->link;
    --list.count;
    std::vector<float> values = std::move(set->values);
    *set = BridgeSet{};
    set->values = std::move(values);
  } else {
    set = new BridgeSet;
    set->values.reserve(size_t(kRoom[size_t(sizeClass)]));
  }
  set->sizeClass = int8_t(sizeClass);
  return set;
}

void retainBridgeSet(BridgeSet* set) {
  if (set) ++set->refCount;
}

void releaseBridgeSet(BridgeSet* set) {
  if (!set || set->refCount <= 0) return;
  if (--set->refCount > 0) return;
  unlinkStoredBridgeSet(set);
  pushFree(set);
}

int freeBridgeSetCount(int sizeClass) { return gFree[size_t(sizeClass)].count; }

bool bridgeSetIsFree(const BridgeSet* set) {
  for (const FreeList& list : gFree) {
    for (const BridgeSet* s = list.head; s; s = s->link) {
      if (s == set) return true;
    }
  }
  return false;
}

void freeBridgeSetPools() {
  for (FreeList& list : gFree) {
    while (BridgeSet* set = list.head) {
      list.head = set->link;
      markRecordInUse(set, kPoisonedBytes);
      delete set;
    }
    list.count = 0;
  }
}

}  // namespace engine
