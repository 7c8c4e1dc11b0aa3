#include "engine/base/bridge_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/base/tolerances.h"

namespace engine {

namespace {

constexpr int kBuckets = 40;
constexpr float kTol = kPointTolerance;

std::array<BridgeSet*, kBuckets> gTable{};

// x as whole hundredths: int(x * 100 + 0.005) in double. Values beyond the
// range of int (and NaN, as 0) are held at its ends rather than converted.
std::int64_t hundredths(float x) {
  const double v = static_cast<double>(x) * 100.0 + kPointToleranceD;
  if (!(v == v)) return 0;
  constexpr double kLow = static_cast<double>(INT_MIN), kHigh = static_cast<double>(INT_MAX);
  return static_cast<std::int64_t>(std::clamp(v, kLow, kHigh));
}

bool near(float a, float b) { return std::fabs(a - b) < kTol; }

// One hash over the fields and values that a layout and a stored set share.
template <typename WidthOf>
int hashOf(int mode, int side, int bridges, int nicks, bool flag, float bridgeWidth,
           float nickWidth, const float* nickPositions, const float* bridgePositions,
           int storedBridges, WidthOf widthOf) {
  // Sums of hundredths of any size: 64-bit, where they cannot overflow, and
  // equal to the int sums for every value that int would hold.
  std::int64_t h = (flag ? 0 : hundredths(nickWidth)) + 19 * std::int64_t{bridges} + 101 * std::int64_t{nicks} +
                   17 * std::int64_t{side} + ((flag ? 0 : hundredths(bridgeWidth)) + 13 * std::int64_t{mode}) % 10007;
  // Own widths exist only with the flag.
  auto add = [&](float position, bool bridge, int i) {
    const std::int64_t step = (h % 10037) + 13 * (hundredths(position) + 20001);
    h = flag ? step % 10037 + 13 * hundredths(widthOf(bridge, i)) : step;
  };
  for (int i = 0; i < nicks; ++i) add(nickPositions[i], false, i);
  for (int i = 0; i < storedBridges; ++i) add(bridgePositions[i], true, i);
  return static_cast<int>((h < 0 ? -h : h) % kBuckets);
}

int clampCount(int count, int capacity) { return std::clamp(count, 0, capacity); }

// Width normalisation of a layout with its own width per bridge and nick.
void normaliseWidths(BridgeLayout& l) {
  bool differ = false;
  if (l.mode == 3) {
    if (l.bridgeCount > 0) {
      float widest = l.bridgeWidths[0];
      for (int i = 1; i < l.bridgeCount; ++i) {
        if (l.bridgeWidths[i] > widest + kTol) widest = l.bridgeWidths[i];
        if (!near(l.bridgeWidths[i], l.bridgeWidths[0])) differ = true;
      }
      l.bridgeWidth = widest;
    } else {
      l.mode = 0;
      l.bridgeWidth = 0.0f;
    }
  }
  if (l.nickCount > 0) {
    float width = l.nickWidths[0];
    for (int i = 1; i < l.nickCount; ++i) {
      if (!near(l.nickWidths[i], l.nickWidths[i - 1])) width = l.nickWidths[i];
      if (!near(l.nickWidths[i], l.nickWidths[0])) differ = true;
    }
    l.nickWidth = width;
  } else {
    l.nickWidth = 0.0f;
  }
  if (!differ) l.perWidth = 0;
}

bool setMatches(const BridgeSet& s, const BridgeLayout& l) {
  if (s.bridgeMode != l.mode || s.sideCode != l.sideCode || s.bridgeCount != l.bridgeCount ||
      s.nickCount != l.nickCount || s.nickSide != l.nickSide || s.perWidth != l.perWidth) {
    return false;
  }
  const bool flag = l.perWidth != 0;
  if ((!flag || l.mode == 1 || l.mode == 2) && !near(s.bridgeWidth, l.bridgeWidth)) return false;
  if (!flag && l.nickCount > 0 && !near(s.nickWidth, l.nickWidth)) return false;
  const int k = storedBridgePositions(l.mode, l.bridgeCount);
  const int n = l.nickCount;
  const size_t needed = static_cast<size_t>(n + k) * (flag ? 2 : 1);
  if (s.values.size() < needed) return false;
  const float* v = s.values.data();
  for (int i = 0; i < n; ++i) {
    if (!near(v[i], l.nickPositions[i])) return false;
  }
  for (int i = 0; i < k; ++i) {
    if (!near(v[n + i], l.bridgePositions[i])) return false;
  }
  if (flag) {
    for (int i = 0; i < n; ++i) {
      if (!near(v[n + k + i], l.nickWidths[i])) return false;
    }
    for (int i = 0; i < k; ++i) {
      if (!near(v[2 * n + k + i], l.bridgeWidths[i])) return false;
    }
  }
  return true;
}

BridgeSet* newStoredSet(const BridgeLayout& l) {
  const int values = (l.nickCount + storedBridgePositions(l.mode, l.bridgeCount)) * (l.perWidth ? 2 : 1);
  BridgeSet* s = takeBridgeSet(values);
  s->bridgeMode = l.mode;
  s->sideCode = l.sideCode;
  s->bridgeCount = l.bridgeCount;
  s->nickCount = l.nickCount;
  s->nickSide = l.nickSide;
  s->perWidth = l.perWidth;
  s->bridgeWidth = l.bridgeWidth;
  s->nickWidth = l.nickWidth;
  const int k = storedBridgePositions(l.mode, l.bridgeCount);
  const int n = l.nickCount;
  s->values.assign(l.nickPositions.begin(), l.nickPositions.begin() + n);
  s->values.insert(s->values.end(), l.bridgePositions.begin(), l.bridgePositions.begin() + k);
  if (l.perWidth) {
    s->values.insert(s->values.end(), l.nickWidths.begin(), l.nickWidths.begin() + n);
    s->values.insert(s->values.end(), l.bridgeWidths.begin(), l.bridgeWidths.begin() + k);
  }
  return s;
}

}  // namespace

// Called by releaseBridgeSet when the last reference goes.
// A set taken out of the table by clearBridgeSetTable is in no bucket.
void unlinkStoredBridgeSet(BridgeSet* set) {
  for (BridgeSet** link = &gTable[size_t(bridgeSetHash(*set))]; *link; link = &(*link)->link) {
    if (*link == set) {
      *link = set->link;
      set->link = nullptr;
      return;
    }
  }
  set->link = nullptr;
}

int storedBridgePositions(int mode, int bridgeCount) {
  if (mode == 3) return std::max(bridgeCount, 0);
  if (mode == 2) return 1;
  return 0;
}

void expandBridgeSet(int lineMode, const BridgeSet* set, BridgeLayout& out) {
  if (!set || lineMode <= 0) {
    out.mode = lineMode == 4 ? 4 : 0;
    out.sideCode = out.bridgeCount = out.nickCount = out.nickSide = out.perWidth = 0;
    out.bridgeWidth = out.nickWidth = 0.0f;
    if (!set || set->nickCount <= 0) return;
  }
  out.mode = set->bridgeMode;
  out.sideCode = set->sideCode;
  out.bridgeCount = static_cast<int16_t>(clampCount(set->bridgeCount, kMaxLayoutBridges));
  out.nickCount = static_cast<int16_t>(clampCount(set->nickCount, kMaxLayoutNicks));
  out.nickSide = set->nickSide;
  out.perWidth = set->perWidth;
  const int n = out.nickCount;
  const int k = storedBridgePositions(out.mode, out.bridgeCount);
  const bool flag = out.perWidth != 0;
  // A set whose values do not cover its counts keeps what it has.
  auto value = [&](size_t i) { return i < set->values.size() ? set->values[i] : 0.0f; };
  for (int i = 0; i < n; ++i) out.nickPositions[i] = value(i);
  for (int i = 0; i < k; ++i) out.bridgePositions[i] = value(n + i);
  out.nickWidth = set->nickWidth;
  if (n == 0 && out.sideCode < 30) out.nickWidth = 0.0f;
  if (out.bridgeCount > 0) {
    out.bridgeWidth = set->bridgeWidth;
  } else {
    out.bridgeWidth = 0.0f;
    out.sideCode = 0;
  }
  if (flag) {
    for (int i = 0; i < n; ++i) out.nickWidths[i] = value(n + k + i);
    for (int i = 0; i < k; ++i) out.bridgeWidths[i] = value(2 * n + k + i);
  } else {
    std::fill_n(out.bridgeWidths.begin(), out.bridgeCount, out.bridgeWidth);
    std::fill_n(out.nickWidths.begin(), n, out.nickWidth);
  }
}

void lineBridgeLayout(const Item* item, BridgeLayout& out) {
  if (const LineItem* line = asLine(item)) {
    expandBridgeSet(line->bridgeMode, line->bridges, out);
    return;
  }
  out.mode = out.sideCode = out.bridgeCount = out.nickCount = out.nickSide = out.perWidth = 0;
  out.bridgeWidth = out.nickWidth = 0.0f;
}

namespace {

// The line whose bridges are about to be replaced, its old set released and
// its bridge mode set; null without an item. False when the item is not a line.
bool detachLineBridges(Item* item, uint8_t mode, LineItem*& line) {
  line = nullptr;
  if (!item) return true;
  line = asLine(item);
  if (!line) return false;
  releaseBridgeSet(line->bridges);
  line->bridges = nullptr;
  line->bridgeMode = mode;
  return true;
}

}  // namespace

BridgeSet* setLineBridges(const BridgeLayout* layout, Item* item) {
  LineItem* line = nullptr;
  if (!detachLineBridges(item, layout ? static_cast<uint8_t>(layout->mode) : 0, line)) return nullptr;
  if (!layout) return nullptr;
  const bool usableBridges = layout->mode > 0 && layout->mode < 4 && layout->bridgeCount > 0 &&
                             layout->bridgeWidth >= kTol;
  if (layout->nickCount <= 0 && !usableBridges) return nullptr;

  BridgeLayout l = *layout;
  l.bridgeCount = static_cast<int16_t>(clampCount(l.bridgeCount, kMaxLayoutBridges));
  l.nickCount = static_cast<int16_t>(clampCount(l.nickCount, kMaxLayoutNicks));
  if (l.perWidth) normaliseWidths(l);

  const int bucket = bridgeSetHash(l);
  BridgeSet* set = gTable[bucket];
  while (set && !setMatches(*set, l)) set = set->link;
  if (!set) {
    set = newStoredSet(l);
    set->link = gTable[bucket];
    gTable[bucket] = set;
  }
  if (line) {
    retainBridgeSet(set);
    line->bridges = set;
    line->bridgeMode = static_cast<uint8_t>(l.mode);
  }
  return set;
}

BridgeSet* setLineCountedBridges(int bridgeCount, float bridgeWidth, Item* item) {
  LineItem* line = nullptr;
  if (!detachLineBridges(item, 1, line)) return nullptr;
  if (bridgeCount <= 0 || bridgeWidth < kTol) return nullptr;
  const int count = clampCount(bridgeCount, kMaxLayoutBridges);
  const int bucket = hashOf(1, 0, count, 0, false, bridgeWidth, 0.0f, nullptr, nullptr, 0,
                            [](bool, int) { return 0.0f; });
  BridgeSet* set = gTable[bucket];
  while (set && !(set->bridgeMode == 1 && set->sideCode == 0 && set->bridgeCount == count && set->nickCount == 0 &&
                  set->nickSide == 0 && set->perWidth == 0 && near(set->bridgeWidth, bridgeWidth))) {
    set = set->link;
  }
  if (!set) {
    set = takeBridgeSet(0);
    set->bridgeMode = 1;
    set->bridgeCount = static_cast<int16_t>(count);
    set->bridgeWidth = bridgeWidth;
    set->link = gTable[bucket];
    gTable[bucket] = set;
  }
  if (line) {
    retainBridgeSet(set);
    line->bridges = set;
  }
  return set;
}

int bridgeSetHash(const BridgeLayout& l) {
  const int k = storedBridgePositions(l.mode, l.bridgeCount);
  return hashOf(l.mode, l.sideCode, l.bridgeCount, l.nickCount, l.perWidth != 0, l.bridgeWidth,
                l.nickWidth, l.nickPositions.data(), l.bridgePositions.data(), k,
                [&](bool bridge, int i) { return bridge ? l.bridgeWidths[i] : l.nickWidths[i]; });
}

int bridgeSetHash(const BridgeSet& s) {
  const int n = std::max<int>(s.nickCount, 0);
  const int k = storedBridgePositions(s.bridgeMode, s.bridgeCount);
  const bool flag = s.perWidth != 0;
  if (s.values.size() < static_cast<size_t>(n + k) * (flag ? 2 : 1)) return 0;
  const float* v = s.values.data();
  return hashOf(s.bridgeMode, s.sideCode, s.bridgeCount, n, flag, s.bridgeWidth, s.nickWidth, v,
                v + n, k, [&](bool bridge, int i) { return bridge ? v[2 * n + k + i] : v[n + k + i]; });
}

void clearBridgeSetTable() {
  for (BridgeSet*& head : gTable) {
    while (BridgeSet* set = head) {
      head = set->link;
      set->link = nullptr;
      // A set no line holds goes; one that lines still hold stays with them
      // and goes to its free list when their last reference does.
      if (set->refCount <= 0) {
        set->refCount = 1;
        releaseBridgeSet(set);
      }
    }
  }
  freeBridgeSetPools();
}

}  // namespace engine
