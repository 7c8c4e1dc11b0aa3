/*
 * Finds where to cut a line around a new bridge or nick of another width near a given point.
 * Points are projected to distances along the segment, the work is done on those, and the results
 * are turned back into points. First comes the stretch beside the nearest gap of the kind, with a
 * code for the sides that a gap bounds; then the cuts are placed between that stretch and the new
 * gap, and last they are moved off gaps of the other kind.
 */
#include "engine/geometry/bridge_resize.h"

#include <cmath>
#include <limits>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

// A line with its layout at explicit positions.
struct GapLine {
  SegmentGeom s;
  BridgeLayout layout;
};

GapLine explicitOf(const LineItem& line) {
  GapLine g;
  g.s = line.geometry;
  explicitBridgeLayout(line, g.layout);
  return g;
}

int gapCount(const GapLine& g, int kind) {
  // Mode 0 has no bridges whatever the count says; nicks do not depend on the mode.
  if (kind == kResizeBridge) return g.layout.mode != 0 ? g.layout.bridgeCount : 0;
  return g.layout.nickCount;
}

float gapCentre(const GapLine& g, int kind, int i) {
  if (kind == kResizeBridge) return bridgeCentre(g.layout, i, g.s.length);
  return g.layout.nickPositions[size_t(i - 1)];
}

float gapWidth(const GapLine& g, int kind, int i) {
  if (kind == kResizeBridge) return bridgeWidthOf(g.layout, i);
  return g.layout.perWidth ? g.layout.nickWidths[size_t(i - 1)] : g.layout.nickWidth;
}

// The layout's own width of the kind (not a gap's own).
float kindWidth(const GapLine& g, int kind) {
  return kind == kResizeBridge ? g.layout.bridgeWidth : g.layout.nickWidth;
}

float alongLine(const GapLine& g, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(p, g.s, foot, along, offset);
  return along;
}

Point2D pointAt(const GapLine& g, float d) {
  Point2D p;
  pointAtDistanceOnSegment(g.s, d, p);
  return p;
}

// Nearness is the straight distance to a gap's centre, not the distance along the segment. A tie
// keeps the lower number, and 0 means there is no gap of the kind.
int nearestGap(const GapLine& g, int kind, Point2D p) {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 1; i <= gapCount(g, kind); ++i) {
    const float d = pointDistance(pointAt(g, gapCentre(g, kind, i)), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// The stretch beside the gap nearest the point at distance d.
int stretchNear(const GapLine& g, int kind, float d, float* a, float* b) {
  // With gaps of width 4 at 20 and 60, a point at 30 gives 22 to 58. Neighbours are taken by
  // number, so positions must rise along the line. An open side leaves its output unwritten, which
  // is why callers preset 0 and the length.
  const int i = nearestGap(g, kind, pointAt(g, d));
  if (i == 0) return kResizeNothing;
  const int n = gapCount(g, kind);
  const float c = gapCentre(g, kind, i);
  const float w = gapWidth(g, kind, i) / 2.0f;
  if (d > c) {
    *a = c + w;
    if (i == n) return kStretchToEnd;
    *b = gapCentre(g, kind, i + 1) - w;
    return kStretchBetween;
  }
  *b = c - w;
  if (i == 1) return kStretchFromStart;
  *a = gapCentre(g, kind, i - 1) + w;
  return kStretchBetween;
}

int otherKind(int kind) { return kind == kResizeBridge ? kResizeNick : kResizeBridge; }

// Leaves the cut alone when it is at least m from the neighbouring gaps of the other kind.
// Otherwise it goes to the middle of a free interval between q1 and q2: with one nick of width 4
// at 30 and limits 10 and 50, a bridge cut at 29 moves to 19, halfway from 10 to 28.
void keepClear(const GapLine& g, float q1, float q2, int kind, float* c, int* code) {
  const int other = otherKind(kind);
  float s1 = 0.0f;
  float s2 = g.s.length;
  const int found = stretchNear(g, other, *c, &s1, &s2);
  if (found == kResizeNothing) return;
  const float width = kindWidth(g, other);
  const float h = width / 2.0f;
  const float m = kind == kResizeBridge ? h : width / 8.0f;
  if (*c - s1 >= m && s2 - *c >= m) return;
  const int n = gapCount(g, other);
  float best = std::fabs(q2 - q1);
  bool moved = false;
  for (int j = 0; j <= n; ++j) {
    const float from = j == 0 ? q1 : std::max(q1, gapCentre(g, other, j) + h);
    const float to = j == n ? q2 : std::min(q2, gapCentre(g, other, j + 1) - h);
    // Intervals no wider than 2m are passed over, as their middle would again be too near a gap.
    if (!(to - from > 2.0f * m)) continue;
    const float middle = (from + to) / 2.0f;
    const float off = std::fabs(middle - *c);
    if (off < best) {
      best = off;
      *c = middle;
      moved = true;
    }
  }
  if (!moved) *code = kResizeDoesNotFit;
}

int cutPoints(const GapLine& g, float d, float x, float a, float b, int code, int kind, float* c1, float* c2) {
  const float length = g.s.length;
  *c1 = 0.0f;
  *c2 = length;
  const float g1 = d - x / 2.0f;
  const float g2 = d + x / 2.0f;
  const float xs = kind == kResizeBridge ? x / 8.0f : x / 2.0f;
  const float m = kind == kResizeBridge ? g.layout.bridgeWidth / 8.0f : g.layout.nickWidth / 2.0f;
  if (code == kStretchToEnd) {
    if (g2 >= length - xs) return kResizeDoesNotFit;
    *c1 = (a + g1) / 2.0f;
  } else if (code == kStretchFromStart) {
    if (g1 <= xs) return kResizeDoesNotFit;
  } else if (code == kStretchBetween) {
    *c1 = (a + g1) / 2.0f;
  } else {
    return code;
  }
  if (code != kStretchToEnd) *c2 = (g2 + b) / 2.0f;
  if (code == kStretchBetween) {
    // The cut farther from the centre is drawn in until both are equally far. For a stretch from
    // 22 to 58 and a new gap of width 4 at 36, cuts at 28 and 48 become 28 and 44.
    const float e1 = d - *c1;
    const float e2 = *c2 - d;
    if (e1 > e2) *c1 = d - e2;
    else if (e2 > e1) *c2 = d + e1;
  }
  // Checked after the balancing, which can bring a cut nearer to the new gap.
  if (code != kStretchFromStart && !(*c1 - a > m && g1 - *c1 > xs)) return kResizeDoesNotFit;
  if (code != kStretchToEnd && !(*c2 - g2 > xs && b - *c2 > m)) return kResizeDoesNotFit;
  if (code != kStretchFromStart) keepClear(g, a, g1, kind, c1, &code);
  // Skipped once the first call has reported that nothing fits, as the code then no longer names a
  // stretch.
  if (code == kStretchFromStart || code == kStretchBetween) keepClear(g, g2, b, kind, c2, &code);
  return code;
}

int resizeNear(const LineItem& line, Point2D p, float width, int kind, Point2D* cut1, Point2D* cut2) {
  const GapLine g = explicitOf(line);
  if (line.kind != ItemKind::Line || gapCount(g, kind) == 0) return kResizeNothing;
  if (std::fabs(kindWidth(g, kind) - width) <= kPointTolerance) return kResizeNothing;
  const float d = alongLine(g, p);
  float a = 0.0f;
  float b = g.s.length;
  const int code = stretchNear(g, kind, d, &a, &b);
  if (code == kResizeNothing) return code;
  float c1 = 0.0f;
  float c2 = g.s.length;
  // The cuts are written even when the result is that the gap does not fit, while the earlier
  // returns leave them untouched, so callers must go by the code.
  const int result = cutPoints(g, d, width, a, b, code, kind, &c1, &c2);
  *cut1 = pointAt(g, c1);
  *cut2 = pointAt(g, c2);
  return result;
}

int stretchOf(const LineItem& line, Point2D p, int kind, Point2D* start, Point2D* end) {
  const GapLine g = explicitOf(line);
  float a = 0.0f;
  float b = g.s.length;
  const int code = stretchNear(g, kind, alongLine(g, p), &a, &b);
  // The point on an open side stays as the caller had it.
  if (code == kStretchToEnd || code == kStretchBetween) *start = pointAt(g, a);
  if (code == kStretchFromStart || code == kStretchBetween) *end = pointAt(g, b);
  return code;
}

}  // namespace

int resizeBridgeNearPoint(const LineItem& line, Point2D point, float width, Point2D* cut1, Point2D* cut2) {
  return resizeNear(line, point, width, kResizeBridge, cut1, cut2);
}

int resizeNickNearPoint(const LineItem& line, Point2D point, float width, Point2D* cut1, Point2D* cut2) {
  return resizeNear(line, point, width, kResizeNick, cut1, cut2);
}

int nearestBridge(const LineItem& line, Point2D point, Point2D* centre) {
  const GapLine g = explicitOf(line);
  const int i = nearestGap(g, kResizeBridge, point);
  if (i > 0) *centre = pointAt(g, gapCentre(g, kResizeBridge, i));
  return i;
}

int bridgeStretchNearPoint(const LineItem& line, Point2D point, Point2D* start, Point2D* end) {
  return stretchOf(line, point, kResizeBridge, start, end);
}

int nickStretchNearPoint(const LineItem& line, Point2D point, Point2D* start, Point2D* end) {
  return stretchOf(line, point, kResizeNick, start, end);
}

int bridgeCutPoints(const LineItem& line, Point2D point, float width, Point2D stretchStart, Point2D stretchEnd,
                    int code, int kind, Point2D* cut1, Point2D* cut2) {
  const GapLine g = explicitOf(line);
  // On an open side the caller's point is ignored in favour of the segment's own end, matching the
  // stretch functions, which give no point there.
  const float a = code == kStretchFromStart ? 0.0f : alongLine(g, stretchStart);
  const float b = code == kStretchToEnd ? g.s.length : alongLine(g, stretchEnd);
  float c1 = 0.0f;
  float c2 = g.s.length;
  const int result = cutPoints(g, alongLine(g, point), width, a, b, code, kind, &c1, &c2);
  *cut1 = pointAt(g, c1);
  *cut2 = pointAt(g, c2);
  return result;
}

// The code is written only on failure, so the caller sets it beforehand; the cut is rewritten
// either way, as a point on the segment.
void keepCutPointClear(const LineItem& line, Point2D from, Point2D to, int kind, Point2D* cut, int* code) {
  const GapLine g = explicitOf(line);
  float c = alongLine(g, *cut);
  keepClear(g, alongLine(g, from), alongLine(g, to), kind, &c, code);
  *cut = pointAt(g, c);
}

}  // namespace engine
