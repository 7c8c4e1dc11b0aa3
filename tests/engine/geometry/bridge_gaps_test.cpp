/*
 * Checks where bridge gaps fall along a line and an arc in layout modes 1 to 3, and how a spaced
 * layout becomes a list of positions. A segment and a layout go into bridgeGapPoints, which
 * returns a distance along the segment and writes the two edges of the gap; expectGap compares
 * these with a Gap. The last test attaches its layout to a line item first and reads it back
 * through explicitBridgeLayout.
 */
#include "engine/geometry/bridge_gaps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace bridge_gaps_test {

constexpr float kPi = 3.14159265f;

struct Gap {
  float result;
  float startX, startY, endX, endY;
};

void expectGap(const SegmentGeom& s, const BridgeLayout& l, int i, bool endFlag, const Gap& g) {
  Point2D a, b;
  EXPECT_NEAR(bridgeGapPoints(s, l, i, a, b, endFlag), g.result, testkit::kComputedTolerance);
  EXPECT_NEAR(a.x, g.startX, testkit::kComputedTolerance);
  EXPECT_NEAR(a.y, g.startY, testkit::kComputedTolerance);
  EXPECT_NEAR(b.x, g.endX, testkit::kComputedTolerance);
  EXPECT_NEAR(b.y, g.endY, testkit::kComputedTolerance);
}

TEST(BridgeGaps, GapsOfEachModeAlongALine) {
  SegmentGeom s;
  segmentFromPoints({0, 0}, {100, 0}, &s);
  BridgeLayout centred;
  centred.mode = 1;
  centred.bridgeCount = 2;
  centred.bridgeWidth = 4;
  // Mode 1 centres the gaps in equal shares: 100 / 2 gives shares of 50, so gap 1 sits at 25 and
  // spans 23 to 27.
  expectGap(s, centred, 1, false, {25, 23, 0, 27, 0});
  // Indices outside 1 to bridgeCount give an empty gap at an end of the line: 0 the start,
  // bridgeCount + 1 the end.
  expectGap(s, centred, 0, false, {0, 0, 0, 0, 0});
  expectGap(s, centred, 3, false, {100, 100, 0, 100, 0});

  BridgeLayout spaced = centred;
  spaced.mode = 2;
  spaced.bridgeCount = 3;
  spaced.bridgePositions[0] = 10;
  // Mode 2 takes the first position as the inset at both ends: 10 and 90, with the middle gap
  // halfway at 50.
  expectGap(s, spaced, 1, false, {10, 8, 0, 12, 0});
  expectGap(s, spaced, 2, false, {50, 48, 0, 52, 0});
  expectGap(s, spaced, 3, false, {90, 88, 0, 92, 0});

  // Own widths; gaps reaching past the ends stop there, and with the end
  // flag give the distance of their inner edge.
  BridgeLayout own;
  own.mode = 3;
  own.perWidth = 1;
  own.bridgeCount = 3;
  own.bridgeWidth = 6;
  own.bridgePositions = {1, 60, 99};
  own.bridgeWidths = {4, 2, 6};
  // Centre 1 and width 4 would span -1 to 3, so the gap is cut to 0 to 3.
  expectGap(s, own, 1, false, {1, 0, 0, 3, 0});
  expectGap(s, own, 1, true, {3, 0, 0, 3, 0});
  expectGap(s, own, 2, true, {60, 59, 0, 61, 0});
  expectGap(s, own, 3, true, {96, 96, 0, 100, 0});
}

TEST(BridgeGaps, GapOnAnArc) {
  SegmentGeom half;
  half.start = {10, 0};
  half.end = {-10, 0};
  half.centre = {0, 0};
  half.radius = 10;
  half.sweep = kPi;
  half.length = 10 * kPi;
  BridgeLayout one;
  one.mode = 1;
  one.bridgeCount = 1;
  one.bridgeWidth = 2;  // 0.2 radians about the top
  const float a = kPi / 2 - 0.1f, b = kPi / 2 + 0.1f;
  expectGap(half, one, 1, false, {5 * kPi, 10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b), 10 * std::sin(b)});
}

TEST(BridgeGaps, ExplicitLayoutsOfSpacedBridges) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {100, 0}));
  BridgeLayout spaced;
  spaced.mode = 2;
  spaced.bridgeCount = 3;
  spaced.bridgeWidth = 2;
  spaced.bridgePositions[0] = 10;
  setLineBridges(&spaced, line.get());
  BridgeLayout out;
  explicitBridgeLayout(*line, out);
  EXPECT_EQ(out.mode, 3);
  ASSERT_EQ(out.bridgeCount, 3);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 10);
  EXPECT_FLOAT_EQ(out.bridgePositions[1], 50);
  EXPECT_FLOAT_EQ(out.bridgePositions[2], 90);
  EXPECT_EQ(out.bridgeWidths[2], 2.0f);
  // The line is released before the table is cleared, so no item with bridges outlives it.
  line.reset();
  clearBridgeSetTable();
}

}  // namespace bridge_gaps_test
}  // namespace
}  // namespace engine
