/*
 * Lays out distance, angle and radius dimensions and checks where their text, arrows and leader
 * end up, or which status code refuses them. The layout changes the item in place, so a test
 * builds one, calls layoutDimension and reads the placement, points and offsets back from the same
 * item. A refusal is a false return with a code in engineStatus(); that status outlives a test, so
 * the fixture clears it before and after each one.
 */
#include "engine/dimensions/dimension_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "testkit/expect_geometry.h"
#include "text_fixtures.h"

namespace engine {
namespace {
namespace dimension_layout_test {

using testing_text::makeDimension;
using testing_text::Workspace;

struct LayoutTest : ::testing::Test {
  void SetUp() override { clearStatus(engineStatus()); }
  void TearDown() override { clearStatus(engineStatus()); }
  Workspace w;
};

// The outer extension line ends lie 5 below the measured points, square to a line along x. Text
// size 1 keeps the lengths that follow from it easy to check by hand.
DimensionItem distance(Point2D p1, Point2D p2, Point2D text, const char* value) {
  DimensionItem dim = makeDimension(5, p1, p2, {p1.x, p1.y - 5}, {p2.x, p2.y - 5}, text, value);
  dim.placement.size = 1.0f;
  dim.settings[2] = 0;
  return dim;
}

TEST_F(LayoutTest, ADistanceTextThatDoesNotFitGoesBeyondTheEndNearerItsPlace) {
  struct Case {
    float anchorX;
    bool beyondFirst;
  };
  // The anchor picks the end: 0.2 is nearer x = 0 and 1.9 nearer x = 2. At 1.0, the exact middle,
  // the tie goes to the first end.
  for (const Case c : {Case{0.2f, true}, Case{1.0f, true}, Case{1.9f, false}}) {
    DimensionItem dim = distance({0, 0}, {2, 0}, {c.anchorX, 0}, "12345");
    ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false)) << c.anchorX;
    const float arrow = dimensionArrowLength(dim);
    const float half = halfTextAlongLine(dim);
    // Makes sure the text was really measured; with a half width of zero the position check would
    // test the arrow length alone.
    EXPECT_GT(half, 0.5f);
    // The centre lies half the text plus one arrow length past the end, so the near edge of the
    // text just clears the arrow.
    EXPECT_NEAR(dim.placement.position.x, c.beyondFirst ? -(half + arrow) : 2.0f + half + arrow,
                testkit::kComputedTolerance)
        << c.anchorX;
    EXPECT_FLOAT_EQ(dim.offsets[0], -arrow);
    EXPECT_FLOAT_EQ(dim.offsets[1], -arrow);
  }
}

TEST_F(LayoutTest, ADistanceTextThatFitsIsCentredBetweenInsideArrows) {
  DimensionItem dim = distance({0, 0}, {100, 0}, {10, 0}, "1");
  ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  EXPECT_NEAR(dim.placement.position.x, 50.0f, testkit::kComputedTolerance);
  // From an end to the centred text at 50 there is less than 50 of line, but the short text leaves
  // more than 40.
  EXPECT_GT(dim.offsets[0], 40.0f);
  EXPECT_GT(dim.offsets[1], 40.0f);
}

TEST_F(LayoutTest, TooSmallArrowsAreRefusedButARefreshGoesOn) {
  DimensionItem dim = distance({0, 0}, {100, 0}, {50, 0}, "1");
  dim.placement.size = 0.01f;
  EXPECT_FALSE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  EXPECT_EQ(engineStatus().statusCode.str(), "UICZER");
  clearStatus(engineStatus());
  // The same item with the same 0.01 size is accepted here; only the mode differs.
  EXPECT_TRUE(layoutDimension(&w.ws, dim, kLayoutRefresh, true, false, false));
}

TEST_F(LayoutTest, AnAngleArcTooCloseToItsVertex) {
  // Legs along the axes, the arc at radius 0.5 (below the 1.6 margin).
  DimensionItem dim = makeDimension(6, {0.5f, 0}, {0, 0.5f}, {5, 0}, {0, 5}, {0.3f, 0.3f}, "A");
  dim.placement.size = 1.0f;
  // Copied before the refused call, so the refresh starts from the radius 0.5 arc whatever that
  // call did to dim.
  DimensionItem refreshed = dim;
  EXPECT_FALSE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  EXPECT_EQ(engineStatus().statusCode.str(), "UIRCEN");
  clearStatus(engineStatus());
  ASSERT_TRUE(layoutDimension(&w.ws, refreshed, kLayoutRefresh, true, false, false));
  EXPECT_NEAR(refreshed.points[0].x, 1.6f, testkit::kComputedTolerance) << "the arc moves out to the margin";
  EXPECT_NEAR(refreshed.points[1].y, 1.6f, testkit::kComputedTolerance);
}

TEST_F(LayoutTest, AnAngleTextStandsOnTheBisector) {
  DimensionItem dim = makeDimension(6, {20, 0}, {0, 20}, {5, 0}, {0, 5}, {3, 3}, "A");
  dim.placement.size = 1.0f;
  ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  const float k = 20.0f / std::sqrt(2.0f);
  EXPECT_NEAR(dim.placement.position.x, k, testkit::kChainedTolerance);
  EXPECT_NEAR(dim.placement.position.y, k, testkit::kChainedTolerance);
  EXPECT_GT(dim.offsets[0], 0.0f);
}

TEST_F(LayoutTest, ARadiusFromTheCentre) {
  DimensionItem dim = makeDimension(7, {0, 0}, {20, 0}, {0, 0}, {0, 0}, {10, 3}, "R");
  dim.placement.size = 1.0f;
  dim.settings[2] = 1;
  ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  // The text drops onto the radial line; the line runs from r - size / 2
  // short of the arrow point.
  EXPECT_NEAR(dim.placement.position.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(dim.points[0].x, 0.5f, testkit::kRoundingTolerance);
  // The offsets fit a text at x = 10 on a line from 0.5 to 20: 10 - 0.5 = 9.5 and 20 - 10 = 10.
  EXPECT_NEAR(dim.offsets[0], 9.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.offsets[1], 10.0f, testkit::kComputedTolerance);
}

TEST_F(LayoutTest, ARadiusTooSmallForItsArrowFromTheCentre) {
  DimensionItem dim = makeDimension(7, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}, "R");
  dim.placement.size = 1.0f;
  EXPECT_FALSE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  EXPECT_EQ(engineStatus().statusCode.str(), "UIRSML");
}

TEST_F(LayoutTest, AnOutsideLeaderStartTooNearTheArcMovesOut) {
  // Leader starting 0.5 outside the arc of radius 10: moved to r + L.
  DimensionItem dim = makeDimension(7, {16, 0}, {10, 0}, {10.5f, 0}, {0, 0}, {17, 0}, "R");
  dim.placement.size = 1.0f;
  dim.settings[2] = 1;
  ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  const float arrow = dimensionArrowLength(dim);
  EXPECT_NEAR(dim.points[2].x, 10.0f + arrow, testkit::kComputedTolerance);
  // The leader keeps its length of 16 - 10.5 = 5.5, so its far end moves out together with its
  // start.
  EXPECT_NEAR(dim.points[0].x, 10.0f + arrow + 5.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.offsets[0], 5.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.offsets[1], arrow, testkit::kComputedTolerance);
}

}  // namespace dimension_layout_test
}  // namespace
}  // namespace engine
