#pragma once
// The vector arithmetic of the engine's value types: Point2D and Point3D are
// both points and vectors. Every operation works in single precision exactly
// as its coordinates are written out (a - b is {a.x - b.x, a.y - b.y}, v * k
// is {v.x * k, v.y * k}), so a routine that spelled the coordinates out gets
// the same floats through these. Lengths take the square root of the float
// sum of squares, except hypotLength, which is hypot in double precision
// (hypotLengthD and distanceD keep the double result, preciseDistance rounds
// distanceD once).
// Nothing here compares with a tolerance: that is pointsCoincide
// (engine/geometry/points.h) and pointsCoincide3D.
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {

constexpr Point2D operator+(Point2D a, Point2D b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Point2D operator-(Point2D a, Point2D b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Point2D operator-(Point2D v) {
  return {-v.x, -v.y};
}
constexpr Point2D operator*(Point2D v, float k) {
  return {v.x * k, v.y * k};
}
constexpr Point2D operator*(float k, Point2D v) {
  return {k * v.x, k * v.y};
}
constexpr Point2D operator/(Point2D v, float k) {
  return {v.x / k, v.y / k};
}
constexpr Point2D& operator+=(Point2D& a, Point2D b) {
  return a = a + b;
}
constexpr Point2D& operator-=(Point2D& a, Point2D b) {
  return a = a - b;
}
constexpr Point2D& operator*=(Point2D& v, float k) {
  return v = v * k;
}

constexpr float dot(Point2D a, Point2D b) {
  return a.x * b.x + a.y * b.y;
}
// Positive when b lies counterclockwise of a.
constexpr float cross(Point2D a, Point2D b) {
  return a.x * b.y - a.y * b.x;
}
constexpr float lengthSquared(Point2D v) {
  return v.x * v.x + v.y * v.y;
}
inline float length(Point2D v) {
  return std::sqrt(lengthSquared(v));
}
// The length by hypot in double precision, rounded once to float: no float
// sum of squares to round or overflow. The segment crossings and the curved
// faces' frames measure with it; their results depend on that rounding.
inline double hypotLengthD(Point2D v) {
  return std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
}
inline float hypotLength(Point2D v) {
  return static_cast<float>(hypotLengthD(v));
}
// The distance from a to b with the coordinate differences taken in double
// precision, where a float difference would round, then hypot (unrounded).
// Routines that chain or match points within a tolerance measure with it.
inline double distanceD(Point2D a, Point2D b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}
inline float preciseDistance(Point2D a, Point2D b) {
  return static_cast<float>(distanceD(a, b));
}
// The square of that distance, summed in double precision.
inline double distanceSquaredD(Point2D a, Point2D b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}
// The left normal: v turned a quarter turn counterclockwise.
constexpr Point2D perpendicular(Point2D v) {
  return {-v.y, v.x};
}
// a + (b - a) * t: a at 0, b at 1.
constexpr Point2D lerp(Point2D a, Point2D b, float t) {
  return a + (b - a) * t;
}
// The distance from p to the nearest point of the segment a-b (a point when
// a and b coincide). along, when given, receives the unclamped parameter of
// p's foot on the line: 0 at a, 1 at b.
inline float segmentDistance(Point2D p, Point2D a, Point2D b, float* along = nullptr) {
  const Point2D d = b - a;
  const float l2 = lengthSquared(d);
  float t = l2 > 0.0f ? dot(p - a, d) / l2 : 0.0f;
  if (along) *along = t;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return hypotLength(p - (a + t * d));
}

constexpr Point3D operator+(Point3D a, Point3D b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Point3D operator-(Point3D a, Point3D b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Point3D operator-(Point3D v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Point3D operator*(Point3D v, float k) {
  return {v.x * k, v.y * k, v.z * k};
}
constexpr Point3D operator*(float k, Point3D v) {
  return {k * v.x, k * v.y, k * v.z};
}
constexpr Point3D operator/(Point3D v, float k) {
  return {v.x / k, v.y / k, v.z / k};
}
constexpr Point3D& operator+=(Point3D& a, Point3D b) {
  return a = a + b;
}
constexpr Point3D& operator-=(Point3D& a, Point3D b) {
  return a = a - b;
}
constexpr Point3D& operator*=(Point3D& v, float k) {
  return v = v * k;
}

constexpr float dot(Point3D a, Point3D b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Point3D cross(Point3D a, Point3D b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float lengthSquared(Point3D v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}
inline float length(Point3D v) {
  return std::sqrt(lengthSquared(v));
}
// The length with the squares summed in double precision.
inline double lengthD(Point3D v) {
  const double x = v.x, y = v.y, z = v.z;
  return std::sqrt(x * x + y * y + z * z);
}
constexpr Point3D lerp(Point3D a, Point3D b, float t) {
  return a + (b - a) * t;
}
// Halfway between a and b, each coordinate's sum halved.
constexpr Point3D midPoint(Point3D a, Point3D b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// The row vector v times the rotation r, v·r: row i of r is the image of unit
// axis i (the frames' convention, engine/base/frame3d.h).
constexpr Point3D operator*(Point3D v, const Rotation3D& r) {
  return {v.x * r[0][0] + v.y * r[1][0] + v.z * r[2][0], v.x * r[0][1] + v.y * r[1][1] + v.z * r[2][1],
          v.x * r[0][2] + v.y * r[1][2] + v.z * r[2][2]};
}

// v / |v| when |v| (by hypot) exceeds limit, else fallback: the direction a
// routine takes where a vector is too short to have one of its own (the zero
// vector, an axis, or v itself).
inline Point2D normalizedOr(Point2D v, float limit, Point2D fallback) {
  const float l = hypotLength(v);
  return l > limit ? Point2D{v.x / l, v.y / l} : fallback;
}
inline Point3D normalizedOr(Point3D v, float limit, Point3D fallback) {
  const float l = length(v);
  return l > limit ? Point3D{v.x / l, v.y / l, v.z / l} : fallback;
}
// normalizedOr with v unchanged as the fallback; a limit of 0 gives the unit
// vector, or (0, 0) for the zero vector.
inline Point2D normalized(Point2D v, float limit) {
  return normalizedOr(v, limit, v);
}
inline Point3D normalized(Point3D v, float limit) {
  return normalizedOr(v, limit, v);
}

// A plane vector in double precision, for routines whose results depend on
// their sums and products not rounding to float (lines meeting, solved
// constraints, look lines). widen and narrow carry a point across.
struct Vector2D {
  double x = 0.0, y = 0.0;
};
constexpr Vector2D widen(Point2D p) {
  return {p.x, p.y};
}
constexpr Point2D narrow(Vector2D v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
constexpr Vector2D operator+(Vector2D a, Vector2D b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2D operator-(Vector2D a, Vector2D b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2D operator-(Vector2D v) {
  return {-v.x, -v.y};
}
constexpr Vector2D operator*(Vector2D v, double k) {
  return {v.x * k, v.y * k};
}
constexpr Vector2D operator*(double k, Vector2D v) {
  return {k * v.x, k * v.y};
}
constexpr double dot(Vector2D a, Vector2D b) {
  return a.x * b.x + a.y * b.y;
}
constexpr double cross(Vector2D a, Vector2D b) {
  return a.x * b.y - a.y * b.x;
}
inline double hypotLength(Vector2D v) {
  return std::hypot(v.x, v.y);
}
// normalizedOr in double precision.
inline Vector2D normalizedOr(Vector2D v, double limit, Vector2D fallback) {
  const double l = hypotLength(v);
  return l > limit ? Vector2D{v.x / l, v.y / l} : fallback;
}
// segmentDistance in double precision, for points held as Vector2D.
inline double segmentDistanceD(Vector2D p, Vector2D a, Vector2D b) {
  const Vector2D d = b - a;
  const double l2 = dot(d, d);
  double t = l2 > 0.0 ? dot(p - a, d) / l2 : 0.0;
  t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
  return hypotLength(p - (a + t * d));
}

// The plane's points carried into 3D at z = 0 and back (z dropped).
constexpr Point3D lift(Point2D p) {
  return {p.x, p.y, 0.0f};
}
constexpr Point2D flatten(Point3D p) {
  return {p.x, p.y};
}

static_assert(sizeof(Point2D) == 2 * sizeof(float), "a 2D point is stored as two floats");
static_assert(sizeof(Point3D) == 3 * sizeof(float), "a 3D point is stored as three floats");

}  // namespace engine
