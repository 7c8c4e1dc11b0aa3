// Keeping a line's bridges and nicks valid when its length changes.
#include <cmath>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;

template <typename Array>
void eraseAt(Array& values, int count, int index) {
  for (int i = index; i + 1 < count; ++i) values[i] = values[i + 1];
}

void removeBridge(BridgeLayout& l, int index) {
  eraseAt(l.bridgePositions, l.bridgeCount, index);
  eraseAt(l.bridgeWidths, l.bridgeCount, index);
  --l.bridgeCount;
}

void removeNick(BridgeLayout& l, int index) {
  eraseAt(l.nickPositions, l.nickCount, index);
  eraseAt(l.nickWidths, l.nickCount, index);
  --l.nickCount;
}

// Drops the leading entries [0, count) of a layout's bridges or nicks.
void dropLeadingBridges(BridgeLayout& l, int count) {
  for (int i = 0; i < count; ++i) removeBridge(l, 0);
}

void dropLeadingNicks(BridgeLayout& l, int count) {
  for (int i = 0; i < count; ++i) removeNick(l, 0);
}

bool explicitBridgesBad(const BridgeLayout& l, float length, float c, float f, float h) {
  const int n = l.bridgeCount;
  const float first = l.bridgePositions[0];
  const float last = l.bridgePositions[n - 1];
  if (first < -c / 2.0f - kTol || last > length + c / 2.0f + kTol) return true;
  if (n > 1 && (last - first) / static_cast<float>(n - 1) < h) return true;
  for (int i = 1; i < n; ++i) {
    if (l.bridgePositions[i] - l.bridgePositions[i - 1] < f) return true;
  }
  return false;
}

// Centred bridges: as many as fit.
bool fitCentredBridges(BridgeLayout& l, float length, float c, float h, int g) {
  bool changed = false;
  const int k = l.sideCode;
  auto fits = [&](int n) {
    if (n == 1) return k < 1 ? !(c > 0.8f * length) : !(length < h);
    const float share = length / static_cast<float>(n);
    return (k > 0 || g < 2) ? !(h > share) : !(3.0f * c > share);
  };
  while (l.bridgeCount > 0 && !fits(l.bridgeCount)) {
    --l.bridgeCount;
    changed = true;
  }
  if (l.bridgeCount == 0 && (l.bridgeWidth != 0.0f || l.mode != 0 || l.sideCode != 0)) {
    l.bridgeWidth = 0.0f;
    l.mode = 0;
    l.sideCode = 0;
    changed = true;
  }
  return changed;
}

bool distributeLayoutBridges(BridgeLayout& l, int code, int g, float length, float previous,
                             bool lengthChanged, float c, float f, float h) {
  if (l.bridgeCount == 0) {
    if (l.mode == 0) return false;
    l.mode = 0;
    return true;
  }
  bool changed = false;
  bool explicitChanged = false;
  if (l.mode == 3 && lengthChanged) {
    if (g == 1) {
      for (int i = 0; i < l.bridgeCount; ++i) l.bridgePositions[i] *= length / previous;
      explicitChanged = true;
    } else if (code == 2 || code == 4) {
      for (int i = 0; i < l.bridgeCount; ++i) {
        if (l.bridgePositions[i] >= length + c / 2.0f) {
          l.bridgeCount = static_cast<int16_t>(i);
          break;
        }
      }
      explicitChanged = true;
    } else if (code == 3 || code == 5) {
      int leading = 0;
      for (int i = 0; i < l.bridgeCount; ++i) l.bridgePositions[i] += length - previous;
      while (leading < l.bridgeCount && l.bridgePositions[leading] < -c / 2.0f) ++leading;
      dropLeadingBridges(l, leading);
      explicitChanged = true;
    }
    if (l.bridgeCount == 0) {
      l.mode = 0;
      return true;
    }
    if (explicitBridgesBad(l, length, c, f, h)) {
      l.mode = 1;
      fitCentredBridges(l, length, c, h, g);
      return true;
    }
    if (explicitChanged) return true;
  }
  if ((code == 4 || code == 5) && l.bridgeCount > 1) {
    const int n = l.bridgeCount;
    const float q = static_cast<float>(n) * (length + kTol) / previous;
    int count = static_cast<int>(q + 0.5f);
    if (count + static_cast<int>((previous - length + kTol) / previous * n + 0.5f) < n) {
      count = static_cast<int>(q + 1.0f);
    }
    if (count < n) {
      l.bridgeCount = static_cast<int16_t>(count);
      changed = true;
    }
  }
  if (l.mode == 2) {
    const float p = l.bridgePositions[0];
    while (l.bridgeCount > 1 &&
           3.0f * c > (length - 2.0f * p) / static_cast<float>(l.bridgeCount - 1)) {
      --l.bridgeCount;
      changed = true;
    }
    if (l.bridgeCount <= 1) {
      l.mode = 1;
      changed = true;
    }
  }
  if (l.mode == 1) changed = fitCentredBridges(l, length, c, h, g) || changed;
  return changed;
}

bool distributeLayoutNicks(BridgeLayout& l, int code, int g, float length, float previous,
                           bool lengthChanged) {
  bool changed = false;
  const float w = l.nickWidth;
  if (lengthChanged && l.nickCount > 0) {
    if (g == 1) {
      for (int i = 0; i < l.nickCount; ++i) l.nickPositions[i] *= length / previous;
      changed = true;
    } else if (code == 2 || code == 4) {
      for (int i = 0; i < l.nickCount; ++i) {
        if (l.nickPositions[i] >= length - w / 2.0f) {
          l.nickCount = static_cast<int16_t>(i);
          break;
        }
      }
      changed = true;
    } else if (code == 3 || code == 5) {
      for (int i = 0; i < l.nickCount; ++i) l.nickPositions[i] += length - previous;
      int leading = 0;
      while (leading < l.nickCount && l.nickPositions[leading] < w / 2.0f) ++leading;
      dropLeadingNicks(l, leading);
      changed = true;
    }
  }
  if (code != 6 && l.nickCount > 0) {
    if (l.nickPositions[0] < -kTol) {
      removeNick(l, 0);
      changed = true;
    }
    if (l.nickCount > 0 && l.nickPositions[l.nickCount - 1] > length + kTol) {
      --l.nickCount;
      changed = true;
    }
  }
  for (int i = 1; i < l.nickCount;) {
    const float least = l.perWidth ? 0.625f * (l.nickWidths[i - 1] + l.nickWidths[i]) : 1.25f * w;
    if (std::fabs(l.nickPositions[i] - l.nickPositions[i - 1]) < least) {
      l.nickPositions[i - 1] = (l.nickPositions[i - 1] + l.nickPositions[i]) / 2.0f;
      removeNick(l, i);
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

}  // namespace

void distributeBridges(int code, float previousLength, LineItem& line) {
  if (!line.bridges) return;
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  if (l.bridgeCount == 0 && l.nickCount == 0) return;
  const float length = line.geometry.length;
  if (length < kTol || previousLength < kTol) {
    setLineBridges(nullptr, &line);
    return;
  }
  const int g = code == 6 ? 1 : code;
  bool changed = removeDuplicateBridge(l) == 1;
  const float c = l.bridgeWidth;
  const int k = l.sideCode;
  float f = 1.25f * c;
  if (k == 2) {
    f = 2.25f * c;
  } else if (k >= 3 && k < 30) {
    f = 3.25f * c;
  }
  if (code > 0 && k >= 1 && k < 30) f += 6.0f * c;
  const float h = (g < 2 || k > 0) ? f : (l.mode == 3 ? 1.25f * c : 3.0f * c);
  const bool lengthChanged = std::fabs(length - previousLength) > kTol;

  changed = distributeLayoutBridges(l, code, g, length, previousLength, lengthChanged, c, f, h) ||
            changed;
  changed = distributeLayoutNicks(l, code, g, length, previousLength, lengthChanged) || changed;
  if (changed) setLineBridges(&l, &line);
}

void revalidateListBridges(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (LineItem* line = asLine(item)) distributeBridges(1, line->geometry.length, *line);
  }
}

float bridgeWidthForSideKind(int kind, float width) {
  if (kind == 0) return width;
  if (kind == 4) return 1.8229166f * width;
  double angle = 0.0;
  if (kind == 2) {
    angle = 0.5235987156629562;
  } else if (kind >= 3) {
    angle = 0.7853980734944344;
  }
  const double x = width;
  return float(x + 2.0 * x * std::tan(angle));
}

}  // namespace engine
