#pragma once
// 3D points and rigid frames of the folded model. Points are row vectors: a
// frame F maps p to p·F.rotation + F.translation, where row i of the
// rotation is the image of unit axis i. Frames compose left to right: "a then
// b". Everything is single precision and nothing here allocates.
//
// The axis rotation follows the fold convention: an angle of π is no turn,
// and the frame turns by (angle − π) about the axis in the right-hand sense.
#include <array>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct Point3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Twelve floats in this order: the rotation's three rows, then the
// translation.
struct Frame3D {
  std::array<std::array<float, 3>, 3> rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Point3D translation;
};
static_assert(sizeof(Frame3D) == 12 * sizeof(float), "a frame is stored as twelve floats");

// A frame of twelve zeros: what a record taken zeroed from a free list holds
// until its maker gives it a placement.
inline constexpr Frame3D kZeroFrame3D{{}, {}};

using Rotation3D = std::array<std::array<float, 3>, 3>;

// Minimum x, y, z then maximum; an empty box holds 1e11 as its minimum and
// -1e11 as its maximum.
struct Box3D {
  Point3D min{1e11f, 1e11f, 1e11f};
  Point3D max{-1e11f, -1e11f, -1e11f};
};

// The frame's twelve values in stored order.
float& frameValue(Frame3D& frame, int index);
float frameValue(const Frame3D& frame, int index);

void setIdentity3D(Frame3D* frame);
// Makes the box empty (minima 1e11, maxima -1e11).
void initBox3D(Box3D* box);
// Divides v by its length when that exceeds 1e-7 (the single-precision
// length compared in double precision); returns the length.
float normalize3D(Point3D* v);
// v divided as normalize3D divides it, as a value.
Point3D normalizedCopy3D(Point3D v);
// out = b − a, the vector from a to b.
void subtractPoints3D(const Point3D& a, const Point3D& b, Point3D* out);
// out = the unit vector from a to b, or the raw difference when the points
// lie less than 1e-6 apart; returns the distance. out may be a or b.
float unitVectorBetween3D(const Point3D& a, const Point3D& b, Point3D* out);
void negateVector3D(Point3D* v);
// Whether every coordinate differs by less than 0.005 (false when a
// difference is not a number).
bool pointsCoincide3D(const Point3D& a, const Point3D& b);

// out = a then b. out must not be a or b.
void composeTransforms3D(const Frame3D& a, const Frame3D& b, Frame3D* out);
// out = a·b, the rotations only. out must not be a or b.
void composeRotations3D(const Rotation3D& a, const Rotation3D& b, Rotation3D* out);
// The transpose of r: the inverse of an orthonormal rotation.
Rotation3D transposeRotation3D(const Rotation3D& r);
// The inverse of a frame with an orthonormal rotation. out must not be f.
void invertTransform3D(const Frame3D& f, Frame3D* out);
// (p − f.translation)·transpose(f.rotation); out may be &p.
void inverseTransformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out);
// p·f.rotation + f.translation; out may be &p.
void transformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out);
// (x, y, 0)·f.rotation + f.translation.
void transformPoint2DTo3D(const Point2D& p, const Frame3D& f, Point3D* out);
// v·f.rotation, without the translation; out may be &v.
void transformVector3D(const Point3D& v, const Frame3D& f, Point3D* out);
// The linear part of t applied to v: (a x + b y, c x + d y); out may be &v.
void transformVector2D(const Point2D& v, const Transform2D& t, Point2D* out);
// Turns each rotation row (x, y, z) of f into (x, c y + s z, c z − s y) with
// c = cos(angle) (negated when negateCosine is set) and s = sin(angle); only
// the rotation of out is written. out may be &f.
void rotateFrameAboutX(const Frame3D& f, float angle, bool negateCosine, Frame3D* out);
// Kind 1: the rotation rows (r0, r1, r2) become (r1, r2, r0); kind 2: (r2,
// r0, r1); any other kind leaves the frame alone. The translation stays.
void cycleFrameRows(int kind, Frame3D* f);
// The rotation about a unit axis through the origin by (angle − π).
void makeAxisRotation(const Point3D& axis, float angle, Frame3D* out);
// Rebuilds the rotation as the nearest orthonormal frame that keeps the
// direction of its column 0; the translation is left alone.
void orthonormalize3D(Frame3D* f);

// a × b, not normalised. out must not be a or b.
void crossProduct3D(const Point3D& a, const Point3D& b, Point3D* out);
// a × b normalised; returns the length of the cross product.
float unitNormal3D(const Point3D& a, const Point3D& b, Point3D* out);
float dotProduct3D(const Point3D& a, const Point3D& b);
float pointDistance3D(const Point3D& a, const Point3D& b);
// p + t·v.
void offsetPoint3D(const Point3D& p, const Point3D& v, float t, Point3D* out);
// p + s·u + t·v.
void combinePoint3D(const Point3D& p, const Point3D& u, const Point3D& v, float s, float t, Point3D* out);
// t·a + (1 − t)·b.
void lerpPoint3D(const Point3D& a, const Point3D& b, float t, Point3D* out);
// The direction q, measured from p (2D, unit for a proper result), placed
// in the plane of a and the axis b and turned about b by the fold angle:
// with J = p·q, K = q.x p.y − q.y p.x, n = a × b and u = n × b (each
// normalised when longer than 1e-7), out = (J b + K u)·R, where R is the
// axis rotation about b by the angle (makeAxisRotation).
void directionAboutAxis3D(const Point3D& a, const Point3D& b, const Point2D& p, const Point2D& q, float angle,
                          Point3D* out);
// Grows the box to hold p (minimum and maximum tested independently).
void extendBox3D(const Point3D& p, Box3D* box);

}  // namespace engine
