#include "engine/geometry/box_clip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace box_clip_test {

TEST(BoxClip, ALineThroughTheBoxKeepsBothOutsidePieces) {
  ClipPieces pieces;
  int meetings = 0;
  ASSERT_EQ(clipSegmentToBox(straightSegment({-10, 0}, {10, 0}), {0, 0}, 4, 2, {1, 0}, pieces, &meetings), 2);
  EXPECT_EQ(meetings, 2);
  testkit::expectNear(pieces[0].start, {-10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[0].end, {-2, 0}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[1].start, {2, 0}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[1].end, {10, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[0].length, 8.0f, testkit::kComputedTolerance);
}

TEST(BoxClip, InsideMissedStartingInsideAndThroughACorner) {
  ClipPieces pieces;
  int meetings = -1;
  EXPECT_EQ(clipSegmentToBox(straightSegment({-1, 0}, {1, 0}), {0, 0}, 4, 2, {1, 0}, pieces, &meetings), 0);
  EXPECT_EQ(meetings, 0);
  // A line that misses the box is one piece, repeated in the second output.
  ASSERT_EQ(clipSegmentToBox(straightSegment({-10, 5}, {10, 5}), {0, 0}, 4, 2, {1, 0}, pieces, &meetings), 1);
  EXPECT_EQ(meetings, 0);
  EXPECT_NEAR(pieces[0].length, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[1].length, 20.0f, testkit::kComputedTolerance);
  ASSERT_EQ(clipSegmentToBox(straightSegment({0, 0}, {10, 0}), {0, 0}, 4, 2, {1, 0}, pieces, &meetings), 1);
  EXPECT_EQ(meetings, 1);
  testkit::expectNear(pieces[0].start, {2, 0}, testkit::kComputedTolerance);
  // The diagonal through two corners meets the box twice, not four times.
  EXPECT_EQ(clipSegmentToBox(straightSegment({-4, -2}, {4, 2}), {0, 0}, 4, 2, {1, 0}, pieces, &meetings), 2);
  EXPECT_EQ(meetings, 2);
}

TEST(BoxClip, ATurnedBoxCutsAlongItsOwnAxes) {
  // The box stands upright: 4 along (0, 1), 2 across, so a horizontal line
  // meets it over a width of 2.
  ClipPieces pieces;
  ASSERT_EQ(clipSegmentToBox(straightSegment({-10, 0}, {10, 0}), {0, 0}, 4, 2, {0, 1}, pieces), 2);
  testkit::expectNear(pieces[0].end, {-1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[1].start, {1, 0}, testkit::kComputedTolerance);
}

TEST(BoxClip, AnArcIsCutIntoArcPiecesInItsOwnDirection) {
  // A clockwise half circle of radius 10 over the top, through a box on its
  // crown that it crosses at x = -2 and x = 2.
  const SegmentGeom half = testkit::polarArcGeometry({0, 0}, 10, kHalfTurn, -kHalfTurn);
  ClipPieces pieces;
  ASSERT_EQ(clipSegmentToBox(half, {0, 10}, 4, 2, {1, 0}, pieces), 2);
  const float cut = std::asin(0.2f);
  testkit::expectNear(pieces[0].start, {-10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[0].end, {-2, 10 * std::cos(cut)}, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[0].sweep, -(kQuarterTurn - cut), testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[0].radius, 10.0f, 1e-6f);
  testkit::expectNear(pieces[1].start, {2, 10 * std::cos(cut)}, testkit::kComputedTolerance);
  testkit::expectNear(pieces[1].end, {10, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(pieces[1].length, 10 * (kQuarterTurn - cut), testkit::kChainedTolerance);
}

}  // namespace box_clip_test
}  // namespace
}  // namespace engine
