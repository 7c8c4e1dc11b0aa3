#include "engine/base/vectors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace {
namespace vectors_test {

using engine::Point2D;
using engine::Point3D;
using testkit::expectNear;

// Hand values: a = (3, 4), b = (-1, 2), every result exact in single precision.
TEST(Vectors, PlaneOperatorsAndProducts) {
  const Point2D a{3, 4}, b{-1, 2};
  struct Case {
    const char* what;
    Point2D got, want;
  };
  const Case cases[] = {
      {"a + b", a + b, {2, 6}},
      {"a - b", a - b, {4, 2}},
      {"-a", -a, {-3, -4}},
      {"a * 2", a * 2.0f, {6, 8}},
      {"0.5 * a", 0.5f * a, {1.5f, 2}},
      {"a / 2", a / 2.0f, {1.5f, 2}},
      {"perpendicular(a)", engine::perpendicular(a), {-4, 3}},
      {"lerp(a, b, 0.25)", engine::lerp(a, b, 0.25f), {2, 3.5f}},
      {"normalized(a)", engine::normalized(a, 1e-7f), {0.6f, 0.8f}},
      {"normalized of a vector below the limit", engine::normalized(Point2D{1e-8f, 0}, 1e-7f), {1e-8f, 0}},
      {"normalizedOr(a) above the limit",
       engine::normalizedOr(a, engine::kPointTolerance, {0, 1}),
       {0.6f, 0.8f}},
      {"normalizedOr at the limit takes the fallback",
       engine::normalizedOr(Point2D{engine::kPointTolerance, 0}, engine::kPointTolerance, {0, 1}),
       {0, 1}},
      {"normalizedOr of the zero vector", engine::normalizedOr(Point2D{}, 0.0f, {1, 0}), {1, 0}},
      {"flatten(lift(a))", engine::flatten(engine::lift(a)), a},
  };
  for (const Case& c : cases) expectNear(c.got, c.want, 0.0f, c.what);
  EXPECT_EQ(engine::dot(a, b), 5.0f);
  EXPECT_EQ(engine::cross(a, b), 10.0f);  // b lies counterclockwise of a
  EXPECT_EQ(engine::cross(b, a), -10.0f);
  EXPECT_EQ(engine::lengthSquared(a), 25.0f);
  EXPECT_EQ(engine::length(a), 5.0f);
  const engine::Vector2D wide = engine::normalizedOr(engine::Vector2D{3, 4}, 0.0, {1, 0});
  EXPECT_EQ(wide.x, 0.6);
  EXPECT_EQ(wide.y, 0.8);
  EXPECT_EQ(engine::normalizedOr(engine::Vector2D{}, 0.0, {1, 0}).x, 1.0);

  Point2D v = a;
  (v += b) *= 2.0f;
  expectNear(v, {4, 12}, 0.0f);
  v -= a;
  expectNear(v, {1, 8}, 0.0f);
}

// Hand values: a = (1, 2, 3), b = (4, 5, 6).
TEST(Vectors, SpaceOperatorsAndProducts) {
  const Point3D a{1, 2, 3}, b{4, 5, 6};
  expectNear(a + b, {5, 7, 9}, 0.0f);
  expectNear(b - a, {3, 3, 3}, 0.0f);
  expectNear(-a, {-1, -2, -3}, 0.0f);
  expectNear(a * 2.0f, {2, 4, 6}, 0.0f);
  expectNear(2.0f * a, {2, 4, 6}, 0.0f);
  expectNear(b / 2.0f, {2, 2.5f, 3}, 0.0f);
  expectNear(engine::cross(a, b), {-3, 6, -3}, 0.0f);
  expectNear(engine::cross(Point3D{1, 0, 0}, Point3D{0, 1, 0}), {0, 0, 1}, 0.0f);  // right-handed
  expectNear(engine::lerp(a, b, 0.5f), {2.5f, 3.5f, 4.5f}, 0.0f);
  expectNear(engine::midPoint(a, b), {2.5f, 3.5f, 4.5f}, 0.0f);
  expectNear(engine::normalized(Point3D{2, 3, 6}, 1e-7f), {2.0f / 7, 3.0f / 7, 6.0f / 7},
             testkit::kRoundingTolerance);
  expectNear(engine::normalizedOr(Point3D{0, 0, 1e-8f}, 1e-7f, {1, 0, 0}), {1, 0, 0}, 0.0f);
  expectNear(engine::normalizedCopy3D(Point3D{0, 3, 4}), {0, 0.6f, 0.8f}, testkit::kRoundingTolerance);
  expectNear(engine::normalizedCopy3D(Point3D{0, 1e-8f, 0}), {0, 1e-8f, 0}, 0.0f);
  EXPECT_EQ(engine::dot(a, b), 32.0f);
  EXPECT_EQ(engine::lengthSquared(Point3D{2, 3, 6}), 49.0f);
  EXPECT_EQ(engine::length(Point3D{2, 3, 6}), 7.0f);
  expectNear(engine::lift(Point2D{3, 4}), {3, 4, 0}, 0.0f);

  Point3D v = a;
  v += b;
  v -= Point3D{1, 1, 1};
  v *= 0.5f;
  expectNear(v, {2, 3, 4}, 0.0f);
}

// hypotLength works in double precision: no float sum of squares to
// overflow (3 and 4 times 2^100). A row vector times a rotation adds up the rows: (1, 2, 3) times
// the quarter turn with rows (0, 1, 0), (-1, 0, 0), (0, 0, 1) is
// (0, 1, 0) - 2 (1, 0, 0) + 3 (0, 0, 1); the transpose turns it back.
TEST(Vectors, HypotLengthAndRowVectorTimesRotation) {
  EXPECT_EQ(engine::hypotLength(Point2D{3, 4}), 5.0f);
  const Point2D huge{std::ldexp(-3.0f, 100), std::ldexp(4.0f, 100)};
  EXPECT_EQ(engine::hypotLength(huge), std::ldexp(5.0f, 100));
  EXPECT_TRUE(std::isinf(engine::length(huge)));

  const engine::Rotation3D quarter{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  const Point3D turned = Point3D{1, 2, 3} * quarter;
  expectNear(turned, {-2, 1, 3}, 0.0f);
  const engine::Rotation3D back = engine::transposeRotation3D(quarter);
  EXPECT_EQ(back[0][1], -1.0f);
  EXPECT_EQ(back[1][0], 1.0f);
  expectNear(turned * back, {1, 2, 3}, 0.0f);
}

// The double measures keep what float would round. 2^24 - 0.5 is no float:
// the float difference rounds it to 2^24, distanceD and the double vector
// keep it (narrowed back, it rounds again), and its square
// (33554431^2 / 4) is exact in double. A length just above 1 (1 + 2^-25 to
// first order) rounds to 1 in float, and (3, 4, 0) times 2^70 squares past
// the float range but not the double one.
TEST(Vectors, DoubleMeasuresKeepTheDifferences) {
  const Point2D a{std::ldexp(1.0f, 24), 0.0f}, b{0.5f, 0.0f};
  EXPECT_EQ(engine::hypotLength(a - b), std::ldexp(1.0f, 24));
  EXPECT_EQ(engine::distanceD(a, b), 16777215.5);
  EXPECT_EQ(engine::distanceD(b, a), 16777215.5);
  EXPECT_EQ(engine::distanceSquaredD(a, b), 1125899839733761.0 / 4.0);
  const engine::Vector2D wide = engine::widen(a) - engine::widen(b);
  EXPECT_EQ(engine::hypotLength(wide), 16777215.5);
  EXPECT_EQ(engine::narrow(wide).x, std::ldexp(1.0f, 24));
  EXPECT_EQ(engine::preciseDistance(Point2D{3, 0}, Point2D{0, 4}), 5.0f);

  const Point2D slant{1.0f, std::ldexp(1.0f, -12)};
  EXPECT_EQ(engine::hypotLength(slant), 1.0f);
  EXPECT_GT(engine::hypotLengthD(slant), 1.0);
  EXPECT_LT(engine::hypotLengthD(slant), 1.0 + std::ldexp(1.0, -24));

  const Point3D far{std::ldexp(3.0f, 70), std::ldexp(4.0f, 70), 0.0f};
  EXPECT_TRUE(std::isinf(engine::length(far)));
  EXPECT_EQ(engine::lengthD(far), std::ldexp(5.0, 70));
}

// The operators are the coordinates spelled out, so a routine moved onto
// them keeps its floats: here a sum whose rounding depends on the order.
TEST(Vectors, SameFloatsAsTheCoordinatesWrittenOut) {
  const Point2D p{0.1f, 1e8f}, v{0.2f, -1e8f};
  const float t = 0.3f;
  const Point2D got = p + v * t;
  EXPECT_EQ(got.x, p.x + v.x * t);
  EXPECT_EQ(got.y, p.y + v.y * t);
  const Point3D a{0.1f, 0.7f, 1e-3f}, b{0.3f, -0.2f, 5e3f};
  const Point3D c = engine::cross(a, b);
  EXPECT_EQ(c.x, a.y * b.z - a.z * b.y);
  EXPECT_EQ(c.z, a.x * b.y - a.y * b.x);
}

}  // namespace vectors_test
}  // namespace
