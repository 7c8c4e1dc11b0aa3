#include "engine/base/bridge_codes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"

namespace engine {

namespace {
constexpr float kTol = kPointTolerance;
}  // namespace

BridgeSet* setLineBridgesPlain(const BridgeLayout* layout, Item* line) {
  // A layout without widths of its own is stored as it is (no copy).
  if (!layout || layout->perWidth == 0) return setLineBridges(layout, line);
  BridgeLayout plain = *layout;
  plain.perWidth = 0;
  return setLineBridges(&plain, line);
}

int removeDuplicateBridge(BridgeLayout& l) {
  if (l.mode != 3 || l.bridgeCount < 2) return 0;
  const int count = std::min<int>(l.bridgeCount, kMaxLayoutBridges);
  for (int i = count - 1; i >= 1; --i) {
    if (std::fabs(l.bridgePositions[i] - l.bridgePositions[i - 1]) < kTol) {
      for (int j = i; j + 1 < count; ++j) {
        l.bridgePositions[j] = l.bridgePositions[j + 1];
        l.bridgeWidths[j] = l.bridgeWidths[j + 1];
      }
      l.bridgeCount = static_cast<std::int16_t>(count - 1);
      return 1;
    }
  }
  return 0;
}

void makeBridgePositionsExplicit(float length, BridgeLayout& l) {
  if (l.mode == 3) return;
  int n = std::clamp<int>(l.bridgeCount, 0, kMaxLayoutBridges);
  if (l.mode <= 0 || l.mode > 3) n = 0;
  if (n == 1) {
    l.bridgePositions[0] = length / 2.0f;
  } else if (n > 1 && l.mode == 1) {
    const float step = length / float(n);
    for (int i = 0; i < n; ++i) l.bridgePositions[size_t(i)] = step / 2.0f + float(i) * step;
  } else if (n > 1) {
    const float p = l.bridgePositions[0];
    const float step = (length - 2.0f * p) / float(n - 1);
    for (int i = 0; i < n; ++i) l.bridgePositions[size_t(i)] = p + float(i) * step;
  }
  std::fill_n(l.bridgeWidths.begin(), n, l.bridgeWidth);
  l.bridgeCount = static_cast<std::int16_t>(n);
  l.mode = 3;
}

namespace {

// Template positions less the offset that fall on a line of the length: the
// negative ones skipped, the rest up to the first at or beyond the length.
int positionsOnLine(const float* from, int count, float offset, float length, float* to, int capacity) {
  int n = 0;
  for (int i = 0; i < count && n < capacity; ++i) {
    const float p = from[i] - offset;
    if (p < 0.0f) continue;
    if (p >= length) break;
    to[n++] = p;
  }
  return n;
}

}  // namespace

void setBridgesFromTemplate(LineItem& line, const BridgeLayout& from, float offset) {
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  l.mode = from.mode;
  l.bridgeWidth = from.bridgeWidth;
  l.bridgeCount = static_cast<std::int16_t>(positionsOnLine(from.bridgePositions.data(),
                                                            std::clamp<int>(from.bridgeCount, 0, kMaxLayoutBridges),
                                                            offset, line.geometry.length, l.bridgePositions.data(),
                                                            kMaxLayoutBridges));
  l.perWidth = 0;
  setLineBridges(&l, &line);
}

void setNicksFromTemplate(LineItem& line, const BridgeLayout& from, float offset) {
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  l.nickWidth = from.nickWidth;
  l.nickSide = from.nickSide;
  l.nickCount = static_cast<std::int16_t>(positionsOnLine(from.nickPositions.data(),
                                                          std::clamp<int>(from.nickCount, 0, kMaxLayoutNicks), offset,
                                                          line.geometry.length, l.nickPositions.data(),
                                                          kMaxLayoutNicks));
  l.perWidth = 0;
  setLineBridges(&l, &line);
}

void removeListNicks(Item* list) {
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || !line->bridges || line->bridges->nickCount <= 0) continue;
    BridgeLayout l;
    lineBridgeLayout(line, l);
    l.nickCount = 0;
    setLineBridges(&l, line);
  }
}

void applyEndBridgeCode(LineItem& line, BridgeLayout& l) {
  const int code = l.bridgeCount;
  if (code < 252 || code > 254) return;
  const float b = l.bridgeWidth;
  SegmentGeom& g = line.geometry;
  const bool atStart = code == 252 || code == 254;
  const bool atEnd = code == 253 || code == 254;
  if (g.radius < 0.0f) {
    const float len = g.length > 0.0f ? g.length : hypotLength(g.end - g.start);
    if (len > 0.0f) {
      const float ux = (g.end.x - g.start.x) / len, uy = (g.end.y - g.start.y) / len;
      if (atStart) g.start = Point2D{g.start.x - ux * b, g.start.y - uy * b};
      if (atEnd) g.end = Point2D{g.end.x + ux * b, g.end.y + uy * b};
    }
    g.length = hypotLength(g.end - g.start);
  } else if (g.radius > 0.0f) {
    const float step = b / g.radius * (g.sweep < 0.0f ? -1.0f : 1.0f);
    float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    if (atStart) {
      a0 -= step;
      g.sweep += step;
    }
    if (atEnd) g.sweep += step;
    g.start = Point2D{g.centre.x + g.radius * std::cos(a0), g.centre.y + g.radius * std::sin(a0)};
    g.end = Point2D{g.centre.x + g.radius * std::cos(a0 + g.sweep),
                    g.centre.y + g.radius * std::sin(a0 + g.sweep)};
    g.length = std::fabs(g.sweep) * g.radius;
  }
  const float len = g.length;
  int n = 0;
  if (atStart) {
    l.bridgePositions[n] = b / 2;
    l.bridgeWidths[n++] = b;
  }
  if (atEnd) {
    l.bridgePositions[n] = len - b / 2;
    l.bridgeWidths[n++] = b;
  }
  l.bridgeCount = static_cast<std::int16_t>(n);
  l.mode = 3;
  line.bridgeMode = 3;
}

std::int16_t autoBridgeCount(float length, bool arc) {
  const double x = static_cast<double>(length) + kPointToleranceD;
  if (arc) return x < 60.0 ? 0 : 1;
  if (x < 20.0) return 0;
  if (x < 80.0) return 1;
  if (x < 300.0) return 2;
  if (length <= 300.0f) return 3;
  // Lengths past any count a line can hold (and NaN) are not converted.
  const double steps = (x - 300.0) / 220.0;
  if (!(steps < 32764.0)) return steps != steps ? 0 : 32767;
  return static_cast<std::int16_t>(3 + static_cast<int>(steps));
}

}  // namespace engine
