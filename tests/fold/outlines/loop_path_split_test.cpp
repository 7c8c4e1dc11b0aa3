// A square split along a path of pieces across it, the pieces that continue
// a path, and the narrow-chain test.
#include "fold/outlines/loop_path_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace loop_path_split_test {

using engine::Item;
using engine::Loop;
using engine::Point2D;

Item* polyline(const std::vector<Point2D>& points, bool closed) {
  return closed ? testkit::polygon(points, testkit::kMadeLineType)
                : testkit::path(points, testkit::kMadeLineType);
}

Loop* loopOf(const std::vector<Point2D>& points, bool closed) {
  Loop* loop = engine::newLoop();
  loop->items = polyline(points, closed);
  return loop;
}

void expectRing(const Item* ring, double area) {
  ASSERT_NE(ring, nullptr);
  for (const Item* i = ring; i; i = i->next) {
    const Item* next = i->next ? i->next : ring;
    EXPECT_LT(engine::pointDistance(engine::pathEnd(*i), engine::pathStart(*next)), engine::kPointTolerance);
  }
  EXPECT_NEAR(engine::itemListSignedArea(ring), area, testkit::kChainedTolerance);
}

const std::vector<Point2D> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(SplitLoopAlongPath, OnePieceAcrossHalvesTheSquare) {
  Loop* loops = loopOf(kSquare, true);
  Loop* candidates = loopOf({{5, 10}, {5, 0}}, false);
  Loop* chains = nullptr;
  Loop* output = nullptr;
  ASSERT_TRUE(splitLoopAlongPath(loops, candidates, &loops, &chains, &candidates, &output));
  EXPECT_EQ(candidates, nullptr);
  ASSERT_EQ(engine::countLoops(loops), 2);
  // The start loop keeps the side from the path's start round to its end.
  expectRing(loops->items, 50.0);
  EXPECT_NEAR(engine::pathStart(*loops->items).x, 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::pathStart(*loops->items).y, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::pathEnd(*loops->items).x, 0.0f, engine::kPointTolerance);  // round the left side
  expectRing(loops->next->items, 50.0);
  EXPECT_EQ(engine::countLoops(output), 1);
  engine::freeLoopList(&loops);
  engine::freeLoopList(&output);
}

// Through a clockwise hole 2 x 2: each half goes round its own side of it,
// so neither holds the hole; the hole, narrow, goes to the output with both
// pieces. A piece whose middle lies outside the square is never taken.
TEST(SplitLoopAlongPath, ThroughAChainEachHalfTakesOneSide) {
  Loop* loops = loopOf(kSquare, true);
  Loop* first = loopOf({{5, 0}, {5, 3}}, false);
  Loop* candidates = loopOf({{5, 5}, {25, 5}}, false);  // outside
  engine::appendLoop(loopOf({{5, 10}, {5, 5}}, false), &candidates);
  engine::appendLoop(first, &candidates);
  Loop* chains = loopOf({{4, 3}, {4, 5}, {6, 5}, {6, 3}}, true);
  Loop* output = nullptr;
  ASSERT_TRUE(splitLoopAlongPath(loops, first, &loops, &chains, &candidates, &output));
  EXPECT_EQ(chains, nullptr);
  ASSERT_EQ(engine::countLoops(candidates), 1);
  ASSERT_EQ(engine::countLoops(loops), 2);
  expectRing(loops->items, 48.0);
  expectRing(loops->next->items, 48.0);
  EXPECT_EQ(engine::countLoops(output), 3);
  engine::freeLoopList(&loops);
  engine::freeLoopList(&candidates);
  engine::freeLoopList(&output);
}

// A wide clockwise chain closing the path at the square's corner (100,
// 100): the halves hold 2200 and 4800 (worked by hand), the chain, no
// narrow piece, follows them as a counterclockwise region of its own (3000).
TEST(SplitLoopAlongPath, AChainThroughACornerClosesThePath) {
  Loop* loops = loopOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  Loop* first = loopOf({{50, 0}, {50, 20}}, false);
  Loop* candidates = first;
  Loop* chains = loopOf({{40, 20}, {40, 80}, {100, 100}, {80, 40}, {60, 20}}, true);
  Loop* output = nullptr;
  ASSERT_TRUE(splitLoopAlongPath(loops, first, &loops, &chains, &candidates, &output));
  ASSERT_EQ(engine::countLoops(loops), 3);
  expectRing(loops->items, 2200.0);
  expectRing(loops->next->items, 4800.0);
  expectRing(loops->next->next->items, 3000.0);
  EXPECT_EQ(engine::countLoops(output), 2);
  engine::freeLoopList(&loops);
  engine::freeLoopList(&output);
}

TEST(SplitLoopAlongPath, ATraceThatStopsLeavesTheLoop) {
  Loop* loops = loopOf(kSquare, true);
  Loop* first = loopOf({{5, 0}, {5, 3}}, false);
  Loop* candidates = first;
  Loop* chains = nullptr;
  Loop* output = nullptr;
  EXPECT_FALSE(splitLoopAlongPath(loops, first, &loops, &chains, &candidates, &output));
  EXPECT_EQ(candidates, nullptr);
  ASSERT_EQ(engine::countLoops(loops), 1);
  expectRing(loops->items, 100.0);
  EXPECT_EQ(output, first);
  engine::freeLoopList(&loops);
  engine::freeLoopList(&output);
}

TEST(TakeAdjacentLoop, OnlyACandidateInsideThatContinuesTheTarget) {
  Loop* square = loopOf(kSquare, true);
  Loop* target = loopOf({{5, 0}, {5, 3}}, false);
  // Touching the target's start, lying outside the square, and one that
  // continues it from its far end, drawn the other way.
  Loop* candidates = loopOf({{5, 0}, {2, 2}}, false);
  engine::appendLoop(loopOf({{5, 3}, {15, 3}}, false), &candidates);
  engine::appendLoop(loopOf({{8, 8}, {5, 3}}, false), &candidates);
  Loop* other = loopOf({{8, 8}, {9, 9}}, false);
  Loop* far = loopOf({{1, 1}, {2, 1}}, false);
  // With a loop list the candidate must also touch one of its loops.
  EXPECT_EQ(takeAdjacentLoop(square, target, far, &candidates), nullptr);
  Loop* taken = takeAdjacentLoop(square, target, other, &candidates);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(engine::countLoops(candidates), 2);
  EXPECT_NEAR(engine::pathStart(*taken->items).x, 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::pathStart(*taken->items).y, 3.0f, engine::kPointTolerance);
  EXPECT_EQ(takeAdjacentLoop(square, target, nullptr, &candidates), nullptr);
  for (Loop* l : {square, target, taken, other, far}) engine::freeLoopAndContents(&l);
  engine::freeLoopList(&candidates);
}

TEST(NarrowPiece, VanishingOrLosingMoreThanHalfToTheInset) {
  struct Case {
    std::vector<Point2D> points;
    bool closed;
    bool narrow;
  };
  const Case cases[] = {
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, true},        // gone at 5
      {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true, true},    // 400 against 100
      {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true, false},   // 1600 against 900
      {{{0, 0}, {0, 40}, {40, 40}, {40, 0}}, true, false},   // clockwise, turned
      {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, false, false},  // open, closed first
  };
  for (const Case& c : cases) {
    engine::ItemListPtr items(polyline(c.points, c.closed));
    EXPECT_EQ(isNarrowPiece(items.get()), c.narrow) << c.points[2].x << " " << c.closed;
  }
}

}  // namespace loop_path_split_test
}  // namespace
}  // namespace fold
