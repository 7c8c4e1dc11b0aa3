/*
 * Checks which way the text of a dimension runs and how far its block reaches. The tests go from
 * the raw direction of each dimension kind, through the angle at which parallel text stays
 * readable, to the reach of a text block along a vector. The first two walk tables of cases and
 * put the case into the failure message. No test depends on another or on shared state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/dimensions/text_placement.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace text_direction_test {

DimensionItem dimension(int kind, Point2D p1, Point2D p2, Point2D p3, Point2D p4,
                        Point2D text = {}) {
  return testing_text::makeDimension(kind, p1, p2, p3, p4, text);
}

TEST(TextDirection, EachDimensionKindGivesItsTextLine) {
  struct Case {
    const char* what;
    DimensionItem dim;
    Point2D direction;
  };
  // With points 1 and 2 together, the direction is the extension from point 1 to point 3 given a
  // quarter turn: (3, 4) / 5 = (0.6, 0.8) becomes (-0.8, 0.6). For the angle, the text at (5, 5)
  // runs square to its radius, hence (0.707, -0.707).
  const Case cases[] = {
      {"distance", dimension(5, {0, 0}, {0, 10}, {-5, 0}, {-5, 10}), {0, 1}},
      {"zero-length distance runs across its extension",
       dimension(5, {3, 3}, {3, 3}, {0, 3}, {0, 3}), {0, -1}},
      {"zero-length distance on a slanted extension",
       dimension(5, {0, 0}, {0, 0}, {3, 4}, {3, 4}), {-0.8f, 0.6f}},
      // Legs along +x and +y crossing at the origin; text on the diagonal.
      {"angle", dimension(6, {10, 0}, {0, 10}, {5, 0}, {0, 5}, {5, 5}),
       {0.70710677f, -0.70710677f}},
      {"radius with its text on the arc", dimension(7, {0, 0}, {4, 3}, {9, 9}, {9, 9}), {0.8f, 0.6f}},
      {"radius with its text pulled out", dimension(7, {0, 8}, {1, 1}, {0, 2}, {5, 5}), {0, 1}},
      {"diameter", dimension(8, {-3, -4}, {3, 4}, {0, 0}, {0, 0}), {0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    Point2D d;
    dimensionDirection(c.dim, d);
    EXPECT_NEAR(d.x, c.direction.x, 1e-6f) << c.what;
    EXPECT_NEAR(d.y, c.direction.y, 1e-6f) << c.what;
  }
}

TEST(TextDirection, ParallelTextReadsLeftToRightOrUpwards) {
  const float fiveDegrees = 5.0f * kHalfTurn / 180.0f;
  struct Case {
    float direction;  // of the dimension line
    float angle;      // of its text
  };
  // The last two cases lie on either side of a five degree limit next to straight down: -87.5
  // degrees is turned to 92.5, while -82.5 stays as it is.
  const Case cases[] = {
      {0.0f, 0.0f},
      {kHalfTurn, 0.0f},                    // right to left: turned round
      {-kQuarterTurn, kQuarterTurn},        // downwards: turned to read upwards
      {kQuarterTurn, kQuarterTurn},
      {-0.5f, -0.5f},                       // falling to the right stays
      {kHalfTurn - 0.5f, -0.5f},            // rising to the left is turned
      {-kQuarterTurn + 0.5f * fiveDegrees, -kQuarterTurn + 0.5f * fiveDegrees + kHalfTurn},
      {-kQuarterTurn + 1.5f * fiveDegrees, -kQuarterTurn + 1.5f * fiveDegrees},
  };
  for (const Case& c : cases) {
    const Point2D u = angleToUnitVector(c.direction);
    // The line starts at (1, 1) and not at the origin, so a direction taken from point 2 alone
    // would give a wrong angle.
    const DimensionItem dim = dimension(5, {1, 1}, {1 + 10 * u.x, 1 + 10 * u.y}, {}, {});
    EXPECT_NEAR(parallelTextAngle(dim), c.angle, testkit::kRoundingTolerance) << c.direction;
  }
}

TEST(TextDirection, ScaleIsTheReachOfTheBlockAlongAVector) {
  TextPlacement block;
  block.width = 8.0f;
  block.height = 2.0f;
  EXPECT_FLOAT_EQ(textScaleForDirection({1, 0}, block), 8.0f);
  EXPECT_FLOAT_EQ(textScaleForDirection({0, 1}, block), 2.0f);
  EXPECT_FLOAT_EQ(textScaleForDirection({0, 0}, block), 8.0f);  // taken as (1, 0)
  // The vector is used at its own length: the smaller of 8 / 1 and 2 / 1 is 2. Made a unit vector
  // first, it would give 2.83.
  EXPECT_FLOAT_EQ(textScaleForDirection({1, 1}, block), 2.0f);  // the height limits first
  // After a quarter turn the block's height lies along x, so the same vector now reaches 2 and no
  // longer 8.
  block.angle = kQuarterTurn;
  EXPECT_NEAR(textScaleForDirection({1, 0}, block), 2.0f, testkit::kRoundingTolerance);
  block.height = 0.0f;
  EXPECT_EQ(textScaleForDirection({1, 0}, block), 0.0f);
}

}  // namespace text_direction_test
}  // namespace
}  // namespace engine
