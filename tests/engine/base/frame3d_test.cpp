// Frames and vectors of the folded model: composition order, inversion, the
// fold convention of the axis rotation and re-orthonormalising.
#include "engine/base/frame3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace frame3d_test {

constexpr float kPi = 3.14159265f;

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
  testkit::expectNear(p, engine::Point3D{0, 1, 0}, testkit::kRoundingTolerance);
}

TEST(Frame3D, AxisRotationFollowsTheFoldConvention) {
  Frame3D f;
  makeAxisRotation({0, 0, 1}, kPi, &f);
  expectFrame(f, Frame3D{});  // pi: no turn
  makeAxisRotation({1, 0, 0}, 0.0f, &f);
  Point3D p;
  transformPoint3D({2, 1, 0}, f, &p);
  testkit::expectNear(p, engine::Point3D{2, -1, 0},
                      testkit::kRoundingTolerance);  // a half turn: on the axis stays, off it mirrored
  testkit::expectNear(f.translation, engine::Point3D{0, 0, 0}, testkit::kRoundingTolerance);
  for (Point3D axis : {Point3D{0, 1, 0}, Point3D{0, -1, 0}, Point3D{0.6f, 0, 0.8f}}) {
    makeAxisRotation(axis, 0.7f, &f);
    const Point3D q{1, 2, 3};
    transformPoint3D(q, f, &p);
    const Point3D expected = rodrigues(q, axis, 0.7f + kPi);
    testkit::expectNear(p, engine::Point3D{expected.x, expected.y, expected.z}, testkit::kComputedTolerance);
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
  testkit::expectNear(direct, engine::Point3D{viaBoth.x, viaBoth.y, viaBoth.z}, testkit::kComputedTolerance);
  Point3D local = viaA;
  inverseTransformPoint3D(local, a, &local);  // in place
  testkit::expectNear(local, engine::Point3D{p.x, p.y, p.z}, testkit::kComputedTolerance);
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
    EXPECT_NEAR(dotProduct3D(row, row), 1.0f, testkit::kRoundingTolerance);
    const Point3D next{noisy.rotation[(i + 1) % 3][0], noisy.rotation[(i + 1) % 3][1], noisy.rotation[(i + 1) % 3][2]};
    EXPECT_NEAR(dotProduct3D(row, next), 0.0f, testkit::kRoundingTolerance);
  }
  Point3D kept{noisy.rotation[0][0], noisy.rotation[1][0], noisy.rotation[2][0]}, unit = column0;
  normalize3D(&unit);
  testkit::expectNear(kept, engine::Point3D{unit.x, unit.y, unit.z}, testkit::kRoundingTolerance);
  testkit::expectNear(noisy.translation, engine::Point3D{3, -4, 5}, testkit::kRoundingTolerance);
}

TEST(Frame3D, VectorsAndBoxes) {
  Point3D n;
  EXPECT_FLOAT_EQ(unitNormal3D({1, 0, 0}, {2, 0, 0}, &n), 0.0f);
  testkit::expectNear(n, engine::Point3D{0, 0, 0}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(unitNormal3D({2, 0, 0}, {0, 3, 0}, &n), 6.0f);
  testkit::expectNear(n, engine::Point3D{0, 0, 1}, testkit::kRoundingTolerance);
  Point3D p;
  lerpPoint3D({1, 2, 3}, {5, 6, 7}, 1.0f, &p);
  testkit::expectNear(p, engine::Point3D{1, 2, 3}, testkit::kRoundingTolerance);
  lerpPoint3D({1, 2, 3}, {5, 6, 7}, 0.0f, &p);
  testkit::expectNear(p, engine::Point3D{5, 6, 7}, testkit::kRoundingTolerance);
  combinePoint3D({1, 1, 1}, {1, 0, 0}, {0, 1, 0}, 2, 3, &p);
  testkit::expectNear(p, engine::Point3D{3, 4, 1}, testkit::kRoundingTolerance);
  offsetPoint3D(p, {0, 0, 1}, -1, &p);
  testkit::expectNear(p, engine::Point3D{3, 4, 0}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(pointDistance3D({0, 0, 0}, {2, 3, 6}), 7.0f);
  Box3D box;
  EXPECT_EQ(box.min.x, 1e11f);
  EXPECT_EQ(box.max.z, -1e11f);
  extendBox3D({1, -2, 3}, &box);
  testkit::expectNear(box.min, engine::Point3D{1, -2, 3}, testkit::kRoundingTolerance);
  testkit::expectNear(box.max, engine::Point3D{1, -2, 3}, testkit::kRoundingTolerance);
}

TEST(Frame3D, LengthThresholdsAndTheCoincidenceTolerance) {
  // Normalising: zero and tiny vectors stay as they are, the length comes back.
  Point3D v{0, 0, 0};
  EXPECT_EQ(normalize3D(&v), 0.0f);
  testkit::expectNear(v, engine::Point3D{0, 0, 0}, 0);
  v = {1e-8f, 0, 0};
  EXPECT_FLOAT_EQ(normalize3D(&v), 1e-8f);
  EXPECT_EQ(v.x, 1e-8f);
  v = {3, 4, 0};
  EXPECT_FLOAT_EQ(normalize3D(&v), 5.0f);
  testkit::expectNear(v, engine::Point3D{0.6f, 0.8f, 0}, 1e-7f);
  // The threshold is 1e-7 in double precision: the float nearest 1e-7 lies
  // just above it and normalises, although it does not exceed 1e-7f.
  v = {1e-7f, 0, 0};
  normalize3D(&v);
  EXPECT_FLOAT_EQ(v.x, 1.0f);

  Point3D out;
  EXPECT_NEAR(unitVectorBetween3D({1, 1, 1}, {1, 1, 1 + 5e-7f}, &out), 5e-7f, 1e-7f);
  EXPECT_LT(out.z, 1e-6f);  // left as the raw difference
  EXPECT_FLOAT_EQ(unitVectorBetween3D({0, 0, 0}, {0, 0, 2}, &out), 2.0f);
  testkit::expectNear(out, engine::Point3D{0, 0, 1}, 0);
  subtractPoints3D({1, 2, 3}, {0, 0, 0}, &out);
  testkit::expectNear(out, engine::Point3D{-1, -2, -3}, 0);
  negateVector3D(&out);
  testkit::expectNear(out, engine::Point3D{1, 2, 3}, 0);

  EXPECT_TRUE(pointsCoincide3D({0, 0, 0}, {0.004f, -0.004f, 0.0049f}));
  EXPECT_FALSE(pointsCoincide3D({0, 0, 0}, {0.005f, 0, 0}));
  EXPECT_FALSE(pointsCoincide3D({0, 0, 0}, {0, 0, std::nanf("")}));
}

TEST(Frame3D, PointsVectorsAndPlanePointsThroughAFrame) {
  Frame3D shifted;
  shifted.translation = {1, 2, 3};
  Point3D out;
  transformPoint3D({4, 5, 6}, Frame3D{}, &out);
  testkit::expectNear(out, engine::Point3D{4, 5, 6}, 0);
  transformPoint3D({4, 5, 6}, shifted, &out);
  testkit::expectNear(out, engine::Point3D{5, 7, 9}, 0);
  transformVector3D({4, 5, 6}, shifted, &out);
  testkit::expectNear(out, engine::Point3D{4, 5, 6}, 0);
  Frame3D quarter;
  quarter.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  transformPoint2DTo3D({2, 3}, quarter, &out);
  testkit::expectNear(out, engine::Point3D{-3, 2, 0}, 0);
  Point2D w;
  transformVector2D({1, 2}, Transform2D{10, 20, 1, 2, 3, 4}, &w);  // the offset is not applied
  EXPECT_FLOAT_EQ(w.x, 5.0f);
  EXPECT_FLOAT_EQ(w.y, 11.0f);
}

TEST(Frame3D, TurningAboutXAndCyclingRows) {
  Frame3D f;
  f.translation = {7, 8, 9};
  Frame3D out;
  out.translation = {1, 1, 1};
  rotateFrameAboutX(f, kPi / 2, false, &out);
  Frame3D expected;
  expected.rotation = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
  expected.translation = {1, 1, 1};  // only the rotation is written
  expectFrame(out, expected, 1e-6f);
  rotateFrameAboutX(f, 0.0f, true, &f);  // in place, the cosine negated
  expected.rotation = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  expected.translation = {7, 8, 9};
  expectFrame(f, expected, 0);

  const Frame3D original = sampleFrame();
  Frame3D g = original;
  cycleFrameRows(1, &g);
  EXPECT_EQ(g.rotation[0], original.rotation[1]);
  EXPECT_EQ(g.rotation[1], original.rotation[2]);
  EXPECT_EQ(g.rotation[2], original.rotation[0]);
  cycleFrameRows(2, &g);
  expectFrame(g, original, 0);
  cycleFrameRows(3, &g);
  expectFrame(g, original, 0);

  Box3D box;
  extendBox3D({5, 5, 5}, &box);
  initBox3D(&box);
  extendBox3D({1, 2, 3}, &box);
  testkit::expectNear(box.min, engine::Point3D{1, 2, 3}, 0);
  testkit::expectNear(box.max, engine::Point3D{1, 2, 3}, 0);
}

TEST(Frame3D, DirectionAboutAnAxis) {
  // q a quarter turn from p, in the plane of a = y and the axis b = x: flat
  // (pi) it stays along y; at pi/2 the fold turns it by -pi/2 about x.
  Point3D out;
  directionAboutAxis3D({0, 1, 0}, {1, 0, 0}, {1, 0}, {0, 1}, kPi, &out);
  testkit::expectNear(out, engine::Point3D{0, 1, 0}, testkit::kRoundingTolerance);
  directionAboutAxis3D({0, 1, 0}, {1, 0, 0}, {1, 0}, {0, 1}, kPi / 2, &out);
  testkit::expectNear(out, engine::Point3D{0, 0, -1}, testkit::kRoundingTolerance);
  // q along p: the axis direction itself, which no turn about it moves.
  directionAboutAxis3D({0, 1, 0}, {1, 0, 0}, {0.6f, 0.8f}, {0.6f, 0.8f}, 1.0f, &out);
  testkit::expectNear(out, engine::Point3D{1, 0, 0}, testkit::kRoundingTolerance);
}

}  // namespace frame3d_test
}  // namespace
}  // namespace engine
