// Fillets of lines and arcs.
#include "engine/geometry/fillets.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "platform/status_codes.h"
#include "platform/status_word.h"

namespace engine {
namespace {

// Two directions closer than this (in the cosine) run along one line.
constexpr float kInLine = 0.9999f;

void fail(platform::StatusWord& status) { status.set(::status::UILCON); }
void noBlendNeeded(platform::StatusWord& status) { status.set(::status::WILNBL); }

float squareRoot(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }

// The blend arc about c from s to e, turning the way of the sign.
SegmentGeom blendArc(float r, Point2D c, Point2D s, Point2D e, float sign) {
  SegmentGeom arc;
  arc.radius = r;
  arc.centre = c;
  arc.start = s;
  arc.end = e;
  arcSweepFromPoints(sign, arc);
  arc.length = std::fabs(r * arc.sweep);
  return arc;
}

// Unit tangent of an arc at a point on it, in its direction of travel.
Point2D arcTangentAt(const SegmentGeom& a, Point2D p) {
  const Point2D radial = unitBetween(a.centre, p);
  return a.sweep > 0.0f ? perpendicular(radial) : -perpendicular(radial);
}

// Moves one end of arc a onto p (its start when atStart) and takes the sweep
// again in its own direction. An arc may only get shorter; one that would
// grow but whose ends now meet collapses onto its other end, which *blendEnd
// then takes. False when the arc would have to grow.
bool trimArc(SegmentGeom& a, Point2D p, bool atStart, Point2D* blendEnd) {
  const float oldSweep = a.sweep;
  (atStart ? a.start : a.end) = p;
  // oldSweep gives the direction in which the new sweep is taken. For an arc from 0 to 90 degrees,
  // moving the start to 30 leaves 60 and is accepted; moving it to -10 would need 100 and is
  // refused.
  arcSweepFromPoints(oldSweep, a);
  if (std::fabs(a.sweep) <= std::fabs(oldSweep)) {
    a.length = std::fabs(a.sweep * a.radius);
    return true;
  }
  // A cut that passes the other end by a hair wraps round to nearly a full turn; with the ends
  // within the tolerance it counts as an arc used up.
  if (std::fabs(a.start.x - a.end.x) < kPointTolerance && std::fabs(a.start.y - a.end.y) < kPointTolerance) {
    const Point2D rest = atStart ? a.end : a.start;
    a.start = rest;
    a.end = rest;
    a.sweep = 0.0f;
    a.length = 0.0f;
    *blendEnd = rest;
    return true;
  }
  return false;
}

}  // namespace

void filletLines(float r, SegmentGeom& l1In, SegmentGeom& l2In, SegmentGeom& arcOut,
                 platform::StatusWord& status) {
  if (!status.isBlank()) return;
  if (l1In.length < kFilletMinimum || l2In.length < kFilletMinimum) return fail(status);
  // The corner is read from the end of the first line alone, so the second must start there. u1
  // and u2 both lead away from it, and opposite directions mean that the lines already run
  // straight on.
  const Point2D p = l1In.end;
  const Point2D u1 = unitBetween(p, l1In.start);
  const Point2D u2 = unitBetween(p, l2In.end);
  if (dotProduct(u1, u2) < -kInLine) return noBlendNeeded(status);
  // n and m are the inward normals of the two lines, r long.
  Point2D n = perpendicular(u1) * r;
  bool side = false;
  if (dotProduct(n, u2) <= 0.0f) {
    n = -perpendicular(u1) * r;
    side = true;
  }
  Point2D m = perpendicular(u2) * r;
  if (dotProduct(m, u1) <= 0.0f) m = -perpendicular(u2) * r;
  // P + u1 t + n = P + u2 t + m, solved on the better conditioned axis.
  const float dx = u1.x - u2.x;
  const float dy = u1.y - u2.y;
  float t = 0.0f;
  if (std::fabs(dx) > std::fabs(dy) - kPointTolerance && std::fabs(dx) > kPointTolerance) {
    // Lines from (10, 0) to (0, 0) and on to (0, 10) with r = 2: n = (0, 2), m = (2, 0) and dx =
    // 1, so t = 2. The arc runs from (2, 0) to (0, 2) about (2, 2).
    t = (m.x - n.x) / dx;
  } else if (std::fabs(dy) > kPointTolerance) {
    t = (m.y - n.y) / dy;
  } else {
    return fail(status);
  }
  if (t > l1In.length + kPointTolerance || t > l2In.length + kPointTolerance) return fail(status);
  const Point2D start = t < l1In.length ? (p + (u1 * t)) : l1In.start;
  const Point2D end = t < l2In.length ? (p + (u2 * t)) : l2In.end;
  arcOut = blendArc(r, (p + (u1 * t)) + n, start, end, side ? 1.0f : -1.0f);
  l1In.end = arcOut.start;
  l1In.length = pointDistance(l1In.start, l1In.end);
  l2In.start = arcOut.end;
  l2In.length = pointDistance(l2In.start, l2In.end);
}

void filletLineArc(float r, SegmentGeom& lineIn, SegmentGeom& arcIn, SegmentGeom& arcOut,
                   platform::StatusWord& status) {
  if (!status.isBlank()) return;
  if (lineIn.length < kFilletMinimum || arcIn.radius < kFilletMinimum || arcIn.length < kFilletMinimum)
    return fail(status);
  // The work is done on copies, written back only at the end, so a failure leaves the caller's
  // segments as they were.
  SegmentGeom l = lineIn;
  SegmentGeom a = arcIn;
  const Point2D u = unitBetween(l.end, l.start);
  const Point2D v = a.centre - a.start;
  const Point2D t = arcTangentAt(a, a.start);
  float d = a.sweep > 0.0f ? 1.0f : -1.0f;
  // A blend inside the arc's circle turns the same way as the arc, one outside it the other way;
  // the side on which the arc's centre lies along u tells which, here and for c below.
  if (dotProduct(u, v) < 0.0f) d = -d;
  Point2D n = perpendicular(u) * r;
  if (dotProduct(n, t) < 0.0f) n = -n;
  float c = 0.0f;
  const float along = dotProduct(u, t);
  if (std::fabs(along) < kInLine) {
    c = dotProduct(v, u) > 0.0f ? a.radius - r : a.radius + r;
  } else if (along > 0.0f) {
    // The line folds back along the arc.
    if (dotProduct(n, v) < 0.0f) n = -n;
    // The blend sits in the cusp, on the centre's side of the line but outside the circle, and so
    // turns against the arc.
    c = a.radius + r;
    d = a.sweep > 0.0f ? -1.0f : 1.0f;
  } else {
    return noBlendNeeded(status);
  }
  if (c < kFilletMinimum) return fail(status);
  // m runs from the line offset by n (through the corner + n) to the centre.
  const Point2D m = v - n;
  // o is the distance of the arc's centre from the offset line, and h half the chord that the
  // circle of radius c cuts from that line. With the corner (0, 0), u = (1, 0), arc centre (5, 0),
  // radius 5, r = 1 and n = (0, 1): c = 4, m = (5, -1), o = 1, h = 3.873 and e = 1.127.
  const float o = std::fabs(dotProduct(n, m) / r);
  float h = 0.0f;
  if (c > o + kPointTolerance) {
    h = squareRoot(c * c - o * o);
  } else if (!(c > o - kPointTolerance)) {
    return fail(status);
  }
  float e = dotProduct(m, u) - h;
  if (e < 0.0f) e = dotProduct(m, u) + h;
  if (l.length < e - kPointTolerance) return fail(status);
  const float rest = l.length - e;
  if (rest < 0.0f) {
    l.end = l.start;
    l.length = 0.0f;
  } else {
    l.end = l.end + (u * e);
    l.length = rest;
  }
  const Point2D centre = l.end + n;
  // The factor is -r / c for a blend inside the circle and r / c for one outside, so the touch
  // point lies r from the blend's centre.
  const Point2D touch = centre + ((a.centre - centre) * ((c - a.radius) / c));
  SegmentGeom blend = blendArc(r, centre, l.end, touch, d);
  Point2D blendEnd = blend.end;
  if (!trimArc(a, blend.end, true, &blendEnd)) return fail(status);
  // trimArc changes blendEnd only when the arc was used up; the blend must then end on the arc's
  // remaining point and needs a new sweep.
  if (blendEnd.x != blend.end.x || blendEnd.y != blend.end.y) {
    blend.end = blendEnd;
    arcSweepFromPoints(d, blend);
    blend.length = std::fabs(r * blend.sweep);
  }
  lineIn = l;
  arcIn = a;
  arcOut = blend;
}

void filletArcs(float r, SegmentGeom& a1In, SegmentGeom& a2In, SegmentGeom& arcOut,
                platform::StatusWord& status) {
  if (!status.isBlank()) return;
  if (a1In.radius < kFilletMinimum || a2In.radius < kFilletMinimum || a1In.length < kFilletMinimum ||
      a2In.length < kFilletMinimum || pointDistance(a1In.centre, a2In.centre) < kFilletMinimum)
    return fail(status);
  SegmentGeom a1 = a1In;
  SegmentGeom a2 = a2In;
  Point2D w;
  float f = 0.0f;
  unitVectorBetween(a1.centre, a2.centre, w, f);
  // Back along a1 from its end, on along a2 from its start.
  const Point2D e1 = -arcTangentAt(a1, a1.end);
  const Point2D e2 = arcTangentAt(a2, a2.start);
  const Point2D toCentre1 = unitBetween(a1.end, a1.centre);
  const Point2D toCentre2 = unitBetween(a2.start, a2.centre);
  float a = dotProduct(e2, toCentre1) < 0.0f ? a1.radius + r : a1.radius - r;
  float b = dotProduct(e1, toCentre2) < 0.0f ? a2.radius + r : a2.radius - r;
  if (a < kFilletMinimum || b < kFilletMinimum) return fail(status);
  Point2D p = -perpendicular(w);
  const float agreement = dotProduct(e1, e2);
  float sideTest = 0.0f;
  if (std::fabs(agreement) < kInLine) {
    sideTest = dotProduct(p, toCentre1);
  } else if (agreement > 0.0f) {
    a = r + a1.radius;
    b = r + a2.radius;
    sideTest = dotProduct(p, e1);
  } else {
    return noBlendNeeded(status);
  }
  if (sideTest < 0.0f) p = -p;
  // o is the foot of the blend centre on the line of centres, measured from the first centre. With
  // f = 10, a = 6 and b = 8: o = (100 - 64 + 36) / 20 = 3.6 and h = 4.8.
  const float o = (f * f - b * b + a * a) / (2.0f * f);
  if (a * a - o * o < 0.0f) return fail(status);
  float h = 0.0f;
  if (a > o + kPointTolerance) {
    h = squareRoot(a * a - o * o);
  } else if (!(a > o - kPointTolerance)) {
    return fail(status);
  }
  const Point2D centre = (a1.centre + (w * o)) + (p * h);
  const Point2D touch1 = centre + ((a1.centre - centre) * ((a - a1.radius) / a));
  const Point2D touch2 = centre + ((a2.centre - centre) * ((b - a2.radius) / b));
  // Only the sign counts: a is r less than the radius for a blend inside the first circle, which
  // keeps that arc's direction, and r more for one outside, which reverses it.
  const float sign = (a1.radius - a) * a1.sweep;
  SegmentGeom blend = blendArc(r, centre, touch1, touch2, sign);
  Point2D start = blend.start;
  Point2D end = blend.end;
  if (!trimArc(a1, touch1, false, &start) || !trimArc(a2, touch2, true, &end)) return fail(status);
  if (start.x != blend.start.x || start.y != blend.start.y || end.x != blend.end.x || end.y != blend.end.y) {
    blend.start = start;
    blend.end = end;
    arcSweepFromPoints(sign, blend);
    blend.length = std::fabs(r * blend.sweep);
  }
  a1In = a1;
  a2In = a2;
  arcOut = blend;
}

void filletSegmentPair(SegmentGeom& s1, SegmentGeom& s2, float r, SegmentGeom& arc, platform::StatusWord& status) {
  const bool line1 = isStraight(s1);
  const bool line2 = isStraight(s2);
  if (line1 && line2) {
    filletLines(r, s1, s2, arc, status);
  } else if (line1) {
    filletLineArc(r, s1, s2, arc, status);
  } else if (line2) {
    // filletLineArc wants the line first with the corner at its end, so the path is walked
    // backwards. Both segments are turned back even on failure, but the arc only when one was
    // made.
    reverseSegment(s1);
    reverseSegment(s2);
    filletLineArc(r, s2, s1, arc, status);
    reverseSegment(s1);
    reverseSegment(s2);
    if (status.isBlank()) reverseSegment(arc);
  } else {
    filletArcs(r, s1, s2, arc, status);
  }
}

bool filletSegments(SegmentGeom& s1, SegmentGeom& s2, float r, SegmentGeom& arc,
                    platform::StatusWord& status) {
  filletSegmentPair(s1, s2, r, arc, status);
  if (status.isBlank()) return true;
  // The code is lost here: a failure and a blend that was not needed both come back as plain
  // false.
  status.clear();
  return false;
}

bool filletItems(LineItem& item1, LineItem& item2, bool& keepReversed1, bool& keepReversed2, Point2D p, float r,
                 int mode, SegmentGeom& arc, platform::StatusWord& status) {
  // Until a fillet succeeds, arc holds the point p, and that is what the caller gets on failure.
  pointSegment(p, &arc);
  if (mode == 0) {
    filletLines(r, item1.geometry, item2.geometry, arc, status);
  } else if (mode == 1) {
    if (isStraight(item1.geometry)) {
      filletLineArc(r, item1.geometry, item2.geometry, arc, status);
    } else {
      reverseLineItem(item1);
      reverseLineItem(item2);
      filletLineArc(r, item2.geometry, item1.geometry, arc, status);
      const bool made = status.isBlank();
      // A set flag asks for the item to stay reversed. It is cleared once that is done, so on this
      // branch a flag still set afterwards means that the item has its first direction again.
      if (made && keepReversed1) {
        keepReversed1 = false;
      } else {
        reverseLineItem(item1);
      }
      if (made && keepReversed2) {
        keepReversed2 = false;
      } else {
        reverseLineItem(item2);
      }
      if (made) reverseSegment(arc);
    }
  } else {
    filletArcs(r, item1.geometry, item2.geometry, arc, status);
  }
  return status.isBlank();
}

}  // namespace engine
