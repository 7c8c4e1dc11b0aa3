/*
 * Builds single points of plane figures by closed formulas. The slots are the only state shared:
 * lineIntersection and tangentPointFrom raise the failure flag, perpendicularFoot, bisectorPoint
 * and circlePointTowards build on those two, and nothing here lowers the flag again. Angles at
 * which a tangent or quotient would blow up are split off first.
 */
#include "engine/geometry/construction_routines.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079633f;
constexpr float kTwoPi = 6.28318531f;

Point2D fail(ConstructionSlots& slots, Point2D p) {
  slots.failed = true;
  return p;
}
bool horizontal(float a) { return sameDirection(a, 0.0f) || sameDirection(a, kPi); }
bool vertical(float a) { return sameDirection(a, kHalfPi) || sameDirection(a, 3.0f * kHalfPi); }

}  // namespace

bool sameDirection(float a, float b) {
  const float d = std::fabs(a - b);
  return d < 1e-5f || std::fabs(d - kTwoPi) < 1e-5f;
}

// Works in the first quadrant and mirrors the angle by the signs: (0, 0) to (-1, -1) gives pi/4,
// then 3 pi/4, then 5 pi/4. Coincident points pass the first test and give pi/2.
float directionAngle(Point2D from, Point2D to) {
  const float dx = std::fabs(to.x - from.x);
  const float dy = std::fabs(to.y - from.y);
  if (dx <= (dy + kPointTolerance) * 1e-6f) return to.y >= from.y ? kHalfPi : 3.0f * kHalfPi;
  if (dy <= (dx + kPointTolerance) * 1e-6f) return to.x >= from.x ? 0.0f : kPi;
  float t = std::atan(dy / dx);
  if (to.x < from.x) t = kPi - t;
  if (to.y < from.y) t = kTwoPi - t;
  return t;
}

float distanceBetween(Point2D a, Point2D b) { return length(b - a); }

int sideOfDirection(float dx, float dy, Point2D p, Point2D q) {
  const float v = (p.x - q.x) * dy - (p.y - q.y) * dx;
  return std::fabs(v) < 0.5f || v < 0.0f ? 1 : -1;
}

Point2D lineIntersection(ConstructionSlots& slots, Point2D p1, float angle1, Point2D p2, float angle2) {
  // Parallel lines, running the same or opposite ways, have no single crossing; leaving here also
  // keeps t2 - t1 below away from zero.
  if (sameDirection(angle1, angle2) || sameDirection(angle1, angle2 + kPi) || sameDirection(angle1, angle2 - kPi))
    return fail(slots, p1);
  if (vertical(angle1)) return Point2D{p1.x, p2.y + (p1.x - p2.x) * std::tan(angle2)};
  if (vertical(angle2)) return Point2D{p2.x, p1.y + (p2.x - p1.x) * std::tan(angle1)};
  const float t1 = std::tan(angle1), t2 = std::tan(angle2);
  const float x = (p1.y - p2.y - t1 * p1.x + t2 * p2.x) / (t2 - t1);
  return Point2D{x, p1.y + t1 * (x - p1.x)};
}

Point2D perpendicularFoot(ConstructionSlots& slots, Point2D p, Point2D q, float angle) {
  if (horizontal(angle)) return Point2D{p.x, q.y};
  if (vertical(angle)) return Point2D{q.x, p.y};
  // Past 3 pi/2 the quarter turn is taken backwards, so the angle stays within 0..2 pi.
  return lineIntersection(slots, q, angle, p, angle > 3.0f * kHalfPi ? angle - kHalfPi : angle + kHalfPi);
}

// The parameter is a distance from a, not a fraction. The side is the signed distance cut toward
// zero, so points less than one unit off the line give 0.
Point2D projectOntoLine(Point2D a, Point2D b, Point2D p, float* parameter, int* side) {
  const float l = length(b - a);
  const Point2D u = l > 0.0f ? (b - a) / l : Point2D{1.0f, 0.0f};
  const Point2D d = p - a;
  const float t = dot(d, u);
  if (parameter) *parameter = t;
  if (side) *side = static_cast<int>(std::trunc(cross(u, d)));
  return a + u * t;
}

// Crosses the line through a with the perpendicular bisector of a and b, which gives a point
// equally far from both; it fails when the line is square to a-b.
Point2D bisectorPoint(ConstructionSlots& slots, Point2D a, float angle, Point2D b) {
  return lineIntersection(slots, a, angle, lerp(a, b, 0.5f), directionAngle(a, b) + kHalfPi);
}

Point2D tangentPointFrom(ConstructionSlots& slots, Point2D from, Point2D centre, float r) {
  const float e = length(centre - from);
  const float d = slots.tolerance;
  if (e < d) return fail(slots, from);
  const float size = std::fabs(r);
  if (size < d) return centre;
  if (size > e + d) return fail(slots, from);
  // Within the tolerance of the circle the tangent length counts as 0, which keeps a negative
  // value out of the root.
  const float g = size > e - d ? 0.0f : std::sqrt(e * e - r * r);
  const Point2D u = (centre - from) / e;
  const float sign = r < 0.0f ? -1.0f : 1.0f;
  // The sign of r picks the tangent: from (-5, 0) to a circle about the origin, r = 3 gives (-1.8,
  // -2.4) and r = -3 gives (-1.8, 2.4).
  return centre - u * (r * r / e) + Point2D{u.y, -u.x} * (sign * g * size / e);
}

Point2D circlePointTowards(ConstructionSlots& slots, Point2D centre, float r, Point2D p) {
  if (std::fabs(r) < length(p - centre)) return tangentPointFrom(slots, p, centre, r);
  const float a = directionAngle(centre, p);
  const Point2D radial{std::cos(a), std::sin(a)};
  const Point2D one = centre + radial * std::fabs(r);
  const Point2D other = centre - radial * std::fabs(r);
  const Point2D b = length(one - p) <= length(other - p) ? one : other;
  const float sign = r < 0.0f ? -1.0f : 1.0f;
  // On the tangent at b, as far from b as p is: about the origin with r = 5, p = (3, 0) gives b =
  // (5, 0) and (5, -2) here.
  slots.secondPoint = b + Point2D{std::sin(a), -std::cos(a)} * (sign * length(b - p));
  return b;
}

Point2D nearerPointAlong(Point2D p, float angle, float distance, Point2D q) {
  const Point2D step{distance * std::cos(angle), distance * std::sin(angle)};
  const Point2D first = p + step;
  const Point2D second = p - step;
  return length(first - q) < length(second - q) ? first : second;
}

Point2D pointAtOffsetY(Point2D p, float angle, float dy) {
  if (horizontal(angle)) return p;
  if (vertical(angle)) return Point2D{p.x, p.y + dy};
  return Point2D{p.x + dy * std::cos(angle) / std::sin(angle), p.y + dy};
}

Point2D pointAtOffsetX(Point2D p, float angle, float dx) {
  if (vertical(angle)) return p;
  if (horizontal(angle)) return Point2D{p.x + dx, p.y};
  return Point2D{p.x + dx, p.y + dx * std::sin(angle) / std::cos(angle)};
}

Point2D circlePointAtDy(Point2D c, float r, float dy, float sign) {
  // Heights beyond the circle are held at its top or bottom, so the root below stays real.
  if (std::fabs(dy) >= r) return Point2D{c.x, dy > 0.0f ? c.y + r : c.y - r};
  const float s = sign < 0.0f ? -1.0f : 1.0f;
  return Point2D{c.x + s * std::sqrt(r * r - dy * dy), c.y + dy};
}

Point2D circlePointAtDx(Point2D c, float r, float dx, float sign) {
  if (std::fabs(dx) >= std::fabs(r)) return Point2D{dx > 0.0f ? c.x + std::fabs(r) : c.x - std::fabs(r), c.y};
  const float s = sign < 0.0f ? -1.0f : 1.0f;
  return Point2D{c.x + dx, c.y + s * std::sqrt(r * r - dx * dx)};
}

}  // namespace engine
