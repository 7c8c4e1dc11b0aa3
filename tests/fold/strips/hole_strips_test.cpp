// Bend strips of holes merged into the face pieces they share an item with,
// and the outline items a strip covers taken out with their neighbours.
#include "fold/strips/hole_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace hole_strips_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

const engine::SegmentGeom& geometryOf(const engine::Item* item) {
  return static_cast<const engine::LineItem*>(item)->geometry;
}

double listArea(const engine::Item* list) {
  double area = 0.0;
  for (const engine::Item* item = list; item; item = item->next) {
    const auto& g = geometryOf(item);
    area += double(g.start.x) * g.end.y - double(g.end.x) * g.start.y;
  }
  return 0.5 * area;
}

std::vector<Point2D> startPoints(const engine::Item* list) {
  std::vector<Point2D> points;
  for (; list; list = list->next) points.push_back(geometryOf(list).start);
  return points;
}

bool closedChain(const engine::Item* list) {
  for (const engine::Item* item = list; item; item = item->next) {
    const engine::Item* next = item->next ? item->next : list;
    if (!engine::pointsCoincide(geometryOf(item).end, geometryOf(next).start)) return false;
  }
  return list != nullptr;
}

engine::Item* lastOfList(engine::Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

engine::Chain* chainOf(engine::Item* items, int16_t kind) {
  engine::Chain* chain = engine::newChain();
  chain->items = items;
  chain->code = kind;
  engine::refreshChainBox(chain);
  return chain;
}

// The strip above the square's top edge: a band 2 high, counter-clockwise
// like the square, so the two run opposite ways along the shared edge.
engine::Item* stripAboveSquare() { return polyline({{0, 10}, {10, 10}, {10, 12}, {0, 12}}); }

struct Lists {
  engine::Chain* holes = nullptr;
  engine::Chain* pieces = nullptr;
  engine::Chain* extra = nullptr;
  engine::Loop* loops = nullptr;
  engine::Item* outline = nullptr;
  Lists() = default;
  Lists(const Lists&) = delete;
  Lists& operator=(const Lists&) = delete;
  ~Lists() {
    engine::freeChainList(holes);
    engine::freeChainList(pieces);
    engine::freeChainList(extra);
    engine::freeLoopList(&loops);
    engine::freeItemList(&outline);
  }
};

TEST(MergeHoleStrips, AStripSharingAPieceEdgeBecomesPartOfThePiece) {
  for (bool sameWay : {false, true}) {
    SCOPED_TRACE(sameWay ? "the strip runs the piece's way" : "the strip runs against the piece");
    Lists l;
    engine::Item* strip = sameWay ? polyline({{0, 12}, {10, 12}, {10, 10}, {0, 10}}) : stripAboveSquare();
    l.holes = chainOf(strip, kFoldStripChain);
    l.pieces = chainOf(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0);
    ASSERT_EQ(l.pieces->next, nullptr);
    mergeHoleStrips(&l.holes, &l.outline, &l.extra, &l.loops, &l.pieces);

    EXPECT_EQ(l.holes, nullptr);
    ASSERT_NE(l.pieces, nullptr);
    ASSERT_EQ(l.pieces->next, nullptr);
    const engine::Item* merged = l.pieces->items;
    EXPECT_TRUE(closedChain(merged));
    EXPECT_NEAR(std::abs(listArea(merged)), 120.0, testkit::kChainedTolerance);  // 10 x 12 by hand
    EXPECT_EQ(l.pieces->code, kMergedStripPiece);
    EXPECT_NEAR(l.pieces->box.ymax - l.pieces->box.ymin, 12.0f, engine::kPointTolerance);
    for (const engine::Item* item = merged; item; item = item->next)
      EXPECT_EQ(static_cast<const engine::LineItem*>(item)->pointage, 2);
  }
}

TEST(MergeHoleStrips, UnmatchedStripsJoinThePiecesAndOtherKindsStay) {
  Lists l;
  // A strip shifted off the square by 0.01 shares no item with it; a plain
  // chain (kind 0) is no strip and stays among the holes.
  l.holes = chainOf(polyline({{0, 10.01f}, {10, 10.01f}, {10, 12}, {0, 12}}), kFoldStripChain);
  l.holes->next = chainOf(polyline({{20, 0}, {21, 0}, {21, 1}}), 0);
  l.pieces = chainOf(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0);
  mergeHoleStrips(&l.holes, &l.outline, &l.extra, &l.loops, &l.pieces);

  ASSERT_NE(l.holes, nullptr);
  EXPECT_EQ(l.holes->code, 0);
  EXPECT_EQ(l.holes->next, nullptr);
  ASSERT_NE(l.pieces->next, nullptr);
  EXPECT_EQ(l.pieces->next->code, kFoldStripChain);
  EXPECT_EQ(engine::countItems(l.pieces->items), 4);
  EXPECT_EQ(engine::countItems(l.pieces->next->items), 4);
}

TEST(MergeHoleStrips, FiveCutsOfThePieceSpreadTheStripLikeThem) {
  Lists l;
  l.holes = chainOf(stripAboveSquare(), kFoldStripChain);
  // The shared top edge is a crease; the other sides are five cuts.
  engine::Item* square = polyline({{0, 10}, {0, 0}, {4, 0}, {10, 0}, {10, 5}, {10, 10}});
  lastOfList(square)->typeCode = 2;
  l.pieces = chainOf(square, 0);
  mergeHoleStrips(&l.holes, &l.outline, &l.extra, &l.loops, &l.pieces);

  // After the strip's left side is dropped the cuts measure 12, 4, 6, 5, 5
  // (32) and the strip 12 from (10, 10); its splits lie at (1 - s/32) x 12
  // for s = 12, 16, 22, 27: 7.5, 6, 3.75 and 1.875 along it.
  const std::vector<Point2D> expected = {{0, 12},     {0, 0},   {4, 0},  {10, 0}, {10, 5}, {10, 10},
                                         {10, 11.875f}, {10, 12}, {8.25f, 12}, {6, 12}, {4.5f, 12}};
  const std::vector<Point2D> got = startPoints(l.pieces->items);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, engine::kPointTolerance) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, engine::kPointTolerance) << i;
  }
  EXPECT_TRUE(closedChain(l.pieces->items));
}

TEST(SubtractHoleStrip, CoveredOutlineItemsGoWithTheirNeighboursAndTheGapCloses) {
  Lists l;
  OwnedList strip(stripAboveSquare());
  engine::Chain stripChain;
  stripChain.items = strip.items;
  // The second item's midpoint (5, 11) lies in the strip: it goes with the
  // third; the first item's end (20, 5) lies nearer the strip than the
  // fourth's start (30, 0), which moves onto it.
  l.outline = polyline({{20, 0}, {20, 5}}, 1, false);
  engine::appendItem(&l.outline, engine::makeLine({1, 11}, {9, 11}));
  engine::appendItem(&l.outline, engine::makeLine({9, 11}, {9, 11.5f}));
  engine::appendItem(&l.outline, engine::makeLine({30, 0}, {30, 5}));
  l.extra = chainOf(polyline({{5, 11.02f}, {6, 11.02f}}, 1, false), 0);
  l.extra->next = chainOf(polyline({{5, 11.1f}, {6, 11.1f}}, 1, false), 0);
  l.loops = engine::newLoop();
  l.loops->items = polyline({{4, 11}, {6, 11}, {6, 11.5f}, {4, 11.5f}});
  l.loops->next = engine::newLoop();
  l.loops->next->items = polyline({{4, 11}, {6, 11}, {5, 11.5f}});  // three items: kept

  subtractHoleStrip(&stripChain, &l.extra, &l.loops, &l.outline);
  stripChain.items = nullptr;

  ASSERT_EQ(engine::countItems(l.outline), 2);
  EXPECT_NEAR(geometryOf(l.outline->next).start.x, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(geometryOf(l.outline->next).start.y, 5.0f, engine::kPointTolerance);
  ASSERT_NE(l.extra, nullptr);
  EXPECT_EQ(l.extra->next, nullptr);
  EXPECT_NEAR(geometryOf(l.extra->items).start.y, 11.1f, engine::kPointTolerance);
  ASSERT_NE(l.loops, nullptr);
  EXPECT_EQ(l.loops->next, nullptr);
  EXPECT_EQ(engine::countItems(l.loops->items), 3);
}

}  // namespace hole_strips_test
}  // namespace
}  // namespace fold
