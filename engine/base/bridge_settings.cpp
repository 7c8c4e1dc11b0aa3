/*
 * Turns a line's length into a bridge count and width and stores them on the line. The entry point
 * starts from the line's present layout, changes its side code and bridge fields and passes it to
 * setLineBridges. The count comes from a table or from the free length between the end distances;
 * the width is looked up only when the count is above zero.
 */
#include "engine/base/bridge_settings.h"

#include <algorithm>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr int kMaxCountByTable = 100;
constexpr int kMaxCountBySpacing = 300;

// A quotient turned into a whole count, with anything above the cap (or not
// a number, from an empty spacing) giving the cap.
int cappedCount(double value, int cap) {
  // Testing before the cast matters, since converting a double that is too large for int, or not a
  // number, is undefined.
  if (!(value <= cap)) return cap;
  return value < 0.0 ? 0 : int(value);
}

}  // namespace

int bridgeCountFromSettings(const BridgeSettings& settings, float length, bool arc) {
  const std::array<float, 5>& table = arc ? settings.arcCounts : settings.lineCounts;
  const float b = length + kTol;
  int c = 0;
  while (c < 5 && table[c] != 0.0f && table[c] <= b) ++c;
  const bool stoppedAbove = c < 5 && table[c] != 0.0f;
  if (stoppedAbove || c < 2) return c;
  const float d = table[c - 1];
  const float before = table[c - 2];
  if (length <= d) return c;
  // With the last two limits at 300 and 600, a length of 950 gives about 350 / 300, so one bridge
  // more than the table's own count.
  const int extra = cappedCount((double(b) - d) / (double(d) - before), kMaxCountByTable);
  return std::min(kMaxCountByTable, c + extra);
}

float bridgeWidthFromSettings(const BridgeSettings& settings, float length) {
  float width = settings.widths[0] < kTol ? settings.widths[1] : settings.widths[0];
  for (int i = 1; i <= 4; ++i) {
    const float threshold = settings.thresholds[i - 1];
    if (threshold == 0.0f || length + kTol < threshold) break;
    width = settings.widths[i];
  }
  return width;
}

BridgeSet* autoBridgeLineBySettings(const BridgeSettings& s, LineItem& line) {
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  layout.sideCode = 0;
  const float length = line.geometry.length;
  int count = 0;
  if (s.autoMode == 1) {
    count = bridgeCountFromSettings(s, length, line.geometry.radius >= 0.0f);
    layout.mode = count > 0 ? 1 : 0;
  } else if (s.autoMode != 0 && length >= s.leastLength) {
    const float free = length - 2.0f * s.endDistance;
    if (s.leastMultiFree > free) {
      layout.mode = 1;
      count = 1;
    } else {
      layout.mode = 2;
      if (free < s.shortFree) {
        layout.bridgePositions[0] = length * s.shortPosition;
        // Short lines keep the count they already had; with none, the branch below clears the
        // bridges.
        count = layout.bridgeCount;
      } else {
        layout.bridgePositions[0] = s.endDistance;
        // With spacing 50, a free length of 100 gives just under 4, cut to 3; without the
        // tolerance taken off it would be 4.
        count = free <= s.spacing ? 2 : cappedCount((double(free) - kTol) / s.spacing + 2.0, kMaxCountBySpacing);
      }
    }
  }
  if (count > 0) {
    layout.bridgeCount = int16_t(count);
    layout.bridgeWidth = bridgeWidthFromSettings(s, length);
  } else {
    layout.mode = 0;
    layout.bridgeCount = 0;
    layout.bridgeWidth = 0.0f;
  }
  return setLineBridges(&layout, &line);
}

}  // namespace engine
