// The geometric routines of the rubber band's constructions, against values
// worked by hand (pixels, y downward).
#include "frontend/band_constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(BandGeometry, AnglesWithoutAHalfSweepGiveNoArc) {
  float radius = 7.0f;
  const Point2D s{10.0f, 20.0f};
  const Point2D e = endFromAnglesAndRun(s, 0.5f, 0.5f, 30.0f, radius);
  EXPECT_EQ(radius, 0.0f);
  EXPECT_EQ(e.x, s.x);
  EXPECT_EQ(e.y, s.y);
  radius = 7.0f;
  const Point2D f = endFromAnglesAndRise(s, 1.0f, 1.0f, 30.0f, radius);
  EXPECT_EQ(radius, 0.0f);
  EXPECT_EQ(f.x, s.x);
  // A quarter turn from 0 to 3 pi / 2 (up the screen): the chord at 45
  // degrees, a run of 10 rises by 10 and the radius is 10.
  const Point2D g = endFromAnglesAndRun(s, 0.0f, 1.5f * kPi, 10.0f, radius);
  EXPECT_NEAR(g.x, 20.0f, 1e-4f);
  EXPECT_NEAR(g.y, 10.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(radius), 10.0f, 1e-4f);
}

TEST(BandGeometry, ChordsAndThreePointCircles) {
  // The chord (0,0)-(8,0) with radius 5: the centre 3 off the midpoint, on
  // the side -pi/2 of the chord for a positive radius.
  const Point2D c = centreFromChordAndRadius(Point2D{0, 0}, Point2D{8, 0}, 5.0f);
  EXPECT_NEAR(c.x, 4.0f, 1e-5f);
  EXPECT_NEAR(c.y, -3.0f, 1e-5f);
  const Point2D d = centreFromChordAndRadius(Point2D{0, 0}, Point2D{8, 0}, -5.0f);
  EXPECT_NEAR(d.y, 3.0f, 1e-5f);
  RubberBandState band;
  Point2D centre;
  float radius = 0.0f;
  ASSERT_TRUE(circleThroughThreePoints(band, Point2D{0, 0}, Point2D{8, 0}, Point2D{4, 4}, centre, radius));
  EXPECT_NEAR(centre.x, 4.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  EXPECT_NEAR(radius, -4.0f, 1e-5f);  // (E - S) x (P - S) > 0
  EXPECT_FALSE(circleThroughThreePoints(band, Point2D{0, 0}, Point2D{8, 0}, Point2D{4, 0}, centre, radius));
  EXPECT_TRUE(band.straight);
  EXPECT_FALSE(band.noSolution);
  EXPECT_NEAR(signedChordDistance(band, Point2D{0, 0}, Point2D{8, 0}, Point2D{3, 2}), 2.0f, 1e-6f);
  EXPECT_EQ(signedChordDistance(band, Point2D{1, 1}, Point2D{1, 1}, Point2D{3, 2}), 0.0f);
}

TEST(BandGeometry, OffsetsOutOfReachHaveNoSolution) {
  RubberBandState band;
  Point2D e, c;
  // Radius 5, end angle 0: the centre 5 above E; a rise of 20 puts it 15
  // from S vertically, beyond the radius.
  EXPECT_FALSE(endFromRadiusAngleRise(band, Point2D{0, 0}, 5.0f, 0.0f, 20.0f, e, c));
  EXPECT_TRUE(band.noSolution);
  band.noSolution = false;
  // Parallel bisector and offset line.
  EXPECT_FALSE(centreOnBisectorAtRun(band, Point2D{0, 0}, Point2D{8, 0}, 3.0f, c));
  EXPECT_TRUE(band.noSolution);
  band.noSolution = false;
  ASSERT_TRUE(centreOnBisectorAtRise(band, Point2D{0, 0}, Point2D{8, 0}, 3.0f, c));
  EXPECT_NEAR(c.x, 4.0f, 1e-5f);
  EXPECT_NEAR(c.y, 3.0f, 1e-5f);
  // An arc that must turn back: the U-turn of the tangent-arc solver.
  float r = 0.0f;
  const Point2D t = solveSegmentArc(band, Point2D{0, 0}, Point2D{10, 6}, 0.0f, kPi, r, c);
  EXPECT_FALSE(band.noSolution);
  EXPECT_NEAR(t.x, 10.0f, 1e-4f);
  EXPECT_NEAR(c.y, 3.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(r), 3.0f, 1e-4f);
  EXPECT_NEAR(orientAngleTowards(Point2D{0, 0}, Point2D{-5, 0}, 0.0f), kPi, 1e-6f);
}

}  // namespace
}  // namespace engine
