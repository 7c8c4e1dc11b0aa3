/*
 * Computes points, projections, tangents, arcs and intersections for single lines and circular
 * arcs, without any state kept between calls. Most operations on a segment branch first on whether
 * it is straight, then work with unit vectors for a line or with angles about the centre for an
 * arc. Two of the arc builders start from the same description of the turn at the middle point,
 * and all three end in a straight line when no usable arc results. Results go out through
 * reference parameters, so a caller recognises a fallback by the values it finds there.
 */
#include "engine/geometry/segments.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

bool belowPointTolerance(float value) {
  return std::fabs(static_cast<double>(value)) < static_cast<double>(kPointTolerance);
}

void makeStraight(Point2D a, Point2D c, SegmentGeom& out) {
  out.start = a;
  out.end = c;
  // The negative radius is what marks the segment as straight. The centre is not written and keeps
  // its former value.
  out.radius = -1.0f;
  out.sweep = 0.0f;
  out.length = pointDistance(a, c);
}

// Unit tangent of an arc at a point of its circle, in the direction of travel.
Point2D arcTangentAtPoint(const SegmentGeom& s, Point2D p) {
  // Expects a non-zero radius and a point at that radius from the centre, since the result is
  // divided by the radius and not normalised again.
  const Point2D r = p - s.centre;
  Point2D t{-r.y / s.radius, r.x / s.radius};
  if (s.sweep < 0.0f) t = {-t.x, -t.y};
  return t;
}

}  // namespace

SegmentGeom straightSegment(Point2D a, Point2D b) {
  SegmentGeom s;
  makeStraight(a, b, s);
  return s;
}

void pointAtDistanceOnSegment(const SegmentGeom& s, float d, Point2D& out) {
  if (isStraight(s)) {
    if (s.length > 0.0f) {
      const float f = d / s.length;
      out = {s.start.x + (s.end.x - s.start.x) * f, s.start.y + (s.end.y - s.start.y) * f};
    } else {
      out = s.start;
    }
    return;
  }
  // Taken from the start rather than the stored radius, so that distance 0 lands on the start
  // itself.
  const float r = pointDistance(s.centre, s.start);
  if (r <= 0.0f) {  // the start sits on the centre: no circle to follow
    out = s.start;
    return;
  }
  const float a0 = angleAboutCentre(s.centre, s.start);
  // Distance over radius is the angle travelled: 3 along a radius of 2 turns by 1.5 radians, added
  // or subtracted by the direction of travel.
  polarPoint(s.centre, r, s.sweep > 0.0f ? a0 + d / r : a0 - d / r, out);
}

void projectPointOnSegment(Point2D q, const SegmentGeom& s, Point2D& foot, float& along,
                           float& offset) {
  if (isStraight(s)) {
    // Too short to give a dependable direction, so the offset here is a plain distance without a
    // side.
    if (s.length < kPointTolerance) {
      foot = s.start;
      along = 0.0f;
      offset = pointDistance(q, s.start);
      return;
    }
    const Point2D u{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length};
    const Point2D v = q - s.start;
    along = dotProduct(v, u);
    offset = crossProduct(u, v);
    foot = {s.start.x + u.x * along, s.start.y + u.y * along};
    return;
  }
  const float a0 = angleAboutCentre(s.centre, s.start);
  const float h = pointDistance(q, s.centre);
  const float a = angleAboutCentre(s.centre, q);
  offset = h - s.radius;
  // From the centre all points of the circle are equally near, so the start is chosen; the offset
  // is already set, to about minus the radius.
  if (h < kPointTolerance) {
    along = 0.0f;
    foot = s.start;
    return;
  }
  const float diff = a - a0;
  // The point tolerance as an angle seen at q's distance. It keeps a point just before the start
  // from wrapping to almost a full turn: with h at 10 and a tolerance of 0.005, a difference of
  // -0.0003 stays, while -1 becomes 5.283.
  const float l = kPointTolerance / h;
  if (s.sweep > 0.0f) {
    along = s.radius * (diff < -l ? diff + kFullTurn : diff);
  } else {
    along = -s.radius * (diff > l ? diff - kFullTurn : diff);
  }
  const float circumference = kFullTurn * s.radius;
  // Past the end, the shorter way round decides. With radius 10 and length 10, a foot at 60 is 50
  // beyond the end but only 2.83 before the start, so it becomes -2.83.
  if (along > s.length && along - s.length > circumference - along) along -= circumference;
  const float k = s.radius / h;
  foot = {s.centre.x + (q.x - s.centre.x) * k, s.centre.y + (q.y - s.centre.y) * k};
}

void arcSweepFromPoints(float sign, SegmentGeom& s) {
  // Tested first because rounding could otherwise turn coinciding ends into nearly a full turn.
  if (std::fabs(s.start.x - s.end.x) + std::fabs(s.start.y - s.end.y) <= kPointTolerance) {
    s.sweep = 0.0f;
    return;
  }
  float sweep = angleAboutCentre(s.centre, s.end) - angleAboutCentre(s.centre, s.start);
  if (sweep < 0.0f) sweep += kFullTurn;
  // The counterclockwise sweep less a full turn is the clockwise way to the same end: a quarter
  // turn of 1.571 becomes -4.712.
  if (sign < 0.0f) sweep -= kFullTurn;
  s.sweep = sweep;
}

namespace {

// The unit directions and distances a to b, b to c and a to c, and the turn
// at b (its cosine, sine and polar angle in [0, 2 pi)); no turn when a leg is
// shorter than the point tolerance.
struct ThreePointTurn {
  Point2D u1, u2, u3;
  float d1 = 0.0f, d2 = 0.0f, d3 = 0.0f;
  float cosT = 1.0f;
  float sinT = 0.0f;
  float t = 0.0f;
};

ThreePointTurn turnThroughThreePoints(Point2D a, Point2D b, Point2D c) {
  ThreePointTurn w;
  unitVectorBetween(a, b, w.u1, w.d1);
  unitVectorBetween(b, c, w.u2, w.d2);
  unitVectorBetween(a, c, w.u3, w.d3);
  // With a leg that is too short the defaults remain, cosine 1 and sine 0, which callers read as
  // going straight on.
  if (w.d1 >= kPointTolerance && w.d2 >= kPointTolerance) {
    w.cosT = dotProduct(w.u1, w.u2);
    w.sinT = crossProduct(w.u1, w.u2);
  }
  float length = 0.0f;
  vectorToPolar(w.cosT, w.sinT, length, w.t);
  return w;
}

}  // namespace

void arcThroughThreePoints(Point2D a, Point2D b, Point2D c, SegmentGeom& out) {
  const ThreePointTurn w = turnThroughThreePoints(a, b, c);
  const auto& [u1, u2, u3, d1, d2, d3, cosT, sinT, t] = w;
  out.start = a;
  out.end = c;

  if (std::fabs(sinT) >= kAngleTolerance) {
    // The chord a to c equals twice the radius times the sine of the turn at b. For (-1,0), (0,1),
    // (1,0) the chord is 2 and the sine -1, so the radius is 1 and the sweep below is minus a half
    // turn.
    const float radius = d3 * 0.5f / std::fabs(sinT);
    // All three must hold: b almost on the chord, a radius above 1000, and a radius over a hundred
    // times the chord. A small but shallow arc therefore stays an arc.
    const bool nearlyStraight =
        std::fabs(crossProduct(u1, u3)) * d1 < kPointTolerance && radius > 1000.0f &&
        0.01f * radius > d3;
    if (!nearlyStraight) {
      const Point2D mid = midPoint(a, c);
      const float k = radius * cosT;
      // Up to a half turn is a left turn, with the centre left of the chord. Beyond a quarter turn
      // the cosine, and with it k, is negative, which moves the centre across the chord.
      if (t <= kHalfTurn) {
        out.sweep = 2.0f * t;
        out.centre = {mid.x - k * u3.y, mid.y + k * u3.x};
      } else {
        out.sweep = 2.0f * (t - kFullTurn);
        out.centre = {mid.x + k * u3.y, mid.y - k * u3.x};
      }
      out.radius = radius;
      out.length = std::fabs(out.sweep) * radius;
      return;
    }
  }
  // The points are in line or too close together. Only when the path doubles back and c meets a
  // does the full circle below apply.
  if (cosT > 0.0f || !pointsCoincide(a, c)) {
    makeStraight(a, c, out);
    return;
  }
  // c returns onto a with b behind: the full circle with diameter a to b,
  // counterclockwise.
  out.radius = d1 / 2.0f;
  out.centre = {a.x + u1.x * out.radius, a.y + u1.y * out.radius};
  out.sweep = kFullTurn;
  out.length = out.radius * kFullTurn;
}

void arcThroughPointsRelaxed(Point2D a, Point2D b, Point2D c, float r, SegmentGeom& out) {
  const ThreePointTurn w = turnThroughThreePoints(a, b, c);
  const auto& [u1, u2, u3, d1, d2, d3, turnCos, turnSin, turn] = w;
  float cosT = turnCos;
  float sinT = turnSin;
  float t = turn;
  out.start = a;
  out.end = c;
  // Brings the turn to between minus and plus a half turn, so that scaling shrinks right turns as
  // well as left ones toward zero.
  if (t > kHalfTurn) t -= kFullTurn;
  if (r > 0.0f) {
    // With r at 0.5 a turn of 1.2 becomes 0.6, giving a sweep of 1.2 instead of 2.4. The arc still
    // ends at a and c but no longer passes through b.
    t = t * (1.0f - r);
    cosT = static_cast<float>(std::cos(static_cast<double>(t)));
    sinT = static_cast<float>(std::sin(static_cast<double>(t)));
  }
  if (std::fabs(sinT) >= kAngleTolerance) {
    const float radius = d3 * 0.5f / std::fabs(sinT);
    // Turns up to about 96 degrees are kept; up to about 143 degrees only when the radius exceeds
    // neither leg.
    const bool keep =
        cosT >= -0.1f || (radius <= d1 && radius <= d2 && cosT >= -0.8f);
    if (keep) {
      const Point2D mid = midPoint(a, c);
      const float k = radius * cosT;
      out.sweep = 2.0f * t;
      if (t < 0.0f) {
        out.centre = {mid.x + k * u3.y, mid.y - k * u3.x};
      } else {
        out.centre = {mid.x - k * u3.y, mid.y + k * u3.x};
      }
      out.radius = radius;
      out.length = std::fabs(2.0f * t) * radius;
      return;
    }
  }
  makeStraight(a, c, out);
}

void arcThroughPointsCircumcentreSegment(Point2D s, Point2D e, Point2D m, SegmentGeom& seg) {
  seg.start = s;
  seg.end = e;
  seg.length = pointDistance(s, e);
  if (seg.length > 0.1f) {
    const float dx = m.x - s.x;
    const float dy = m.y - s.y;
    const float ex = e.x - s.x;
    const float ey = e.y - s.y;
    // Twice the signed area of the triangle s, e, m: positive when m lies left of the chord, near
    // zero when the points are in line.
    const float f = ex * dy - ey * dx;
    const bool dxSmall = belowPointTolerance(dx);
    const bool dySmall = belowPointTolerance(dy);
    bool found = true;
    float h = 0.0f;
    // The centre is the chord's middle plus h times (ey, -ex), with h chosen to make it equally
    // far from s and m. The separate branches reduce that equation when dx or dy is negligible.
    if (!dxSmall && dySmall && !belowPointTolerance(ey)) {
      h = -((ex - dx) / 2.0f) / ey;
    } else if (!dxSmall && !dySmall && std::fabs(f) >= 0.001f) {
      h = (((ex - dx) / 2.0f) * dx - ((dy - ey) / 2.0f) * dy) / f;
    } else if (dxSmall && !belowPointTolerance(ex)) {
      h = -((dy - ey) / 2.0f) / ex;
    } else {
      found = false;
    }
    if (found) {
      seg.centre = {s.x + ex / 2.0f + h * ey, s.y + ey / 2.0f - h * ex};
      seg.radius = pointDistance(seg.start, seg.centre);
      // For s (0,0), e (2,0), m (1,1), f is 2 and h is 0, so the centre is (1,0) and the sweep is
      // minus a half turn, clockwise over m.
      arcSweepFromPoints(-f, seg);
      seg.length = std::fabs(seg.sweep) * seg.radius;
      if (std::fabs(seg.sweep) <= 4.712389f) return;
    }
  }
  makeStraight(s, e, seg);
}

void arcTangentCorner(const SegmentGeom& s, Point2D& out) {
  if (s.radius < kPointTolerance) {
    out = s.start;
    return;
  }
  const Point2D t0 = arcTangentAtPoint(s, s.start);
  const Point2D t1 = arcTangentAtPoint(s, s.end);
  const Point2D sum = addPoints(t0, t1);
  const float sumLength = static_cast<float>(std::sqrt(static_cast<double>(dot(sum, sum))));
  if (sumLength < kPolarCutoff) {  // parallel end tangents: no finite corner
    out = s.start;
    return;
  }
  // The two unit tangents add up along the chord, so k of each leads from start to end and k of
  // the first reaches the corner. A unit quarter circle from (1,0) to (0,1) has k = 1 and corner
  // (1,1).
  const float k = pointDistance(s.start, s.end) / sumLength;
  out = {s.start.x + t0.x * k, s.start.y + t0.y * k};
}

void segmentEndTangent(const SegmentGeom& s, Point2D& out) {
  if (isStraight(s)) {
    if (s.length == 0.0f) {
      out = {0.0f, 0.0f};
      return;
    }
    out = {(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length};
    return;
  }
  out = arcTangentAtPoint(s, s.end);
}

void arcStepCount(float scale, float span, float a, float b, float tolerance,
                  float& stepAngle, int& count) {
  const float big = std::max(std::fabs(a), std::fabs(b));
  const float bigScaled = big * scale;
  if (bigScaled < kPointTolerance || std::fabs(span) < kAngleTolerance) {
    count = 0;
    return;
  }
  const float ratio = std::min(std::fabs(a), std::fabs(b)) / big;
  // The step goes with the cube root of this value, taken below as exp(log / 3), so an eightfold
  // scale halves the step.
  const double quotient = 256.0 * ratio * tolerance / ((1.0 - ratio * ratio) * 3.0 * bigScaled);
  const float logQuotient = std::log(static_cast<float>(quotient));
  float s = static_cast<float>(std::exp(static_cast<double>(logQuotient) / 3.0));
  // A near-circle, for which the divisor above approaches zero, or a short span is reported as one
  // step over the whole span.
  if (ratio > 0.99998f || std::fabs(span) <= s) {
    count = 1;
    stepAngle = span;
    return;
  }
  // Slightly more than a quarter turn, so that a full turn divided by it stays just under 4 and
  // the rounding below gives 4 steps, not 5.
  if (s > 1.5707964f) s = 1.5708064f;
  // A flat ellipse (one half axis 0) is drawn exactly by chords between its
  // quarter points.
  if (!(s > 0.0f)) s = 1.5708064f;
  const double steps = std::fabs(span) / s;
  // The limit is tested before the conversion, because converting a value too large for int is
  // undefined. Adding 1 keeps each step no longer than s.
  count = steps >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(steps) + 1;
  stepAngle = span / static_cast<float>(count);
}

void lineLineIntersection(const Point2D points[4], Point2D& out) {
  const Point2D& p1 = points[0];
  const Point2D& p2 = points[1];
  const Point2D& p3 = points[2];
  const Point2D& p4 = points[3];
  const Point2D u = p3 - p1;
  const Point2D w = p4 - p2;
  const float c = crossProduct(u, w);
  // The directions are not normalised here, so the parallel test also depends on how long the two
  // pieces are.
  if (std::fabs(c) <= 1e-10f) {
    out = p1;
    return;
  }
  const float t = crossProduct(p2 - p1, w) / c;
  out = {p1.x + u.x * t, p1.y + u.y * t};
}

void lineIntersectionFlag(Point2D p0, Point2D p1, Point2D q0, Point2D q1, int& found,
                          Point2D& out) {
  Point2D u, w;
  float du = 0.0f, dw = 0.0f;
  found = 0;
  if (unitVectorBetween(p0, p1, u, du) == 0.0f) return;
  if (unitVectorBetween(q0, q1, w, dw) == 0.0f) return;
  const float c = crossProduct(u, w);
  // Between unit vectors this is the sine of their angle. On this and the earlier returns found is
  // 0 and out stays unwritten.
  if (std::fabs(c) < kAngleTolerance) return;
  found = 1;
  const float t = crossProduct(q0 - p0, w) / c;
  out = {p0.x + u.x * t, p0.y + u.y * t};
}

bool pointInBand(Point2D p, Point2D q, float a, float b, Point2D v) {
  const double dx = static_cast<double>(p.x) - q.x;
  const double dy = static_cast<double>(p.y) - q.y;
  // The offset from q is split into parts along and across v; v must have unit length, or both
  // limits would be scaled.
  const double along = v.x * dx + v.y * dy;
  const double across = v.x * dy - v.y * dx;
  const double margin = static_cast<double>(kPointTolerance);
  return std::fabs(along) < a / 2.0 + margin && std::fabs(across) < b / 2.0 + margin;
}

}  // namespace engine
