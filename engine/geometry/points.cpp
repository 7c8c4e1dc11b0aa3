/*
 * Provides the distance, direction and angle arithmetic for 2D points, with lengths and angles
 * returned as floats. Most direction helpers compute a length first and test it before dividing,
 * so coincident points yield a fixed fallback instead of a division by zero. The polar functions
 * all pass through vectorToPolar and share its angle range, while normalizeAngle produces the
 * signed range.
 */
#include "engine/geometry/points.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/view_tolerance.h"

namespace engine {

namespace {

// A float difference compared with the point tolerance is widened to double.
bool belowPointTolerance(float difference) {
  return std::fabs(static_cast<double>(difference)) < static_cast<double>(kPointTolerance);
}

float floatRoot(float sumOfSquares) {
  return static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
}

}  // namespace

// This is a square test, not a distance test: offsets of 0.8 tolerance on both axes coincide
// although the points are about 1.13 tolerances apart.
bool pointsCoincide(const Point2D& p, const Point2D& q) {
  return belowPointTolerance(p.x - q.x) && belowPointTolerance(p.y - q.y);
}

bool pointsCoincideValue(Point2D p, Point2D q) { return pointsCoincide(p, q); }

bool pointsWithin(Point2D p, Point2D q, float d) { return d > pointDistance(p, q); }

float pointDistance(Point2D p, Point2D q) {
  const float dx = std::fabs(p.x - q.x);
  const float dy = std::fabs(p.y - q.y);
  // Skipping the square root keeps axis-parallel distances free of rounding from squaring:
  // differences of 3 and 0 give exactly 3.
  if (static_cast<double>(dx) <= static_cast<double>(dy + kPointTolerance) * 1e-6) return dy;
  if (static_cast<double>(dy) <= static_cast<double>(dx + kPointTolerance) * 1e-6) return dx;
  return floatRoot(dx * dx + dy * dy);
}

// The inputs are copies, so out may refer to the caller's own p or q.
float subtractPoints(Point2D p, Point2D q, Point2D& out) {
  out = q - p;
  return out.x;
}

Point2D addPoints(Point2D v, Point2D w) { return {v.x + w.x, v.y + w.y}; }

Point2D scaleVector(float k, Point2D v) { return {k * v.x, k * v.y}; }

Point2D midPoint(Point2D p, Point2D q) { return {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f}; }

Point2D bisectorOffsetPoint(Point2D p, Point2D q, float offset) {
  const Point2D m = midPoint(p, q);
  const float l = length(q - p);
  if (l <= 0.0f) return m;
  // The perpendicular is as long as the chord, so dividing by that length makes the offset a true
  // distance.
  return m + perpendicular(q - p) * (offset / l);
}

float offsetPoint(Point2D p, Point2D v, float t, Point2D& out) {
  out = {p.x + v.x * t, p.y + v.y * t};
  return out.y;
}

float dotProduct(Point2D v, Point2D w) { return v.x * w.x + v.y * w.y; }

float crossProduct(Point2D v, Point2D w) { return v.x * w.y - v.y * w.x; }

Point2D rotateVector(Point2D v, float angle) {
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(c * v.y + s * v.x)};
}

Point2D angleToUnitVector(float angle) {
  return {static_cast<float>(std::cos(static_cast<double>(angle))),
          static_cast<float>(std::sin(static_cast<double>(angle)))};
}

void polarPoint(Point2D c, float r, float angle, Point2D& out) {
  const double a = angle;
  out = {static_cast<float>(c.x + r * std::cos(a)), static_cast<float>(c.y + r * std::sin(a))};
}

void vectorToPolar(double x, double y, float& length, float& angle) {
  length = static_cast<float>(std::sqrt(x * x + y * y));
  if (length < kPolarCutoff) {
    angle = kQuarterTurn;
    return;
  }
  double a = std::atan2(y, x);
  // atan2 gives -pi..pi, so a downward vector at -pi/2 becomes 3 pi/2.
  if (a < 0.0) a += kFullTurnD;
  angle = static_cast<float>(a);
}

void polarBetween(Point2D p, Point2D q, float& length, float& angle) {
  vectorToPolar(q.x - p.x, q.y - p.y, length, angle);
}

float angleAboutCentre(Point2D centre, Point2D p) {
  float length = 0.0f;
  float angle = 0.0f;
  polarBetween(centre, p, length, angle);
  return angle;
}

float unitVectorBetween(Point2D p, Point2D q, Point2D& unit, float& distance) {
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  distance = floatRoot(dx * dx + dy * dy);
  if (belowPointTolerance(distance)) {
    unit = {0.0f, 0.0f};
    return 0.0f;
  }
  unit = {dx / distance, dy / distance};
  return distance;
}

Point2D unitBetween(Point2D p, Point2D q) {
  Point2D unit;
  float distance = 0.0f;
  unitVectorBetween(p, q, unit, distance);
  return unit;
}

Point2D unitVectorTol(Point2D p, Point2D q, float& distance) {
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  distance = floatRoot(dx * dx + dy * dy);
  if (viewTolerance() > distance) return {0.0f, 0.0f};
  return {dx / distance, dy / distance};
}

// For p (0,0), q (4,0) and r (1,3), the length along the line is 1 and the result 0.25. Results
// outside 0..1 mean r projects beyond an end. Ends closer than the point tolerance give 0, since
// their unit vector is zero.
float projectionAlong(Point2D p, Point2D q, Point2D r) {
  Point2D unit;
  float distance = 0.0f;
  unitVectorBetween(p, q, unit, distance);
  // Coincident ends have no direction: the projection is taken at p.
  if (distance == 0.0f) return 0.0f;
  Point2D pr;
  subtractPoints(p, r, pr);
  return dotProduct(pr, unit) / distance;
}

float normalizeAngle(double angle) {
  // Truncation leaves a remainder within one turn either side of zero, so a single correction
  // suffices: 10 becomes 3.717, then -2.566. Exactly minus half a turn moves to plus half.
  const double k = std::trunc(angle / kFullTurnD);
  double x = angle - k * static_cast<double>(kFullTurn);
  const double half = static_cast<double>(kHalfTurn);
  if (x <= -half) {
    x += kFullTurnD;
  } else if (x > half) {
    x -= kFullTurnD;
  }
  return static_cast<float>(x);
}

bool anglesEqual(float a, float b) {
  const float d = std::fabs(a - b);
  const double tol = static_cast<double>(kAngleTolerance);
  if (d < kAngleTolerance) return true;
  const double dd = d;
  const double turn = static_cast<double>(kFullTurn);
  // Angles on either side of the wrap, such as 0 and just under a full turn, also match;
  // differences of several turns do not.
  return std::fabs(dd - turn) < tol || std::fabs(dd + turn) < tol;
}

bool anglesEqualDegrees(float a, float b) {
  const float d = std::fabs(a - b);
  return d < kDegreeTolerance || std::fabs(d - 360.0f) < kDegreeTolerance ||
         std::fabs(d + 360.0f) < kDegreeTolerance;
}

int quadrantOfAngle(float degrees) {
  // Adding a half centres each number on its axis: 80 degrees gives 1.39, hence 1. For -100 the
  // sum is -0.61, and adding 4 gives 3.39, hence 3.
  float q = degrees / 90.0f + 0.5f;
  if (q < 0.0f) q = static_cast<float>(static_cast<double>(q) + 4.0);
  return static_cast<int>(q);
}

// Expects a unit vector, since the other coordinate is set to 1 with its sign kept. The x test
// comes first, so a zero vector becomes (0, 1).
void snapDirectionToAxis(float& x, float& y) {
  if (std::fabs(x) < kAngleTolerance) {
    x = 0.0f;
    y = y < 0.0f ? -1.0f : 1.0f;
  } else if (std::fabs(y) < kAngleTolerance) {
    y = 0.0f;
    x = x < 0.0f ? -1.0f : 1.0f;
  }
}

// Beyond an end the distance is taken to that end: a = 10, b = 13, c = 4 gives 5. Within the
// tolerance of an end the point still counts as beside the piece.
float segmentDistanceLocal(float a, float b, float c) {
  if (b < -kPointTolerance) return floatRoot(b * b + c * c);
  if (b > a + kPointTolerance) {
    const float e = b - a;
    return floatRoot(e * e + c * c);
  }
  return std::fabs(c);
}

}  // namespace engine
