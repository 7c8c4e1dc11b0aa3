/*
 * Turns a bridge layout into distances and points along a segment. The layout's mode decides where
 * the centres lie, and both the gap points and the conversion to explicit positions take them from
 * the same function, so a converted layout keeps its bridges where they were.
 */
#include "engine/geometry/bridge_gaps.h"

#include <array>

#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

float bridgeCentre(const BridgeLayout& layout, int i, float length) {
  const int n = layout.bridgeCount;
  if (layout.mode == 3) return layout.bridgePositions[size_t(i - 1)];
  if (layout.mode == 2) {
    const float p = layout.bridgePositions[0];
    // With p 10, length 100 and three bridges the centres are 10, 50 and 90. A single bridge
    // returns here, before the division by n - 1.
    if (i == 1) return p;
    if (i == n) return length - p;
    return (length - 2.0f * p) * float(i - 1) / float(n - 1) + p;
  }
  return (float(i) - 0.5f) * length / float(n);
}

float bridgeWidthOf(const BridgeLayout& layout, int i) {
  if (layout.mode == 3 && layout.perWidth) return layout.bridgeWidths[size_t(i - 1)];
  return layout.bridgeWidth;
}

float bridgeGapPoints(const SegmentGeom& s, const BridgeLayout& layout, int i, Point2D& gapStart, Point2D& gapEnd,
                      bool endFlag) {
  const float length = s.length;
  if (i <= 0) {
    gapStart = gapEnd = s.start;
    return 0.0f;
  }
  if (i > layout.bridgeCount) {
    gapStart = gapEnd = s.end;
    return length;
  }
  const float c = bridgeCentre(layout, i, length);
  const float h = bridgeWidthOf(layout, i) / 2.0f;
  if (c - h < 0.0f)
    gapStart = s.start;
  else
    pointAtDistanceOnSegment(s, c - h, gapStart);
  if (c + h > length)
    gapEnd = s.end;
  else
    pointAtDistanceOnSegment(s, c + h, gapEnd);
  // A bridge centred at 3 with width 10 is cut off at the start; with endFlag its distance is 8,
  // the far edge.
  if (endFlag && pointsCoincide(gapStart, s.start)) return c + h;
  if (endFlag && pointsCoincide(gapEnd, s.end)) return c - h;
  return c;
}

void explicitBridgeLayout(const LineItem& line, BridgeLayout& out) {
  lineBridgeLayout(&line, out);
  if (out.mode != 1 && out.mode != 2) return;
  const float length = line.geometry.length;
  const int n = out.bridgeCount;
  // Centres first: mode 2 reads its first position from the array.
  std::array<float, kMaxLayoutBridges> centres{};
  for (int i = 1; i <= n; ++i) centres[size_t(i - 1)] = bridgeCentre(out, i, length);
  for (int i = 0; i < n; ++i) {
    out.bridgePositions[size_t(i)] = centres[size_t(i)];
    out.bridgeWidths[size_t(i)] = out.bridgeWidth;
  }
  out.mode = 3;
}

}  // namespace engine
