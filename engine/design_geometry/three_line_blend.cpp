#include "engine/design_geometry/three_line_blend.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"

namespace engine {
namespace {

// How far a parameter lies outside a piece of that span.
float outsideSpan(float t, float span) { return std::max(0.0f, std::fabs(t - span / 2.0f) - span / 2.0f); }

float alongLine(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return along;
}

void setStraight(LineItem& line, Point2D from, Point2D to) {
  segmentFromPoints(from, to, &line.geometry);
}

}  // namespace

int nearestSegmentIntersection(const SegmentGeom& a, const SegmentGeom& b, Point2D* out) {
  SegmentIntersection record;
  record.segA = a;
  record.segB = b;
  record.unboundedA = record.unboundedB = 1;
  record.tolerance = kPointTolerance;
  computeSegmentIntersection(record);
  if (record.count <= 0) return 0;
  if (record.count == 1) {
    *out = record.hitA1;
    return 1;
  }
  const float spanA = segmentSpan(a), spanB = segmentSpan(b);
  const float first = outsideSpan(record.alongA1, spanA) + outsideSpan(record.alongB1, spanB);
  const float second = outsideSpan(record.alongA2, spanA) + outsideSpan(record.alongB2, spanB);
  *out = second < first ? record.hitA2 : record.hitA1;
  return 1;
}

bool blendThreeItems(LineItem& a, LineItem& b, LineItem& c) {
  if (!isStraight(a.geometry) || !isStraight(b.geometry) || !isStraight(c.geometry)) return false;
  Point2D x, y;
  if (!nearestSegmentIntersection(a.geometry, b.geometry, &x) ||
      !nearestSegmentIntersection(b.geometry, c.geometry, &y))
    return false;
  if (std::fabs(alongLine(b.geometry, x) - alongLine(b.geometry, y)) < kPointTolerance) return false;
  // The run a -> b -> c: a ends at x, b runs from x to y, c starts at y.
  SegmentGeom la = a.geometry, lc = c.geometry;
  const Point2D aFar = pointDistance(la.start, x) >= pointDistance(la.end, x) ? la.start : la.end;
  const Point2D cFar = pointDistance(lc.end, y) >= pointDistance(lc.start, y) ? lc.end : lc.start;
  if (pointDistance(aFar, x) < kPointTolerance || pointDistance(cFar, y) < kPointTolerance) return false;
  segmentFromPoints(aFar, x, &la);
  SegmentGeom lb;
  segmentFromPoints(x, y, &lb);
  segmentFromPoints(y, cFar, &lc);
  Point2D centre;
  float radius = 0.0f;
  if (!circleTangentToThreeLines(la, lb, lc, 0, centre, radius) || radius < kPointTolerance) return false;
  Point2D footA, footC;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(centre, la, footA, along, offset);
  projectPointOnSegment(centre, lc, footC, along, offset);
  // The tangent points must lie on the outer pieces.
  const float spanA = pointDistance(aFar, x), spanC = pointDistance(y, cFar);
  if (pointDistance(aFar, footA) > spanA + kPointTolerance || pointDistance(cFar, footC) > spanC + kPointTolerance)
    return false;
  SegmentGeom arc;
  arc.start = footA;
  arc.end = footC;
  arc.centre = centre;
  arc.radius = radius;
  const float turn = cross(la.end - la.start, lc.end - lc.start);
  arcSweepFromPoints(turn >= 0.0f ? 1.0f : -1.0f, arc);
  arc.length = radius * std::fabs(arc.sweep);
  if (arc.length < kPointTolerance) return false;
  setStraight(a, aFar, footA);
  b.geometry = arc;
  setStraight(c, footC, cFar);
  return true;
}

}  // namespace engine
