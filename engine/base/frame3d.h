#pragma once
// 3D points and rigid frames of the folded model. Points are row vectors: a
// frame F maps p to p·F.rotation + F.translation, where row i of the
// rotation is the image of unit axis i. Frames compose left to right: "a then
// b". Everything is single precision and nothing here allocates.
//
// The axis rotation follows the fold convention: an angle of π is no turn,
// and the frame turns by (angle − π) about the axis in the right-hand sense.
#include <array>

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
// Divides v by its length when that exceeds 1e-7; returns the length.
float normalize3D(Point3D* v);

// out = a then b. out must not be a or b.
void composeTransforms3D(const Frame3D& a, const Frame3D& b, Frame3D* out);
// out = a·b, the rotations only. out must not be a or b.
void composeRotations3D(const Rotation3D& a, const Rotation3D& b, Rotation3D* out);
// The inverse of a frame with an orthonormal rotation. out must not be f.
void invertTransform3D(const Frame3D& f, Frame3D* out);
// (p − f.translation)·transpose(f.rotation); out may be &p.
void inverseTransformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out);
// p·f.rotation + f.translation; out may be &p.
void transformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out);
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
// Grows the box to hold p (minimum and maximum tested independently).
void extendBox3D(const Point3D& p, Box3D* box);

}  // namespace engine
