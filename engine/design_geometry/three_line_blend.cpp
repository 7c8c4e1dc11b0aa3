#include "engine/design_geometry/three_line_blend.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_offsets.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// How far a parameter lies outside a piece of that span.
float outsideSpan(float t, float span) { return std::max(0.0f, std::fabs(t - span / 2.0f) - span / 2.0f); }

float alongLine(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return along;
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

namespace {

constexpr float kLongestOuterSweep = 1.3962632f;  // 80 degrees
constexpr float kTangentAgreement = 0.999f;

float spanOf(const SegmentGeom& s) { return segmentSpan(s); }

// The segment with new ends: a line runs straight between them, an arc keeps
// its circle and turning sense.
void setEnds(SegmentGeom& s, Point2D start, Point2D end) {
  if (isStraight(s)) {
    segmentFromPoints(start, end, &s);
    return;
  }
  const float sense = s.sweep < 0.0f ? -1.0f : 1.0f;
  s.start = start;
  s.end = end;
  arcSweepFromPoints(sense, s);
  s.length = std::fabs(s.sweep) * s.radius;
}

Point2D pointAt(const SegmentGeom& s, float d) {
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  return p;
}

// The list a -> b -> c of copies of the three pieces.
ItemListPtr chainOf(const SegmentGeom& a, const SegmentGeom& b, const SegmentGeom& c) {
  ItemListPtr list;
  Item** tail = list.head();
  for (const SegmentGeom* s : {&a, &b, &c}) {
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = 1;
    line->geometry = *s;
    *tail = line;
    tail = &line->next;
  }
  return list;
}

// The offset of the chain by the distance (right of travel when positive),
// with its corners joined sharp; its middle piece when it still has three.
bool offsetMiddle(const SegmentGeom& a, const SegmentGeom& b, const SegmentGeom& c, float distance,
                  SegmentGeom* middle) {
  ItemListPtr list = chainOf(a, b, c);
  if (offsetOpenList(distance, kOffsetSharpCorners, 0, list.head()) != kOffsetDone) return false;
  int pieces = 0;
  const Item* second = nullptr;
  for (const Item* item = list.get(); item; item = item->next) {
    if (++pieces == 2) second = item;
  }
  const LineItem* line = asLine(second);
  if (pieces != 3 || !line) return false;
  *middle = line->geometry;
  return true;
}

// Where the piece meets the circle: the single crossing, or the mean of two.
bool crossingWithCircle(const SegmentGeom& piece, const SegmentGeom& circle, Point2D* out) {
  SegmentIntersection record;
  record.segA = piece;
  record.segB = circle;
  record.unboundedA = record.unboundedB = 1;
  record.tolerance = kPointTolerance;
  computeSegmentIntersection(record);
  if (record.count == 1) {
    *out = record.hitA1;
    return true;
  }
  if (record.count == 2) {
    *out = midPoint(record.hitA1, record.hitA2);
    return true;
  }
  return false;
}

}  // namespace

bool blendThreeItems(LineItem& a, LineItem& b, LineItem& c, bool check) {
  SegmentGeom sa = a.geometry, sb = b.geometry, sc = c.geometry;
  Point2D x, y;
  if (!nearestSegmentIntersection(sa, sb, &x) || !nearestSegmentIntersection(sb, sc, &y)) return false;
  const float alongX = alongLine(sb, x), alongY = alongLine(sb, y);
  if (std::fabs(alongX - alongY) < kPointTolerance) return false;
  // The run a -> b -> c: a ends at x, b runs from x to y, c starts at y.
  if (alongX > alongY) reverseSegment(sb);
  if (alongLine(sa, x) < spanOf(sa) / 2.0f) reverseSegment(sa);
  if (alongLine(sc, y) > spanOf(sc) / 2.0f) reverseSegment(sc);
  setEnds(sa, sa.start, x);
  setEnds(sb, x, y);
  setEnds(sc, y, sc.end);
  const Point2D aFar = sa.start, cFar = sc.end;
  if (spanOf(sa) < kPointTolerance || spanOf(sc) < kPointTolerance) return false;
  const float first = std::min(0.1f * spanOf(sb), 0.015f);
  // Long outer arcs are cut back to their 80 degrees nearest the blend.
  if (!isStraight(sa) && std::fabs(sa.sweep) > kLongestOuterSweep)
    setEnds(sa, pointAt(sa, sa.length - kLongestOuterSweep * sa.radius), sa.end);
  if (!isStraight(sc) && std::fabs(sc.sweep) > kLongestOuterSweep)
    setEnds(sc, sc.start, pointAt(sc, kLongestOuterSweep * sc.radius));
  // The side on which the middle piece shrinks.
  SegmentGeom plus, minus;
  const bool plusOk = offsetMiddle(sa, sb, sc, first, &plus);
  const bool minusOk = offsetMiddle(sa, sb, sc, -first, &minus);
  if (!plusOk && !minusOk) return false;
  const float s = plusOk && (!minusOk || spanOf(plus) <= spanOf(minus)) ? 1.0f : -1.0f;
  const SegmentGeom& chosen = s > 0.0f ? plus : minus;
  // Walk the offset outwards while the middle piece shrinks (the earlier
  // offset d0 with middle length m0, the later d1 with m1), then carry its
  // shrinking on to where it vanishes: the centre and radius of the blend.
  float d0 = 0.0f, m0 = spanOf(sb), d1 = first, m1 = spanOf(chosen);
  Point2D ref0 = sb.start, ref1 = chosen.start;
  for (int round = 0; round < 64 && m0 - m1 > 0.0f; ++round) {
    float v = (d1 - d0) * (m1 < 0.4f ? 0.5f : 0.8f) * m1 / (m0 - m1) + d1;
    v = std::min(v, 8.0f * std::fabs(d1));
    SegmentGeom piece;
    if (!offsetMiddle(sa, sb, sc, v * s, &piece)) {
      v = (v + d1) / 2.0f;
      if (!offsetMiddle(sa, sb, sc, v * s, &piece)) break;  // the last good values stand
    }
    const bool further = v > d1 + 0.018f;
    d0 = d1;
    m0 = m1;
    ref0 = ref1;
    d1 = v;
    m1 = spanOf(piece);
    ref1 = piece.start;
    if (!further) break;
  }
  const float d = d0, m = m0, v = d1, w = m1;
  const Point2D previous = ref0, reference = ref1;
  if (m - w <= 0.0f) return false;
  const Point2D step = reference - previous;
  const float stepLength = length(step);
  const Point2D centre = stepLength < 1e-4f ? reference : reference + step * (w / (m - w));
  const float radius = (v - d) * w / (m - w) + v;
  if (!(radius > kPointTolerance)) return false;
  SegmentGeom circle;
  circle.centre = centre;
  circle.radius = radius;
  circle.start = circle.end = centre + Point2D{radius, 0.0f};
  circle.sweep = s > 0.0f ? -2.0f * kPi : 2.0f * kPi;
  circle.length = 2.0f * kPi * radius;
  Point2D touchA, touchC;
  if (!crossingWithCircle(sa, circle, &touchA) || !crossingWithCircle(sc, circle, &touchC)) return false;
  SegmentGeom arc = circle;
  arc.start = touchA;
  arc.end = touchC;
  arcSweepFromPoints(s > 0.0f ? -1.0f : 1.0f, arc);
  arc.length = std::fabs(arc.sweep) * arc.radius;
  if (arc.length < kPointTolerance) return false;
  refitArc(arc);
  setEnds(sa, aFar, touchA);
  setEnds(sc, touchC, cFar);
  if (check) {
    Point2D endA, startB, endB, startC;
    segmentEndTangent(sa, endA);
    segmentStartTangent(arc, startB);
    segmentEndTangent(arc, endB);
    segmentStartTangent(sc, startC);
    if (dot(endA, startB) < kTangentAgreement || dot(endB, startC) < kTangentAgreement) return false;
  }
  a.geometry = sa;
  b.geometry = arc;
  c.geometry = sc;
  return true;
}

}  // namespace engine
