// Frames and vectors of the folded model: composition order, inversion, the
// fold convention of the axis rotation and re-orthonormalising.
#include "engine/base/frame3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

void expectPoint(const Point3D& p, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}

void expectFrame(const Frame3D& a, const Frame3D& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(frameValue(a, i), frameValue(b, i), tolerance) << "value " << i;
}

// Rodrigues' rotation by phi about the unit axis u.
Point3D rodrigues(const Point3D& p, const Point3D& u, float phi) {
  Point3D cross;
  crossProduct3D(u, p, &cross);
  const float c = std::cos(phi), s = std::sin(phi), d = dotProduct3D(u, p) * (1 - c);
  return {p.x * c + cross.x * s + u.x * d, p.y * c + cross.y * s + u.y * d, p.z * c + cross.z * s + u.z * d};
}

Frame3D sampleFrame() {
  Point3D axis{1, 2, 2};
  normalize3D(&axis);
  Frame3D f;
  makeAxisRotation(axis, 1.1f, &f);
  f.translation = {3, -4, 5};
  return f;
}

TEST(Frame3D, StoredAsRotationRowsThenTranslation) {
  Frame3D f;
  expectFrame(f, Frame3D{});
  EXPECT_EQ(frameValue(f, 0), 1.0f);
  EXPECT_EQ(frameValue(f, 4), 1.0f);
  frameValue(f, 1) = 7;   // row 0, column 1
  frameValue(f, 11) = 9;  // translation z
  EXPECT_EQ(f.rotation[0][1], 7.0f);
  EXPECT_EQ(f.translation.z, 9.0f);
  // Row i is the image of axis i.
  Frame3D g;
  g.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  Point3D p;
  transformPoint3D({1, 0, 0}, g, &p);
  expectPoint(p, 0, 1, 0);
}

TEST(Frame3D, AxisRotationFollowsTheFoldConvention) {
  Frame3D f;
  makeAxisRotation({0, 0, 1}, kPi, &f);
  expectFrame(f, Frame3D{});  // pi: no turn
  makeAxisRotation({1, 0, 0}, 0.0f, &f);
  Point3D p;
  transformPoint3D({2, 1, 0}, f, &p);
  expectPoint(p, 2, -1, 0);  // a half turn: on the axis stays, off it mirrored
  expectPoint(f.translation, 0, 0, 0);
  for (Point3D axis : {Point3D{0, 1, 0}, Point3D{0, -1, 0}, Point3D{0.6f, 0, 0.8f}}) {
    makeAxisRotation(axis, 0.7f, &f);
    const Point3D q{1, 2, 3};
    transformPoint3D(q, f, &p);
    const Point3D expected = rodrigues(q, axis, 0.7f + kPi);
    expectPoint(p, expected.x, expected.y, expected.z, 1e-4f);
  }
}

TEST(Frame3D, ComposingInvertingAndPointsBack) {
  const Frame3D a = sampleFrame();
  Frame3D out, inverse, back;
  composeTransforms3D(a, Frame3D{}, &out);
  expectFrame(out, a);
  composeTransforms3D(Frame3D{}, a, &out);
  expectFrame(out, a);
  invertTransform3D(a, &inverse);
  composeTransforms3D(a, inverse, &back);
  expectFrame(back, Frame3D{}, 1e-5f);
  // a then b applied to a point equals applying a, then b.
  Frame3D b;
  makeAxisRotation({0, 0, 1}, 0.3f, &b);
  b.translation = {1, 1, 1};
  composeTransforms3D(a, b, &out);
  Point3D p{0.5f, -2, 4}, viaA, viaBoth, direct;
  transformPoint3D(p, a, &viaA);
  transformPoint3D(viaA, b, &viaBoth);
  transformPoint3D(p, out, &direct);
  expectPoint(direct, viaBoth.x, viaBoth.y, viaBoth.z, 1e-4f);
  Point3D local = viaA;
  inverseTransformPoint3D(local, a, &local);  // in place
  expectPoint(local, p.x, p.y, p.z, 1e-4f);
}

TEST(Frame3D, OrthonormalizeKeepsRotationsAndTheTranslation) {
  Frame3D exact = sampleFrame();
  Frame3D f = exact;
  orthonormalize3D(&f);
  expectFrame(f, exact, 1e-5f);
  // Rows that need the pivot (column 0 smallest in row 0).
  Frame3D pivot;
  pivot.rotation = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  pivot.translation = {1, 2, 3};
  Frame3D g = pivot;
  orthonormalize3D(&g);
  expectFrame(g, pivot);
  // A rotation with small errors comes out orthonormal, column 0 kept in direction.
  Frame3D noisy = exact;
  noisy.rotation[0][1] += 0.01f;
  noisy.rotation[1][2] -= 0.01f;
  noisy.rotation[2][0] *= 1.02f;
  const Point3D column0{noisy.rotation[0][0], noisy.rotation[1][0], noisy.rotation[2][0]};
  orthonormalize3D(&noisy);
  for (size_t i = 0; i < 3; ++i) {
    const Point3D row{noisy.rotation[i][0], noisy.rotation[i][1], noisy.rotation[i][2]};
    EXPECT_NEAR(dotProduct3D(row, row), 1.0f, 1e-5f);
    const Point3D next{noisy.rotation[(i + 1) % 3][0], noisy.rotation[(i + 1) % 3][1], noisy.rotation[(i + 1) % 3][2]};
    EXPECT_NEAR(dotProduct3D(row, next), 0.0f, 1e-5f);
  }
  Point3D kept{noisy.rotation[0][0], noisy.rotation[1][0], noisy.rotation[2][0]}, unit = column0;
  normalize3D(&unit);
  expectPoint(kept, unit.x, unit.y, unit.z);
  expectPoint(noisy.translation, 3, -4, 5);
}

TEST(Frame3D, VectorsAndBoxes) {
  Point3D n;
  EXPECT_FLOAT_EQ(unitNormal3D({1, 0, 0}, {2, 0, 0}, &n), 0.0f);
  expectPoint(n, 0, 0, 0);
  EXPECT_FLOAT_EQ(unitNormal3D({2, 0, 0}, {0, 3, 0}, &n), 6.0f);
  expectPoint(n, 0, 0, 1);
  Point3D p;
  lerpPoint3D({1, 2, 3}, {5, 6, 7}, 1.0f, &p);
  expectPoint(p, 1, 2, 3);
  lerpPoint3D({1, 2, 3}, {5, 6, 7}, 0.0f, &p);
  expectPoint(p, 5, 6, 7);
  combinePoint3D({1, 1, 1}, {1, 0, 0}, {0, 1, 0}, 2, 3, &p);
  expectPoint(p, 3, 4, 1);
  offsetPoint3D(p, {0, 0, 1}, -1, &p);
  expectPoint(p, 3, 4, 0);
  EXPECT_FLOAT_EQ(pointDistance3D({0, 0, 0}, {2, 3, 6}), 7.0f);
  Box3D box;
  EXPECT_EQ(box.min.x, 1e11f);
  EXPECT_EQ(box.max.z, -1e11f);
  extendBox3D({1, -2, 3}, &box);
  expectPoint(box.min, 1, -2, 3);
  expectPoint(box.max, 1, -2, 3);
}

}  // namespace
}  // namespace engine
