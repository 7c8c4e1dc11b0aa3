#include "engine/geometry/line_bridges.h"

#include <algorithm>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

// Explicit positions (and their own widths) of the layout in reverse order,
// measured from the other end.
void reversePositions(float length, float* positions, float* widths, int count) {
  for (int i = 0; i < count; ++i) positions[i] = length - positions[i];
  std::reverse(positions, positions + count);
  std::reverse(widths, widths + count);
}

}  // namespace

void mirrorLineBridges(LineItem& line) {
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  bool changed = false;
  if (l.sideCode >= 10 && l.sideCode <= 29) {
    l.sideCode = static_cast<int16_t>(l.sideCode < 20 ? l.sideCode + 10 : l.sideCode - 10);
    changed = true;
  }
  if (l.nickCount > 0) {
    l.nickSide = static_cast<int16_t>(1 - l.nickSide);
    changed = true;
  }
  if (changed) setLineBridges(&l, &line);
}

void reverseLineItem(LineItem& line) {
  reverseSegment(line.geometry);
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  if (l.sideCode > 0 || l.nickCount > 0) {
    mirrorLineBridges(line);
    lineBridgeLayout(&line, l);
  }
  if (l.mode != 3 && l.nickCount == 0) return;
  const float length = line.geometry.length;
  if (l.mode == 3) {
    reversePositions(length, l.bridgePositions.data(), l.bridgeWidths.data(), l.bridgeCount);
  }
  reversePositions(length, l.nickPositions.data(), l.nickWidths.data(), l.nickCount);
  setLineBridges(&l, &line);
}

void scaleLineBridges(float factor, LineItem& line) {
  if (line.bridges == nullptr) {
    // Nothing to scale: the line keeps only a corner mode, as setting its
    // empty layout again would leave it (a drawn copy of a design without
    // bridges comes through here for every line).
    if (line.bridgeMode != 4) line.bridgeMode = 0;
    return;
  }
  BridgeLayout l;
  lineBridgeLayout(&line, l);
  l.bridgeWidth *= factor;
  if (l.mode == 3) {
    for (int i = 0; i < l.bridgeCount; ++i) {
      l.bridgePositions[i] *= factor;
      if (l.perWidth) l.bridgeWidths[i] *= factor;
    }
  } else if (l.mode == 2) {
    l.bridgePositions[0] *= factor;
  }
  if (l.sideCode >= 30) l.nickWidth *= factor;
  for (int i = 0; i < l.nickCount; ++i) {
    l.nickPositions[i] *= factor;
    l.nickWidths[i] *= factor;
  }
  setLineBridges(&l, &line);
}

}  // namespace engine
