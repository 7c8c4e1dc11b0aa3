// The rubber-band arc through three points: circle arcs (their sweep twice
// the turn at the middle point, never normalised), straight lines when the
// turn's sine stays below 1e-5, and the full circle when the path turns back
// onto its start. Expected values by hand from the circle's equation.
#include "engine/geometry/rubber_band_arc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {
namespace rubber_band_arc_test {

Point2D onCircle(float angle) { return Point2D{3.0f + 5.0f * std::cos(angle), 4.0f + 5.0f * std::sin(angle)}; }

struct Case {
  const char* name;
  Point2D first, through, last;
  float radius, sweep, length;
  Point2D centre;
  float tolerance;
};

TEST(RubberBandArc, ArcsLinesAndFullCircles) {
  const float fullTurn = 6.2831855f;
  const Case cases[] = {
      {"quarter of a radian apart", onCircle(0), onCircle(0.5f), onCircle(1), 5, 1, 5, {3, 4}, 2e-4f},
      {"the same reversed", onCircle(1), onCircle(0.5f), onCircle(0), 5, -1, 5, {3, 4}, 2e-4f},
      {"more than half a circle", onCircle(0), onCircle(3), onCircle(5.5f), 5, 5.5f, 27.5f, {3, 4}, 5e-4f},
      // Sagitta 0.01 over a half-chord of 10: r = (100 + 1e-4) / 0.02.
      {"nearly flat", {0, 0}, {10, 0.01f}, {20, 0}, 5000.005f, -0.004f, 20.0f, {10, -4999.995f}, 0.0},
      {"sine below 1e-5", {0, 0}, {10, 0.00001f}, {20, 0}, -1, 0, 20, {0, 0}, 1e-5f},
      {"turning back short of the start", {0, 0}, {10, 0}, {5, 0}, -1, 0, 5, {0, 0}, 1e-5f},
      {"through on the start", {0, 0}, {0.002f, 0.003f}, {7, 0}, -1, 0, 7, {0, 0}, 1e-5f},
      {"all three equal", {2, 2}, {2, 2}, {2, 2}, -1, 0, 0, {0, 0}, 1e-6f},
      {"back onto the start", {1, 1}, {11, 1}, {1, 1}, 5, fullTurn, 31.415928f, {6, 1}, 1e-4f},
      {"back onto the start, the other way", {11, 1}, {1, 1}, {11, 1}, 5, fullTurn, 31.415928f, {6, 1}, 1e-4f},
  };
  for (const Case& c : cases) {
    SegmentGeom s;
    rubberBandArcSegment(c.first, c.through, c.last, s);
    EXPECT_EQ(s.start.x, c.first.x) << c.name;
    EXPECT_EQ(s.start.y, c.first.y) << c.name;
    EXPECT_EQ(s.end.x, c.last.x) << c.name;
    EXPECT_EQ(s.end.y, c.last.y) << c.name;
    if (c.tolerance == 0.0f) {
      // The radius grows without limit: compare relatively.
      EXPECT_NEAR(s.radius / c.radius, 1.0f, 2e-3f) << c.name;
      EXPECT_NEAR(s.sweep, c.sweep, 1e-5f) << c.name;
      EXPECT_NEAR(s.centre.x, c.centre.x, 0.05f) << c.name;
      EXPECT_NEAR(s.centre.y / c.centre.y, 1.0f, 2e-3f) << c.name;
      EXPECT_NEAR(s.length, c.length, 0.01f) << c.name;
      continue;
    }
    EXPECT_NEAR(s.radius, c.radius, c.tolerance * 5) << c.name;
    EXPECT_NEAR(s.sweep, c.sweep, c.tolerance) << c.name;
    EXPECT_NEAR(s.length, c.length, c.tolerance * 30) << c.name;
    EXPECT_NEAR(s.centre.x, c.centre.x, c.tolerance * 5) << c.name;
    EXPECT_NEAR(s.centre.y, c.centre.y, c.tolerance * 5) << c.name;
  }
}

// A turn whose sine reaches 1e-5 while the chord is below the point
// tolerance: the chord's direction is the zero vector, so the centre is the
// midpoint of first and last; the sweep is just under a full turn.
TEST(RubberBandArc, ShortChordLeavesTheCentreOnItsMidpoint) {
  SegmentGeom s;
  rubberBandArcSegment({0, 0}, {10, 0}, {0, 0.001f}, s);
  EXPECT_FLOAT_EQ(s.centre.x, 0.0f);
  EXPECT_FLOAT_EQ(s.centre.y, 0.0005f);
  EXPECT_NEAR(s.radius, 5.0f, 1e-3f);
  EXPECT_GT(s.sweep, 6.28f);
  EXPECT_LT(s.sweep, 6.2831855f);
}

}  // namespace rubber_band_arc_test
}  // namespace
}  // namespace engine
