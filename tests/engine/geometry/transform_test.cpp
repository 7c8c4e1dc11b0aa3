/*
 * Checks 2D affine transforms: building them, combining and inverting them, applying them to
 * points, angles and segments, and sorting them by kind. A transform is written as {ox, oy, a, b,
 * c, d} and sends (x, y) to (a x + b y + ox, c x + d y + oy). Most results are checked by moving a
 * known point through them. Several calls change their argument in place, so later checks in a
 * test start from what earlier ones left behind.
 */
#include "engine/geometry/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace transform_test {

// Compares entry by entry, so a failure names the entry. A tolerance of 0 asks for exact values,
// which suits mirrors and fallbacks that involve no trigonometry.
void expectTransform(const Transform2D& t, const Transform2D& e, float tol = 1e-5f) {
  EXPECT_NEAR(t.ox, e.ox, tol);
  EXPECT_NEAR(t.oy, e.oy, tol);
  EXPECT_NEAR(t.a, e.a, tol);
  EXPECT_NEAR(t.b, e.b, tol);
  EXPECT_NEAR(t.c, e.c, tol);
  EXPECT_NEAR(t.d, e.d, tol);
}

TEST(Transforms, Building) {
  // Must come before the shared identity is read.
  initIdentityTransform();
  expectTransform(sharedIdentityTransform(), {0, 0, 1, 0, 0, 1});
  Transform2D t;
  rotationTransform(M_PI / 2, t);
  expectTransform(t, {0, 0, 0, -1, 1, 0});
  rotationTransformF(kQuarterTurn, t);
  expectTransform(t, {0, 0, 0, -1, 1, 0});
  // 3 negates both axes, which equals a half turn, and 0 negates neither.
  mirrorTransform(3, t);
  expectTransform(t, {0, 0, -1, 0, 0, -1}, 0);
  mirrorTransform(0, t);
  expectTransform(t, {0, 0, 1, 0, 0, 1}, 0);
  mirrorXTransform(t);
  expectTransform(t, {0, 0, -1, 0, 0, 1}, 0);
  mirrorYTransform(t);
  expectTransform(t, {0, 0, 1, 0, 0, -1}, 0);

  // A quarter turn and doubling about (1, 1) keeps (1, 1) and sends (2, 1) to (1, 3).
  rotationAboutPoint(kQuarterTurn, 2.0f, {1, 1}, t);
  Point2D p;
  transformPoint({1, 1}, t, p);
  testkit::expectNear(p, {1, 1}, testkit::kRoundingTolerance);
  transformPoint({2, 1}, t, p);
  testkit::expectNear(p, {1, 3}, testkit::kRoundingTolerance);
  // Scales t in place. The factor 2 already in it times 0.5 leaves lengths unchanged, which is
  // what the next check measures.
  scaleTransform(0.5f, t);
  transformPoint({2, 1}, t, p);
  // Distances are taken from the image of the origin, (t.ox, t.oy), so the translation drops out
  // and sqrt(5) is expected on both sides.
  EXPECT_NEAR(pointDistance(p, {t.ox, t.oy}), pointDistance({2, 1}, {0, 0}), testkit::kRoundingTolerance);
}

TEST(Transforms, ComposeAppliesInnerFirst) {
  const Transform2D move{5, 0, 1, 0, 0, 1};
  Transform2D turn;
  rotationTransform(M_PI / 2, turn);
  Transform2D t;
  composeTransform(move, turn, t);  // move, then turn
  Point2D p;
  transformPoint({1, 0}, t, p);
  testkit::expectNear(p, {0, 6}, testkit::kRoundingTolerance);
  composeTransform(turn, move, t);  // turn, then move
  transformPoint({1, 0}, t, p);
  testkit::expectNear(p, {5, 1}, testkit::kRoundingTolerance);
  // Squares the transform: (1, 0) goes to (5, 1) and then to (4, 5). Writing entries before the
  // inputs are fully read would spoil this.
  composeTransform(t, t, t);  // the output may alias the inputs
  transformPoint({1, 0}, t, p);
  testkit::expectNear(p, {4, 5}, testkit::kRoundingTolerance);
}

TEST(Transforms, InverseUndoesAndSingularGivesIdentity) {
  // The determinant is 2 * 3 - 1 * (-1) = 7, so an inverse exists. The translation is not zero, so
  // its inversion is tested too.
  const Transform2D t{3, -2, 2, 1, -1, 3};
  Transform2D inv;
  invertTransform(t, inv);
  Point2D p, q;
  transformPoint({1.5f, -4}, t, p);
  transformPoint(p, inv, q);
  testkit::expectNear(q, {1.5f, -4}, testkit::kRoundingTolerance);
  untransformPoint(p, t, q);
  testkit::expectNear(q, {1.5f, -4}, testkit::kRoundingTolerance);

  // The determinant is 1 * 4 - 2 * 2 = 0. The result is the full identity, so the translation (7,
  // 7) is dropped as well.
  invertTransform({7, 7, 1, 2, 2, 4}, inv);
  expectTransform(inv, {0, 0, 1, 0, 0, 1}, 0);
}

TEST(Transforms, Angles) {
  Transform2D turn;
  rotationTransform(M_PI / 2, turn);
  float angle = 0.25f;
  transformAngle(turn, angle);
  EXPECT_NEAR(angle, 0.25f + kQuarterTurn, 1e-6);
  // An angle this large comes back exactly as it went in, without the quarter turn.
  angle = 1e10f;
  transformAngle(turn, angle);
  EXPECT_EQ(angle, 1e10f);

  // Starts as true so that the false expected below has to be written by the call.
  bool mirrored = true;
  float degrees = 0;
  transformAngleAndMirror(turn, mirrored, degrees);
  EXPECT_FALSE(mirrored);
  EXPECT_NEAR(degrees, 90.0f, testkit::kChainedTolerance);
  Transform2D mx;
  mirrorXTransform(mx);
  transformAngleAndMirror(mx, mirrored, degrees);  // x mirrored: a mirror in y and a half turn
  EXPECT_TRUE(mirrored);
  EXPECT_NEAR(degrees, 0.0f, testkit::kChainedTolerance);
}

// The mirror sends x to 3 - x. It keeps radius and length but reverses the sense of rotation, so
// the sweep changes sign, and undoing the transform must restore it.
TEST(Transforms, SegmentsKeepTheirInvariants) {
  SegmentGeom arc;
  arc.start = {10, 0};
  arc.end = {0, 10};
  arc.radius = 10;
  arc.sweep = kQuarterTurn;
  arc.length = 10 * kQuarterTurn;
  Transform2D mirror;
  mirrorXTransform(mirror);
  mirror.ox = 3;
  SegmentGeom s = arc;
  EXPECT_NEAR(transformSegment(mirror, s), arc.length, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(s.radius, 10);
  EXPECT_FLOAT_EQ(s.sweep, -kQuarterTurn);
  testkit::expectNear(s.centre, {3, 0}, testkit::kRoundingTolerance);
  testkit::expectNear(s.end, {3, 10}, testkit::kRoundingTolerance);
  EXPECT_NEAR(untransformSegment(mirror, s), arc.length, testkit::kComputedTolerance);
  testkit::expectNear(s.start, {10, 0}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(s.sweep, kQuarterTurn);

  SegmentGeom line;
  line.start = {0, 0};
  line.end = {3, 4};
  line.length = 5;
  Transform2D twice{0, 0, 2, 0, 0, 2};
  EXPECT_FLOAT_EQ(transformSegment(twice, line), 10);
  // Radius -1 marks a straight segment and is no length, so doubling must not turn it into -2.
  EXPECT_FLOAT_EQ(line.radius, -1);

  reverseSegment(arc);
  testkit::expectNear(arc.start, {0, 10}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(arc.sweep, -kQuarterTurn);
  reverseSegment(line);
  // The line was doubled in place above and now runs from (0, 0) to (6, 8), so reversing it puts
  // its end at the origin.
  testkit::expectNear(line.end, {0, 0}, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(line.sweep, 0);
}

TEST(Transforms, Classifying) {
  struct Case {
    Transform2D t;
    bool identity, nearIdentity, mirrorX, axisUnequal, unequal;
  };
  // The offsets 0.004 and 0.006 lie on either side of the tolerance for identity. The fifth row
  // turns and doubles, and as both axes scale alike it fits none of the classes.
  const Case cases[] = {
      {{0.004f, 0, 1, 0.3f, 0, 1}, true, false, false, false, true},  // b is not looked at
      {{0, 0, 1, 0, 0.3f, 1}, false, true, false, false, true},       // c is not looked at
      {{0, 0, -1, 0, 0, 1}, false, false, true, false, false},
      {{0, 0, 2, 0, 0, 1}, false, false, false, true, true},
      {{0, 0, 0, -2, 2, 0}, false, false, false, false, false},
      {{0.006f, 0, 1, 0, 0, 1}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isIdentityTransform(c.t), c.identity) << c.t.a << " " << c.t.b << " " << c.t.c;
    EXPECT_EQ(isNearIdentity(c.t), c.nearIdentity) << c.t.a << " " << c.t.b << " " << c.t.c;
    EXPECT_EQ(isPureMirrorX(c.t), c.mirrorX) << c.t.a;
    EXPECT_EQ(isAxisAlignedUnequal(c.t), c.axisUnequal) << c.t.a;
    EXPECT_EQ(isUnequalScale(c.t), c.unequal) << c.t.a << " " << c.t.b << " " << c.t.c;
  }
  EXPECT_FLOAT_EQ(transformScale({0, 0, 0, -2, 2, 0}), 2);
  EXPECT_DOUBLE_EQ(transformScaleD({0, 0, 3, 0, 0, -3}), 3);
  EXPECT_TRUE(transformMirrors({0, 0, 3, 0, 0, -3}));
}

TEST(Transforms, Analysis) {
  TransformAnalysis r;
  // Both axes scale by 2, which is class 0, and the rotation does not matter. The translation is
  // carried along in r.transform.
  analyseTransform({1, 2, 0, -2, 2, 0}, r);
  EXPECT_EQ(r.classCode, 0);
  EXPECT_FLOAT_EQ(r.majorScale, 2);
  EXPECT_FLOAT_EQ(r.minorScale, 2);
  EXPECT_FLOAT_EQ(r.fixedValue, 0.0508f);
  EXPECT_EQ(r.transform.ox, 1);

  // Unequal scales give class 1. The minor scale keeps its sign, so the mirroring can still be
  // seen.
  analyseTransform({0, 0, 3, 0, 0, -1}, r);
  EXPECT_EQ(r.classCode, 1);
  EXPECT_FLOAT_EQ(r.majorScale, 3);
  EXPECT_FLOAT_EQ(r.minorScale, -1);

  analyseTransform({0, 0, 1, 1, 1, 1}, r);  // everything lands on the line y = x
  EXPECT_EQ(r.classCode, 2);
  // In the singular class 2 the direction is perpendicular to the line on which everything lands,
  // here (1, -1) brought to unit length.
  EXPECT_NEAR(r.directionX, std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(r.directionY, -std::sqrt(0.5f), 1e-6);

  // A zero matrix leaves no line to take a direction from, so the fixed direction (0, 1) is
  // returned instead of a division by zero.
  analyseTransform({0, 0, 0, 0, 0, 0}, r);
  EXPECT_EQ(r.classCode, 2);
  EXPECT_EQ(r.directionX, 0);
  EXPECT_EQ(r.directionY, 1);
}

}  // namespace transform_test
}  // namespace
}  // namespace engine
