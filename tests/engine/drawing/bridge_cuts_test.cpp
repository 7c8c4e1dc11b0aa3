/*
 * Checks how the bridges stored on a line become real geometry: the pieces left between the gaps,
 * the notch shapes drawn at them, gaps cut across neighbouring lines, and the arc that rounds a
 * corner. Most tests build a line along the x axis, so positions along it can be read straight off
 * the x coordinates, and compare the resulting list with the expected segments in order. Exploding
 * a single line leaves the source as it was and fills a new list, whereas the calls that work on a
 * list rewrite it in place. That is why copies are passed where the source is needed again.
 */
#include "engine/drawing/bridge_cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bridge_cuts_test {

LineItem* straightLine(Point2D a, Point2D b, int16_t type = 1) {
  return testkit::line(a, b, {.type = type, .number = 100, .pointage = 2});
}

// A line with n centred bridges of the width and shape code (depth in the
// nick width).
ItemPtrOf<LineItem> bridgedLine(float length, int n, float width, int16_t shape, float depth = 0.0f,
                                int16_t type = 1) {
  ItemPtrOf<LineItem> line(straightLine({0, 0}, {length, 0}, type));
  BridgeLayout layout;
  // Mode 1 spreads the bridges evenly: two on a length of 100 have their centres at 25 and 75, a
  // single one at 50.
  layout.mode = 1;
  layout.bridgeCount = int16_t(n);
  layout.bridgeWidth = width;
  layout.sideCode = shape;
  layout.nickWidth = depth;
  setLineBridges(&layout, line.get());
  return line;
}

struct Seg {
  float x1, y1, x2, y2;
};

std::vector<Seg> segs(const Item* list) {
  std::vector<Seg> out;
  for (const Item* item = list; item; item = item->next) {
    // Reads each item as a line without a null check, so it is meant for lists that hold nothing
    // but lines.
    const SegmentGeom& g = asLine(item)->geometry;
    out.push_back({g.start.x, g.start.y, g.end.x, g.end.y});
  }
  return out;
}

void expectSegs(const Item* list, const std::vector<Seg>& want) {
  const std::vector<Seg> got = segs(list);
  // A wrong count ends the helper here, before the loop can index past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    // Order and direction count as well: a piece that runs backwards fails even if it covers the
    // same stretch.
    EXPECT_NEAR(got[i].x1, want[i].x1, testkit::kChainedTolerance);
    EXPECT_NEAR(got[i].y1, want[i].y1, testkit::kChainedTolerance);
    EXPECT_NEAR(got[i].x2, want[i].x2, testkit::kChainedTolerance);
    EXPECT_NEAR(got[i].y2, want[i].y2, testkit::kChainedTolerance);
  }
}

TEST(BridgePieces, PlainGapsLeaveThePiecesBetween) {
  auto line = bridgedLine(100, 2, 1, 0);
  ItemListPtr out;
  Item* list = nullptr;
  explodeLineBridges(*line, 1, 0.0f, &list);
  out.reset(list);
  // Half the width of 1 goes to either side of a centre, so the first gap runs from 24.5 to 25.5
  // and the second from 74.5 to 75.5.
  expectSegs(list, {{0, 0, 24.5f, 0}, {25.5f, 0, 74.5f, 0}, {75.5f, 0, 100, 0}});
  for (const Item* p = list; p; p = p->next) {
    EXPECT_EQ(p->typeCode, 1);
    EXPECT_EQ(asLine(p)->bridges, nullptr);
  }
  EXPECT_NE(line->bridges, nullptr);  // the source keeps its bridges
}

TEST(BridgePieces, SquareNotchOnTheLeftSide) {
  // No depth is given, and the notch sides come out as long as the bridge is wide, 1. Left of a
  // line running along +x means towards +y, and no item joins the two sides.
  auto line = bridgedLine(100, 2, 1, 11);
  Item* list = nullptr;
  explodeLineBridges(*line, 0, 0.0f, &list);
  ItemListPtr out(list);
  expectSegs(list, {{0, 0, 24.5f, 0},
                    {24.5f, 0, 24.5f, 1},
                    {25.5f, 0, 25.5f, 1},
                    {25.5f, 0, 74.5f, 0},
                    {74.5f, 0, 74.5f, 1},
                    {75.5f, 0, 75.5f, 1},
                    {75.5f, 0, 100, 0}});
  // Mode 0 draws the shapes untyped, the pieces keep their type and pen.
  EXPECT_EQ(list->next->typeCode, 0);
  EXPECT_EQ(asLine(list->next)->pointage, 0);
  EXPECT_EQ(list->typeCode, 1);
  EXPECT_EQ(asLine(list)->pointage, 2);
}

TEST(BridgePieces, VNotchTipLiesAtTheDepth) {
  // The width of 2 about the centre at 50 opens the line from 49 to 51, and the depth of 2 puts
  // the tip at (50, -2), on the other side than shape 11.
  auto line = bridgedLine(100, 1, 2, 31, 2.0f);
  Item* list = nullptr;
  explodeLineBridges(*line, 1, 0.0f, &list);
  ItemListPtr out(list);
  expectSegs(list, {{0, 0, 49, 0}, {49, 0, 50, -2}, {50, -2, 51, 0}, {51, 0, 100, 0}});
}

TEST(BridgePieces, GapItemsInModeMinusTwo) {
  auto line = bridgedLine(100, 1, 2, 0);
  Item* list = nullptr;
  explodeLineBridges(*line, kBridgeGapItems, 0.0f, &list);
  ItemListPtr out(list);
  // The gap comes back as an item of its own from 49 to 51, so the three pieces cover the line
  // without a break. It keeps the type of the line but has pointage 0, which tells it from the
  // pieces beside it.
  expectSegs(list, {{0, 0, 49, 0}, {49, 0, 51, 0}, {51, 0, 100, 0}});
  EXPECT_EQ(list->next->typeCode, 1);
  EXPECT_EQ(asLine(list->next)->pointage, 0);
}

TEST(BridgePieces, CornerBridgeOfAQuarterArc) {
  ItemPtrOf<LineItem> arc(newItemOf<LineItem>());
  arc->typeCode = 1;
  // The mode alone asks for the corner shape; no layout is attached to the arc.
  arc->bridgeMode = 4;
  arc->geometry.centre = {0, 0};
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.radius = 10;
  arc->geometry.sweep = float(M_PI / 2);
  arc->geometry.length = float(5 * M_PI);
  Item* list = nullptr;
  explodeLineBridges(*arc, 1, 0.0f, &list);
  ItemListPtr out(list);
  // v = 10 tan 45 degrees: the tangent corner at (10, 10), then the chord.
  expectSegs(list, {{10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 10, 0}});
}

TEST(BridgePieces, EndBridgesOfReservedTypesNeedTheirFlag) {
  // A crease with a bridge half over its end.
  ItemPtrOf<LineItem> line(straightLine({0, 0}, {100, 0}, 2));
  BridgeLayout layout;
  layout.mode = 3;
  layout.bridgeCount = 2;
  layout.bridgeWidth = 2;
  // Positions are the distances of the bridge centres from the start. The bridge at 50 covers 49
  // to 51, the one at 100 covers 99 to 101, of which only the first half lies on the line.
  layout.bridgePositions[0] = 50;
  layout.bridgePositions[1] = 100;
  setLineBridges(&layout, line.get());
  // The cut replaces the items of the list, so each of the three runs gets its own copy of the
  // line.
  Item* list = copyItem(line.get());
  EXPECT_TRUE(cutBridgeGaps(nullptr, nullptr, 1.0f, kCutOrdinaryBridges, &list));
  // Without the end flag the bridge at 100 is passed over and the last piece reaches the end of
  // the line.
  expectSegs(list, {{0, 0, 49, 0}, {51, 0, 100, 0}});
  freeItemList(&list);
  list = copyItem(line.get());
  EXPECT_TRUE(cutBridgeGaps(nullptr, nullptr, 1.0f, kCutOrdinaryBridges | kCutEndBridges, &list));
  expectSegs(list, {{0, 0, 49, 0}, {51, 0, 99, 0}});
  freeItemList(&list);
  // A cut line (not reserved) is cut at every bridge with flag 1.
  line->typeCode = 1;
  list = copyItem(line.get());
  EXPECT_TRUE(cutBridgeGaps(nullptr, nullptr, 1.0f, kCutOrdinaryBridges, &list));
  expectSegs(list, {{0, 0, 49, 0}, {51, 0, 99, 0}});
  freeItemList(&list);
}

TEST(BridgePieces, ExplodedClosedListStartsAfterItsLastBreak) {
  Item* list = nullptr;
  appendItem(&list, straightLine({0, 0}, {10, 0}));
  appendItem(&list, straightLine({10, 0}, {10, 10}));
  auto bridged = bridgedLine(10, 1, 2, 0);
  LineItem* third = static_cast<LineItem*>(copyItem(bridged.get()));
  // The new segment is as long as the one the bridge was made for, 10, so the centre at 5 still
  // fits. The direction runs from x = 10 to 0, which puts the gap from x = 6 to x = 4.
  third->geometry = straightSegment({10, 10}, {0, 10});
  appendItem(&list, third);
  appendItem(&list, straightLine({0, 10}, {0, 0}));
  EXPECT_TRUE(explodeBridgesOfList(0.0f, &list));
  // The square is open at the gap only. Starting at (4, 10), behind the gap, gives one unbroken
  // chain of five pieces that ends in front of it at (6, 10).
  expectSegs(list, {{4, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 6, 10}});
  freeItemList(&list);
}

TEST(BridgePieces, GapAcrossPiecesRemovesWhatLiesInside) {
  Item* list = nullptr;
  appendItem(&list, straightLine({0, 1}, {20, 1}));
  appendItem(&list, straightLine({0, -1}, {20, -1}));
  // The position 10 and the width 4 are measured along a base segment that is not in the list
  // itself. The gap from x = 8 to 12 is carried over to both lines beside it.
  cutGapAcrossPieces(straightSegment({0, 0}, {20, 0}), 10.0f, 4.0f, &list);
  expectSegs(list, {{0, 1, 8, 1}, {12, 1, 20, 1}, {0, -1, 8, -1}, {12, -1, 20, -1}});
  freeItemList(&list);
}

TEST(BridgePieces, FilletArcBetweenTwoLines) {
  SegmentGeom a = straightSegment({0, 0}, {10, 0});
  SegmentGeom b = straightSegment({10, 0}, {10, 10});
  SegmentGeom arc;
  // Both segments are shortened in place. At a right angle the cut-back is 2 * tan 45 = 2, so the
  // first ends at x = 8 and the second starts at y = 2; the arc is 2 * pi / 2 = pi long.
  ASSERT_TRUE(joinSegmentsByArc(a, b, 2.0f, arc));
  EXPECT_NEAR(a.end.x, 8.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(b.start.y, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.start.x, 8.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.end.x, 10.0f, testkit::kComputedTolerance);  // the arc meets the second line
  EXPECT_NEAR(arc.end.y, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.sweep, M_PI / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc.length, M_PI, testkit::kComputedTolerance);
  // Parallel segments and fillets that do not fit are refused.
  SegmentGeom c = straightSegment({0, 0}, {10, 0}), d = straightSegment({10, 0}, {20, 0});
  // These two run in the same direction and have no corner to round.
  EXPECT_FALSE(joinSegmentsByArc(c, d, 2.0f, arc));
  SegmentGeom e = straightSegment({0, 0}, {1, 0}), f = straightSegment({1, 0}, {1, 10});
  // The cut-back of 2 is more than the length of the first segment, which is 1.
  EXPECT_FALSE(joinSegmentsByArc(e, f, 2.0f, arc));
  // A refused fillet must leave the segment as it was, so the caller can go on with the sharp
  // corner.
  EXPECT_NEAR(e.end.x, 1.0f, 1e-6);
}

}  // namespace bridge_cuts_test
}  // namespace
}  // namespace engine
