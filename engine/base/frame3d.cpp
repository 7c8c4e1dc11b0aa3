/*
 * Implements the vector, rotation, frame and box arithmetic on row vectors, so a product a·b
 * applies a first. Inverses multiply by the transposed rotation instead of solving, which holds
 * only while the rotation is orthonormal; orthonormalize3D restores that property. The fold
 * functions build on each other: directionAboutAxis3D forms a direction and turns it with the
 * matrix from makeAxisRotation. No state is kept between calls.
 */
#include "engine/base/frame3d.h"

#include <cmath>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"

namespace engine {

namespace {

float component(const Point3D& p, int j) { return j == 0 ? p.x : j == 1 ? p.y : p.z; }

// p·transpose(R).
Point3D rowTimesTransposed(const Point3D& p, const Rotation3D& r) {
  // Each result component is the dot product of p with one row of r, so no transposed matrix has
  // to be built.
  return {p.x * r[0][0] + p.y * r[0][1] + p.z * r[0][2], p.x * r[1][0] + p.y * r[1][1] + p.z * r[1][2],
          p.x * r[2][0] + p.y * r[2][1] + p.z * r[2][2]};
}

}  // namespace

float& frameValue(Frame3D& frame, int index) {
  // The rotation is read row by row: index 5 gives rotation[1][2], and 9 to 11 give the
  // translation's x, y and z.
  if (index < 9) return frame.rotation[size_t(index / 3)][size_t(index % 3)];
  return index == 9 ? frame.translation.x : index == 10 ? frame.translation.y : frame.translation.z;
}

float frameValue(const Frame3D& frame, int index) { return frameValue(const_cast<Frame3D&>(frame), index); }

void setIdentity3D(Frame3D* frame) { *frame = Frame3D{}; }

void initBox3D(Box3D* box) { *box = Box3D{}; }

float normalize3D(Point3D* v) {
  const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  // A vector at or below the limit stays as it is, so a zero vector causes no division by zero.
  // Callers that need a unit vector must test the returned length.
  if (static_cast<double>(length) > 1e-7) {
    v->x /= length;
    v->y /= length;
    v->z /= length;
  }
  return length;
}

Point3D normalizedCopy3D(Point3D v) {
  normalize3D(&v);
  return v;
}

void subtractPoints3D(const Point3D& a, const Point3D& b, Point3D* out) {
  *out = b - a;
}

float unitVectorBetween3D(const Point3D& a, const Point3D& b, Point3D* out) {
  subtractPoints3D(a, b, out);
  const float length = std::sqrt(out->x * out->x + out->y * out->y + out->z * out->z);
  // The limit is ten times that of normalize3D and includes the limit itself, so the two functions
  // treat very short vectors differently.
  if (static_cast<double>(length) >= 1e-6) {
    out->x /= length;
    out->y /= length;
    out->z /= length;
  }
  return length;
}

void negateVector3D(Point3D* v) { *v = {-v->x, -v->y, -v->z}; }

bool pointsCoincide3D(const Point3D& a, const Point3D& b) {
  // The test is per axis, not by distance: points 0.004 apart on all three axes coincide although
  // they lie about 0.0069 apart.
  return std::fabs(a.x - b.x) < kPointTolerance && std::fabs(a.y - b.y) < kPointTolerance &&
         std::fabs(a.z - b.z) < kPointTolerance;
}

void composeRotations3D(const Rotation3D& a, const Rotation3D& b, Rotation3D* out) {
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) (*out)[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

void composeTransforms3D(const Frame3D& a, const Frame3D& b, Frame3D* out) {
  // The rotation is written before b.rotation is read again for the translation, so sharing
  // storage with b would spoil the second step.
  composeRotations3D(a.rotation, b.rotation, &out->rotation);
  const Point3D moved = a.translation * b.rotation;
  out->translation = {moved.x + b.translation.x, moved.y + b.translation.y, moved.z + b.translation.z};
}

Rotation3D transposeRotation3D(const Rotation3D& r) {
  Rotation3D t{};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) t[i][j] = r[j][i];
  return t;
}

void invertTransform3D(const Frame3D& f, Frame3D* out) {
  out->rotation = transposeRotation3D(f.rotation);
  // Solving q = p·R + t for p gives q·transpose(R) − t·transpose(R); the second term is the
  // inverse's translation.
  const Point3D back = rowTimesTransposed(f.translation, f.rotation);
  out->translation = {-back.x, -back.y, -back.z};
}

void inverseTransformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out) {
  const Point3D d = p - f.translation;
  *out = rowTimesTransposed(d, f.rotation);
}

void transformPoint3D(const Point3D& p, const Frame3D& f, Point3D* out) {
  const Point3D r = p * f.rotation;
  *out = {r.x + f.translation.x, r.y + f.translation.y, r.z + f.translation.z};
}

void transformPoint2DTo3D(const Point2D& p, const Frame3D& f, Point3D* out) {
  transformPoint3D({p.x, p.y, 0.0f}, f, out);
}

void transformVector3D(const Point3D& v, const Frame3D& f, Point3D* out) { *out = v * f.rotation; }

void transformVector2D(const Point2D& v, const Transform2D& t, Point2D* out) {
  *out = {t.a * v.x + t.b * v.y, t.c * v.x + t.d * v.y};
}

void rotateFrameAboutX(const Frame3D& f, float angle, bool negateCosine, Frame3D* out) {
  float c = std::cos(angle);
  // Negating only the cosine turns the rows by angle − π in the right-hand sense, so an angle of π
  // is no turn; without it they turn by −angle.
  if (negateCosine) c = -c;
  const float s = std::sin(angle);
  // The copy lets out be &f: column 2 still needs the old column 1 after that has been
  // overwritten.
  const Rotation3D r = f.rotation;
  for (size_t i = 0; i < 3; ++i) {
    out->rotation[i][0] = r[i][0];
    out->rotation[i][1] = c * r[i][1] + s * r[i][2];
    out->rotation[i][2] = c * r[i][2] - s * r[i][1];
  }
}

void cycleFrameRows(int kind, Frame3D* f) {
  Rotation3D& r = f->rotation;
  // Two swaps make a cyclic shift, which keeps the handedness of the frame. Kinds 1 and 2 undo
  // each other.
  if (kind == 1) {
    std::swap(r[0], r[1]);
    std::swap(r[1], r[2]);
  } else if (kind == 2) {
    std::swap(r[0], r[2]);
    std::swap(r[1], r[2]);
  }
}

void makeAxisRotation(const Point3D& axis, float angle, Frame3D* out) {
  const float x = axis.x, y = axis.y, z = axis.z;
  const float d = std::sqrt(x * x + z * z);
  float f = 1.0f, e = 0.0f;
  // An axis almost parallel to y has too short an xz projection to divide by, so f = 1 and e = 0
  // stand. For the axis (0, 1, 0) the basis rows become (0, 1, 0), (0, 0, 1) and (1, 0, 0).
  if (d >= 1e-5f) {
    f = -z / d;
    e = x / d;
  }
  // A: the basis with the axis as its first row.
  const Point3D u0{x, y, z}, u1{-y * e, d, y * f}, u2{f, 0.0f, e};
  const Rotation3D a{{{u0.x, u0.y, u0.z}, {u1.x, u1.y, u1.z}, {u2.x, u2.y, u2.z}}};
  // Multiplying by B takes a point into the basis and turns it; A brings it back. At π, c is −1
  // and s is 0, so u1 and u2 stay put; at π/2, u1 goes to −u2, a turn of −π/2.
  const float c = std::cos(angle), s = std::sin(angle);
  // B: columns u0, −c·u1 + s·u2 and −c·u2 − s·u1.
  const Point3D col1{-c * u1.x + s * u2.x, -c * u1.y + s * u2.y, -c * u1.z + s * u2.z};
  const Point3D col2{-c * u2.x - s * u1.x, -c * u2.y - s * u1.y, -c * u2.z - s * u1.z};
  Rotation3D b;
  for (int i = 0; i < 3; ++i) {
    b[size_t(i)][0] = component(u0, i);
    b[size_t(i)][1] = component(col1, i);
    b[size_t(i)][2] = component(col2, i);
  }
  composeRotations3D(b, a, &out->rotation);
  out->translation = Point3D{};
}

void orthonormalize3D(Frame3D* frame) {
  Rotation3D& r = frame->rotation;
  // The row with the smallest absolute value in column 0 is moved to row 2. After normalisation
  // that value is at most about 0.577, so rr below is at least about 0.816 and can be divided by.
  // Column 0 must not be zero.
  const float c0 = std::fabs(r[0][0]), c1 = std::fabs(r[1][0]), c2 = std::fabs(r[2][0]);
  int cycled = 0;  // the kind of row cycle applied
  if (c1 > c0 && c2 > c0) {
    cycled = 1;
  } else if (c1 <= c0 && c2 > c1) {
    cycled = 2;
  }
  cycleFrameRows(cycled, frame);
  const float length = std::sqrt(r[0][0] * r[0][0] + r[1][0] * r[1][0] + r[2][0] * r[2][0]);
  const float f = r[0][0] / length, g = r[1][0] / length, h = r[2][0] / length;
  r[0][0] = f;
  r[1][0] = g;
  r[2][0] = h;
  const float rr = std::sqrt(f * f + g * g);
  // A unit row 2 needs its last two values to have length rr, because h takes up the rest; w is
  // the factor by which they miss it.
  const float w = std::sqrt(r[2][1] * r[2][1] + r[2][2] * r[2][2]) / rr;
  r[2][1] /= w;
  r[2][2] /= w;
  // The pairs (t, u) and (fp, gp) are now unit vectors. They and h fix the other four values, so
  // the old columns 1 and 2 of rows 0 and 1 are replaced without being read.
  const float t = r[2][1] / rr, u = r[2][2] / rr, fp = f / rr, gp = g / rr;
  r[0][1] = -t * h * fp - u * gp;
  r[0][2] = t * gp - h * u * fp;
  r[1][1] = u * fp - h * t * gp;
  r[1][2] = -u * h * gp - t * fp;
  // The opposite cycle puts the rows back in their original order.
  cycleFrameRows(cycled == 1 ? 2 : cycled == 2 ? 1 : 0, frame);
}

void crossProduct3D(const Point3D& a, const Point3D& b, Point3D* out) {
  *out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The returned length is |a|·|b|·sin of the angle between them; a value near zero means the
// vectors are nearly parallel and out may not be a unit vector.
float unitNormal3D(const Point3D& a, const Point3D& b, Point3D* out) {
  crossProduct3D(a, b, out);
  return normalize3D(out);
}

float dotProduct3D(const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float pointDistance3D(const Point3D& a, const Point3D& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void offsetPoint3D(const Point3D& p, const Point3D& v, float t, Point3D* out) {
  *out = {p.x + t * v.x, p.y + t * v.y, p.z + t * v.z};
}

void combinePoint3D(const Point3D& p, const Point3D& u, const Point3D& v, float s, float t, Point3D* out) {
  *out = {p.x + s * u.x + t * v.x, p.y + s * u.y + t * v.y, p.z + s * u.z + t * v.z};
}

void lerpPoint3D(const Point3D& a, const Point3D& b, float t, Point3D* out) {
  *out = {t * a.x + (1 - t) * b.x, t * a.y + (1 - t) * b.y, t * a.z + (1 - t) * b.z};
}

void directionAboutAxis3D(const Point3D& a, const Point3D& b, const Point2D& p, const Point2D& q, float angle,
                          Point3D* out) {
  // For unit p and q, j and k are the cosine and sine of the angle from q to p. With p = (1, 0)
  // and q = (0, 1), j = 0 and k = −1.
  const float j = p.x * q.x + p.y * q.y;
  const float k = q.x * p.y - q.y * p.x;
  Point3D n, u;
  crossProduct3D(a, b, &n);
  normalize3D(&n);
  // u is perpendicular to b and points away from a, so a negative k leads to a's side. If a × b is
  // zero, u is zero too and only the part along b remains.
  crossProduct3D(n, b, &u);
  normalize3D(&u);
  const Point3D d{j * b.x + k * u.x, j * b.y + k * u.y, j * b.z + k * u.z};
  Frame3D turn;
  makeAxisRotation(b, angle, &turn);
  transformVector3D(d, turn, out);
}

void extendBox3D(const Point3D& p, Box3D* box) {
  // Both limits are tested for each coordinate because the first point put into an empty box must
  // set the minimum and the maximum.
  if (p.x < box->min.x) box->min.x = p.x;
  if (p.x > box->max.x) box->max.x = p.x;
  if (p.y < box->min.y) box->min.y = p.y;
  if (p.y > box->max.y) box->max.y = p.y;
  if (p.z < box->min.z) box->min.z = p.z;
  if (p.z > box->max.z) box->max.z = p.z;
}

}  // namespace engine
