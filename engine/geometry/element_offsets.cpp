// Offsets of single lines and arcs.
#include "engine/geometry/element_offsets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"

namespace engine {
namespace {

constexpr float kPointsToWidth = 0.3556f;
constexpr int16_t kHalfPointCode = 255;
// Bulge of an arc of up to a quarter turn per unit of length and of sweep.
constexpr float kBulgePerLengthAndSweep = 0.1187052f;

Point2D scaledAbout(Point2D c, Point2D p, float k) { return {c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k}; }

}  // namespace

LineItem* offsetElement(const LineItem& item, float d, bool keepCollapsed, float m, Point2D* start, Point2D* end) {
  LineItem* copy = static_cast<LineItem*>(copyItem(&item));
  copy->next = nullptr;
  // The distance becomes 0 instead of the function returning early, so the length tests below
  // still apply.
  if (item.marker == kUnmovedMarker && item.typeCode == kUnmovedLineType) d = 0.0f;
  SegmentGeom& g = copy->geometry;
  bool drop = g.length < kPointTolerance;
  if (!drop && !isStraight(g)) {
    // A counterclockwise arc of radius 10 with d = 2 gets radius 12 and k = 1.2. With d = -12 the
    // radius is -2 and the length negative, so for an m of 0 or more the test below turns it into
    // a line.
    const float radius = g.sweep > 0.0f ? g.radius + d : g.radius - d;
    const float k = radius / g.radius;
    g.start = scaledAbout(g.centre, g.start, k);
    g.end = scaledAbout(g.centre, g.end, k);
    g.radius = radius;
    g.length = std::fabs(g.sweep) * radius;
    if (m > g.length || m > radius) {
      g.radius = -1.0f;
      g.sweep = 0.0f;
      g.length = pointDistance(g.start, g.end);
      copy->bridgeMode = kCollapsedArcBridgeMode;
      drop = !keepCollapsed;
    }
  } else if (!drop) {
    Point2D u;
    float length = 0.0f;
    unitVectorBetween(g.start, g.end, u, length);
    // For travel along (1, 0) and d = 2 the shift is (0, -2).
    const Point2D shift{u.y * d, -u.x * d};
    g.start = g.start + shift;
    g.end = g.end + shift;
  }
  if (g.length < kPointTolerance) drop = true;
  if (start) *start = g.start;
  if (end) *end = g.end;
  if (!drop) return copy;
  Item* gone = copy;
  freeItem(&gone);
  return nullptr;
}

void growArcRadius(LineItem& arc, float x) {
  SegmentGeom& g = arc.geometry;
  if (!(g.radius > kPointTolerance)) return;
  const float k = (g.radius + x) / g.radius;
  // The translation keeps the centre in place: for a centre at x = 10 and k = 1.5 it is -5, and
  // 1.5 * 10 - 5 = 10.
  const Transform2D scale{g.centre.x * (1.0f - k), g.centre.y * (1.0f - k), k, 0.0f, 0.0f, k};
  transformSegment(scale, g);
}

bool segmentNearBox(const SegmentGeom& s, bool centreMode, float margin, const BoundingBox& box) {
  const bool straight = isStraight(s);
  if (centreMode) {
    if (straight) return true;
    const float grow = s.radius + margin;
    return s.centre.x > box.xmin - grow && s.centre.x < box.xmax + grow && s.centre.y > box.ymin - grow &&
           s.centre.y < box.ymax + grow;
  }
  float lowX = std::min(s.start.x, s.end.x);
  float highX = std::max(s.start.x, s.end.x);
  float lowY = std::min(s.start.y, s.end.y);
  float highY = std::max(s.start.y, s.end.y);
  float grow = margin;
  const float turn = std::fabs(s.sweep);
  // Past a quarter turn the ends say little about how far the arc reaches, so the extents of its
  // full circle are used.
  if (!straight && turn > kQuarterTurn) {
    grow = s.radius + margin;
    lowX = highX = s.centre.x;
    lowY = highY = s.centre.y;
  } else if (!straight && turn >= kAngleTolerance) {
    // Estimates how far the arc stands out from its chord. Radius 10 and a quarter turn give the
    // length 15.708 and 15.708 * 0.1187052 * 1.5708 = 2.93, which matches 10 * (1 - cos 45
    // degrees).
    grow = margin + s.length * kBulgePerLengthAndSweep * turn;
  }
  lowX -= grow;
  highX += grow;
  lowY -= grow;
  highY += grow;
  return lowX < box.xmax && highX > box.xmin && lowY < box.ymax && highY > box.ymin;
}

float ruleWidth(int16_t sizeCode) {
  // The special code has to be tested first: as a plain size, 255 would give 90.7 units instead of
  // 0.53.
  if (sizeCode == kHalfPointCode) return 1.5f * kPointsToWidth;
  return static_cast<float>(sizeCode) * kPointsToWidth;
}

}  // namespace engine
