/*
 * Finds the direction in which a tangent leaves a circle toward a point, and a signed radius for a
 * circle that touches a line and passes through a point. Both choose between mirrored solutions by
 * the sign of a cross or dot product. The two constructions do not call each other and keep no
 * state, though the first writes back through its radius argument.
 */
#include "engine/geometry/tangent_constructions.h"

#include <cmath>

#include "engine/base/vectors.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kNearLine = 0.5f;

float directionOf(Point2D from, Point2D to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  if (dx == 0.0f && dy == 0.0f) return 0.0f;
  float a = std::atan2(dy, dx);
  if (a < 0.0f) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// The radius of the circle tangent to the line (point a, unit direction u)
// at a that passes through p, signed by the side of its centre (left of u
// positive); false when p lies on the line.
bool tangentRadius(Point2D a, Point2D u, Point2D p, float* out) {
  const Point2D n{-u.y, u.x};
  const Point2D w = p - a;
  // The centre a + R n is as far from a as from p, so |w|^2 = 2 R across; along 3 and across 1
  // give 10 / 2 = 5.
  const float across = dot(w, n);
  if (std::fabs(across) < 1e-12f) return false;
  *out = (dot(w, w)) / (2.0f * across);
  return true;
}

float sideSign(float signedRadius) {
  return std::fabs(signedRadius) < kNearLine || signedRadius > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

float tangentExitAngle(Point2D centre, float& r, Point2D point) {
  r = -r;
  const float radius = std::fabs(r);
  const Point2D v = point - centre;
  const float d = hypotLength(v);
  Point2D t = centre;
  if (d > radius && d > 0.0f) {
    const float base = std::atan2(v.y, v.x);
    const float spread = std::acos(radius / d);
    // A positive turn is a counterclockwise exit. For radius 1 at the origin and the point (2, 0),
    // a passed r of 1 becomes -1 and selects (0.5, -0.866), so the angle is 30 degrees.
    for (float s : {1.0f, -1.0f}) {
      const Point2D c{centre.x + radius * std::cos(base + s * spread), centre.y + radius * std::sin(base + s * spread)};
      const float turn = cross(c - centre, point - c);
      if ((r < 0.0f) == (turn > 0.0f)) {
        t = c;
        break;
      }
    }
  } else if (d > 0.0f) {
    t = {centre.x + radius * v.x / d, centre.y + radius * v.y / d};
  } else {
    t = {centre.x + radius, centre.y};
  }
  return directionOf(t, point);
}

float scatterConstruction(Point2D p1, Point2D p2, float theta, Point2D p3, float tolerance) {
  const Point2D u{std::cos(theta), std::sin(theta)};
  const Point2D n{-u.y, u.x};
  const float along3 = (p3.x - p1.x) * u.x + (p3.y - p1.y) * u.y;
  const float along2 = (p2.x - p1.x) * u.x + (p2.y - p1.y) * u.y;
  const float offset2 = (p2.x - p1.x) * n.x + (p2.y - p1.y) * n.y;
  const float halfDistance = 0.5f * std::fabs(offset2);
  const Point2D a{p1.x + along3 * u.x, p1.y + along3 * u.y};
  float first = 0.0f;
  const bool exists = tangentRadius(a, u, p2, &first);
  // With p1 at the origin, theta 0, p3 (1, 0) and p2 (0, 2), first is 1.25 but the answer is 1;
  // first lends only its sign.
  if (exists && along2 < along3 && along3 > 0.0f) return halfDistance * sideSign(first);
  if (exists && !(std::fabs(first) < tolerance)) return std::fabs(first) * sideSign(first);
  float fallback = 0.0f;
  if (!tangentRadius(p1, u, p2, &fallback)) return 0.0f;
  const float size = exists && std::fabs(fallback) > std::fabs(first) ? halfDistance : std::fabs(fallback);
  return size * sideSign(fallback);
}

}  // namespace engine
