#pragma once
// A workspace's settings of automatic bridging: how many bridges of what
// width a cutting line gets for its length, from count tables or from a
// spacing. The record is a block of 28 32-bit values in a fixed order.
#include <array>
#include <cstdint>

namespace engine {

struct BridgeSet;
struct LineItem;

struct BridgeSettings {
  std::array<float, 5> widths{};      // bridge width by length step
  float unused = 0.0f;
  std::array<float, 4> thresholds{};  // length from which widths[1..4] hold; 0 ends
  int32_t autoMode = 0;               // 0 none, 1 count tables, other spacing
  std::array<uint8_t, 4> autoOn{};    // first byte: automatic bridging on
  // Upper length limits for 0, 1, 2, 3, 4 bridges; a 0 ends the table.
  std::array<float, 5> lineCounts{};
  std::array<float, 5> arcCounts{};
  // Spacing mode.
  float endDistance = 0.0f;
  float leastMultiFree = 0.0f;   // least free length for more than one bridge
  float spacing = 0.0f;
  float leastLength = 0.0f;      // shorter lines get no bridge
  float shortFree = 0.0f;
  float shortPosition = 0.0f;    // first position of short lines as a factor of the length
};
static_assert(sizeof(BridgeSettings) == 28 * 4);

// Bridges for a line (arc: the arc table) of the length: entry i of the table
// is the upper limit for i bridges; beyond a full table one more bridge per
// last step, at most 100.
int bridgeCountFromSettings(const BridgeSettings& settings, float length, bool arc);
// The width of the last step whose threshold the length reaches.
float bridgeWidthFromSettings(const BridgeSettings& settings, float length);

// The bridge count and width by the settings, without the checks.
BridgeSet* autoBridgeLineBySettings(const BridgeSettings& settings, LineItem& line);

}  // namespace engine
