/*
 * Builds, repairs and intersects single segments, computing mostly in double and storing floats. A
 * radius of 0 or less marks a straight segment throughout, and each routine branches on that
 * first. Normalising hands an arc with separate ends to the refit, which trusts the points and
 * takes only the turning sense from the old sweep. Crossings are found in two stages: a helper
 * intersects the unbounded lines or circles, then each candidate is tested against the extent of
 * both pieces.
 */
#include "engine/geometry/segment_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool straight(const SegmentGeom& s) { return s.radius <= 0.0f; }

// Angle of p seen from the arc's start, measured in the arc's turning sense.
double angleIntoArc(const SegmentGeom& s, Point2D p) {
  const double a0 = std::atan2(double(s.start.y) - s.centre.y, double(s.start.x) - s.centre.x);
  const double a1 = std::atan2(double(p.y) - s.centre.y, double(p.x) - s.centre.x);
  // A clockwise arc swaps the difference so that progress along it is positive: from start angle 0
  // to a point at -pi/2 the result is pi/2. The loops then bring it into 0 to 2 pi.
  double d = s.sweep >= 0.0f ? a1 - a0 : a0 - a1;
  while (d < 0.0) d += 2.0 * kPi;
  while (d >= 2.0 * kPi) d -= 2.0 * kPi;
  return d;
}

// Whether a point known to lie on the segment's line or circle lies within
// the piece, with the tolerance beyond each end.
bool withinPiece(const SegmentGeom& s, Point2D p, float tolerance) {
  if (straight(s)) {
    const double len = distanceD(s.start, s.end);
    if (len <= 0.0) return distanceD(s.start, p) <= tolerance;
    // Dividing by the length once makes t a distance rather than a fraction, so the tolerance can
    // be compared with it directly.
    const double t = ((double(p.x) - s.start.x) * (double(s.end.x) - s.start.x) +
                      (double(p.y) - s.start.y) * (double(s.end.y) - s.start.y)) / len;
    return t >= -tolerance && t <= len + tolerance;
  }
  // The tolerance is a length, so it becomes an angle by dividing by the radius.
  const double slack = s.radius > 0.0f ? tolerance / s.radius : 0.0;
  const double d = angleIntoArc(s, p);
  const double span = std::fabs(double(s.sweep));
  // A point just before the start measures almost a full turn into the arc, hence the second test;
  // without it the tolerance would work at the far end only.
  return d <= span + slack || d >= 2.0 * kPi - slack;
}

// Collinear pieces: overlapping (-1), meeting at one end (1) or apart (0).
int collinearLines(const SegmentGeom& a, const SegmentGeom& b, double ux, double uy, double len,
                   float tolerance, Point2D out[2]) {
  const auto at = [&](Point2D p) { return (double(p.x) - a.start.x) * ux + (double(p.y) - a.start.y) * uy; };
  // b may run against a's direction, so its two positions along a are sorted first.
  const double b0 = std::min(at(b.start), at(b.end));
  const double b1 = std::max(at(b.start), at(b.end));
  // The common stretch. With a from 0 to 10, b from 8 to 15 leaves 2 and returns -1, b from 10 to
  // 15 leaves 0 and meets at 10, and b from 12 to 15 leaves -2, which is apart.
  const double low = std::max(0.0, b0), high = std::min(len, b1);
  if (high - low > tolerance) return -1;
  if (high - low < -tolerance) return 0;
  const double mid = 0.5 * (low + high);
  out[0] = {float(a.start.x + mid * ux), float(a.start.y + mid * uy)};
  return 1;
}

int lineLine(const SegmentGeom& a, const SegmentGeom& b, float tolerance, Point2D out[2]) {
  const double rx = double(a.end.x) - a.start.x, ry = double(a.end.y) - a.start.y;
  const double sx = double(b.end.x) - b.start.x, sy = double(b.end.y) - b.start.y;
  const double qx = double(b.start.x) - a.start.x, qy = double(b.start.y) - a.start.y;
  const double cross = rx * sy - ry * sx;
  const double la = std::hypot(rx, ry);
  const double lengths = la * std::hypot(sx, sy);
  if (lengths <= 0.0) return 0;
  // The cross product is the sine of the angle times both lengths, so scaling the limit by the
  // lengths makes the test independent of size.
  if (std::fabs(cross) <= 1e-9 * lengths) {
    // Parallel: on one line when b's start lies on a's line.
    const double off = std::fabs(qx * ry - qy * rx) / la;
    return off <= tolerance ? collinearLines(a, b, rx / la, ry / la, la, tolerance, out) : 0;
  }
  // t is a fraction of a and is not limited to 0 to 1; the caller cuts the hit to the pieces. For
  // a from (0,0) to (10,0) and b from (5,-5) to (5,5) it is 50 / 100, giving (5,0).
  const double t = (qx * sy - qy * sx) / cross;
  out[0] = {float(a.start.x + t * rx), float(a.start.y + t * ry)};
  return 1;
}

int lineCircle(const SegmentGeom& line, Point2D c, double r, Point2D out[2], float tolerance) {
  const double dx = double(line.end.x) - line.start.x, dy = double(line.end.y) - line.start.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0.0) return 0;
  const double ux = dx / len, uy = dy / len;
  const double fx = double(c.x) - line.start.x, fy = double(c.y) - line.start.y;
  // Position of the centre's foot along the line; across is its signed distance from the line.
  // With radius 5 and across 3 the hits lie 4 before and 4 after the foot.
  const double along = fx * ux + fy * uy;
  const double across = fx * uy - fy * ux;
  const double h2 = r * r - across * across;
  // The line misses the circle. A miss within the tolerance still counts as a touch, reported at
  // the foot, which is on the line and slightly off the circle.
  if (h2 < 0.0) {
    if (std::fabs(across) - r > tolerance) return 0;
    out[0] = {float(line.start.x + along * ux), float(line.start.y + along * uy)};
    return 1;
  }
  const double h = std::sqrt(h2);
  if (h <= 1e-7) {
    out[0] = {float(line.start.x + along * ux), float(line.start.y + along * uy)};
    return 1;
  }
  out[0] = {float(line.start.x + (along - h) * ux), float(line.start.y + (along - h) * uy)};
  out[1] = {float(line.start.x + (along + h) * ux), float(line.start.y + (along + h) * uy)};
  return 2;
}

int circleCircle(Point2D c1, double r1, Point2D c2, double r2, Point2D out[2], float tolerance) {
  const double dx = double(c2.x) - c1.x, dy = double(c2.y) - c1.y;
  const double d = std::hypot(dx, dy);
  // Concentric circles have no direction between centres to divide by and give no crossing, even
  // when their radii are equal.
  if (d <= 1e-9) return 0;
  if (d > r1 + r2 + tolerance || d < std::fabs(r1 - r2) - tolerance) return 0;
  // Distance from c1 to the common chord, along the line of centres: radii 5 and 5 with centres 6
  // apart give a = 3 and h = 4.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double h2 = r1 * r1 - a * a;
  const double mx = c1.x + a * dx / d, my = c1.y + a * dy / d;
  // Also catches the negative values that arise when the circles are apart or nested by no more
  // than the tolerance.
  if (h2 <= 1e-10) {
    out[0] = {float(mx), float(my)};
    return 1;
  }
  const double h = std::sqrt(h2);
  out[0] = {float(mx - h * dy / d), float(my + h * dx / d)};
  out[1] = {float(mx + h * dy / d), float(my - h * dx / d)};
  return 2;
}

}  // namespace

SegmentGeom segmentWithSweep(Point2D a, Point2D b, float sweep) {
  SegmentGeom s;
  // Ends that are exactly equal never reach segmentFromSweep; radius, sweep and centre keep the
  // values SegmentGeom starts with.
  if (distanceD(a, b) <= 0.0) {
    s.start = a;
    s.end = b;
    s.length = 0.0f;
    return s;
  }
  segmentFromSweep(a, b, sweep, &s);
  return s;
}

Point2D segmentTangentAt(const SegmentGeom& s, float d) {
  if (straight(s)) {
    const double len = distanceD(s.start, s.end);
    if (len <= 0.0) return {1.0f, 0.0f};
    return {float((double(s.end.x) - s.start.x) / len), float((double(s.end.y) - s.start.y) / len)};
  }
  const double a0 = std::atan2(double(s.start.y) - s.centre.y, double(s.start.x) - s.centre.x);
  const double sign = s.sweep >= 0.0f ? 1.0 : -1.0;
  // Distance over radius is the angle travelled. On a unit circle about the origin, starting at
  // (1,0), d = 0 gives (0,1) counterclockwise and (0,-1) clockwise.
  const double a = a0 + sign * double(d) / s.radius;
  return {float(-std::sin(a) * sign), float(std::cos(a) * sign)};
}

float refitArc(SegmentGeom& s) {
  // The direction along which the centre may move: the chord, or for an arc
  // whose ends meet the tangent at its start.
  Point2D w;
  float d = 0.0f;
  if (pointsCoincide(s.start, s.end)) {
    Point2D u;
    unitVectorBetween(s.centre, s.start, u, d);
    w = Point2D{u.y, -u.x};
  } else {
    unitVectorBetween(s.start, s.end, w, d);
  }
  const Point2D toEnd = s.end - s.centre;
  const Point2D toStart = s.start - s.centre;
  // The mean of the two projections is how far the centre lies from the chord's midpoint, measured
  // along w. Start (0,0), end (4,0) and centre (1,-3) give (3 - 1) / 2 = 1, so the centre moves to
  // (2,-3).
  const float shift = (dotProduct(w, toEnd) + dotProduct(w, toStart)) / 2.0f;
  s.centre = Point2D{s.centre.x + w.x * shift, s.centre.y + w.y * shift};
  s.radius = pointDistance(s.centre, s.start);
  // Must be read before the sweep is replaced below; a sweep of 0 counts as clockwise.
  const bool counterclockwise = s.sweep > 0.0f;
  float sweep = normalizeAngle(double(angleAboutCentre(s.centre, s.end)) - angleAboutCentre(s.centre, s.start));
  if (counterclockwise && sweep < 0.0f) sweep += kFullTurn;
  if (!counterclockwise && sweep > 0.0f) sweep -= kFullTurn;
  s.sweep = sweep;
  s.length = std::fabs(sweep) * s.radius;
  return s.length;
}

float normaliseSegment(SegmentGeom& s) {
  if (s.radius <= 0.0f) {
    s.radius = -1.0f;
    s.sweep = 0.0f;
    s.length = pointDistance(s.start, s.end);
    return s.length;
  }
  if (!pointsCoincide(s.start, s.end)) return refitArc(s);
  // With coinciding ends the points cannot tell a full circle from nothing, so the old sweep
  // decides.
  if (std::fabs(s.sweep) < 0.1f) {
    s.radius = -1.0f;
    s.sweep = 0.0f;
    s.length = pointDistance(s.start, s.end);
    return s.length;
  }
  s.radius = pointDistance(s.centre, s.start);
  s.sweep = s.sweep > 0.0f ? kFullTurn : -kFullTurn;
  s.end = s.start;
  s.length = s.radius * kFullTurn;
  return s.length;
}

int intersectSegmentsBounded(const SegmentGeom& a, const SegmentGeom& b, float tolerance,
                             Point2D out[2]) {
  Point2D hits[2];
  int n = 0;
  if (straight(a) && straight(b)) {
    // Only this case can report -1, and it then returns before out is written.
    n = lineLine(a, b, tolerance, hits);
    if (n < 0) return -1;
  } else if (straight(a)) {
    n = lineCircle(a, b.centre, b.radius, hits, tolerance);
  } else if (straight(b)) {
    n = lineCircle(b, a.centre, a.radius, hits, tolerance);
  } else {
    n = circleCircle(a.centre, a.radius, b.centre, b.radius, hits, tolerance);
  }
  int kept = 0;
  // Hits are packed from the front, so a surviving second candidate lands in out[0].
  for (int i = 0; i < n; ++i)
    if (withinPiece(a, hits[i], tolerance) && withinPiece(b, hits[i], tolerance)) out[kept++] = hits[i];
  return kept;
}

}  // namespace engine
