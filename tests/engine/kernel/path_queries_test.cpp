// Point and path queries on item trees: the rightmost point, the first item
// a ray meets, outlines traced around a point with gap ladders, and the
// outer outline of a list.
#include "engine/kernel/path_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace path_queries_test {

constexpr float kUp = 1.5707964f;

// A square of the size from the origin; the last side stops short by gap.
// Counterclockwise, or clockwise with cw.
Item* square(float size, float gap = 0.0f, bool cw = false) {
  Item* list = nullptr;
  const Point2D p[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
  for (int i = 0; i < 4; ++i) {
    Point2D a = p[i], b = p[(i + 1) % 4];
    if (i == 3) b = Point2D{0, gap};
    LineItem* l = cw ? makeLine(b, a) : makeLine(a, b);
    l->typeCode = 1;
    appendItem(&list, l);
  }
  return list;
}

struct Tree {
  ItemTreeNode* root = nullptr;
  explicit Tree(Item* list) {
    int16_t counter = 0;
    for (Item* i = list; i;) {
      Item* next = i->next;
      i->next = nullptr;
      appendNumberedItem(i, &root, &counter);
      i = next;
    }
  }
  ~Tree() { freeItemTree(&root); }
};

TEST(PathQueries, RightmostPointOfACircleAndOfLines) {
  LineItem* circle = makeLine({1, 0}, {1, 0});
  circle->geometry.radius = 1.0f;
  circle->geometry.centre = {0, 0};
  circle->geometry.sweep = 6.2831855f;
  circle->geometry.length = 6.2831855f;
  Tree t(circle);
  Point2D p;
  const Item* item = nullptr;
  float parameter = -1;
  ASSERT_TRUE(rightmostTreePoint(t.root, p, &item, parameter));
  EXPECT_NEAR(p.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(item, circle);
  // A half circle above the centre, from the left: its top is not the
  // rightmost point; the end (1, 0) is.
  LineItem* arc = makeLine({-1, 0}, {1, 0});
  arc->geometry.radius = 1.0f;
  arc->geometry.centre = {0, 0};
  arc->geometry.sweep = -3.1415927f;
  arc->geometry.length = 3.1415927f;
  Tree h(arc);
  ASSERT_TRUE(rightmostTreePoint(h.root, p, &item, parameter));
  EXPECT_NEAR(p.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(parameter, 1.0f);
  Tree s(square(10));
  ASSERT_TRUE(rightmostTreePoint(s.root, p, &item, parameter));
  EXPECT_FLOAT_EQ(p.x, 10.0f);
}

TEST(PathQueries, ARayFromInsideASquareHitsItsRightSide) {
  Tree t(square(10));
  bool found = false;
  Point2D hit;
  const Item* item = nullptr;
  float parameter = 0;
  rayHitOnTree(t.root, {3, 4}, found, hit, &item, parameter);
  ASSERT_TRUE(found);
  EXPECT_FLOAT_EQ(hit.x, 10.0f);
  EXPECT_FLOAT_EQ(hit.y, 4.0f);
  EXPECT_NEAR(parameter, 0.4f, testkit::kRoundingTolerance);
  rayHitOnTree(t.root, {11, 4}, found, hit, &item, parameter);  // right of everything
  EXPECT_FALSE(found);
}

TEST(PathQueries, TheOutlineAroundAPointStartsAtTheFirstItemToItsRight) {
  Tree t(square(10));
  Point2D from{3, 4}, to{0, 0};
  const ItemListPtr traced = followPathInTree(t.root, from, 0.0f, to, 0, 1, engine::kPointTolerance);
  ASSERT_NE(traced.get(), nullptr);
  EXPECT_FLOAT_EQ(from.x, 10.0f);
  EXPECT_NEAR(itemListSignedArea(traced.get()), 100.0, testkit::kChainedTolerance);
  // The right side, cut where the trace began, is one piece again.
  EXPECT_EQ(countItems(traced.get()), 4);
  Point2D outside{20, 4}, end{0, 0};
  EXPECT_EQ(followPathInTree(t.root, outside, 0.0f, end, 0, 1, engine::kPointTolerance), nullptr);
}

TEST(PathQueries, TheGapLadderClimbsUntilTheOutlineCloses) {
  // A gap of 0.1: 0.005 and 0.0127 fail, 0.127 closes it.
  ItemListPtr list{square(40, 0.1f)};
  ItemListPtr traced = followPathWithGapLadder(nullptr, std::move(list), {20, 20});
  EXPECT_EQ(list, nullptr);
  ASSERT_NE(traced.get(), nullptr);
  EXPECT_NEAR(std::fabs(itemListSignedArea(traced.get())), 1600.0, 1.0);
  // An isolated line never closes.
  EXPECT_EQ(followPathWithGapLadder(nullptr, ItemListPtr(makeLine({0, 0}, {10, 0})), {5, 5}), nullptr);
}

TEST(PathQueries, TheLadderBridgesUpToItsLastRungAndNoFarther) {
  // Each rung bridges gaps up to its size; the last rung is 3.
  struct Case {
    float gap;
    bool closes;
  };
  for (const Case& c : {Case{0.004f, true}, Case{0.1f, true}, Case{1.0f, true}, Case{2.95f, true},
                        Case{3.1f, false}, Case{4.5f, false}}) {
    SCOPED_TRACE(c.gap);
    ItemListPtr traced = followPathWithGapLadder(nullptr, ItemListPtr(square(40, c.gap)), {20, 20});
    ASSERT_EQ(traced != nullptr, c.closes);
    if (!c.closes) continue;
    // Closed through a straight bridge over the gap: the square's area.
    EXPECT_NEAR(std::fabs(itemListSignedArea(traced.get())), 1600.0, 0.5 * 40 * c.gap + 1e-2);
    Item* last = nullptr;
    lastItem(traced.get(), &last);
    EXPECT_TRUE(pointsCoincide(pathStart(*traced), pathEnd(*last)));
  }
  // A single rung that is too small fails where the ladder succeeds.
  Tree t(square(40, 0.1f));
  Point2D from{20, 20}, to{20, 20};
  EXPECT_EQ(followPathInTree(t.root, from, kUp, to, 0, 1, 0.0127f), nullptr);
}

TEST(PathQueries, ClockwiseOutlinesAreRefusedByTheLoopVariant) {
  // From a point left of a square the trace runs round its outside:
  // clockwise.
  ItemListPtr any = followPathWithGapLadder(nullptr, ItemListPtr(square(10)), {-5, 5});
  ASSERT_NE(any.get(), nullptr);
  EXPECT_NEAR(itemListSignedArea(any.get()), -100.0, testkit::kChainedTolerance);
  ItemListPtr second{square(10)};
  EXPECT_EQ(followLoopWithGapLadder(nullptr, std::move(second), {-5, 5}), nullptr);
  EXPECT_EQ(second, nullptr);
  // The outer outline of a list comes back counterclockwise.
  ItemListPtr third{square(10)};
  ItemListPtr outer = followLoopAroundList(std::move(third));
  EXPECT_EQ(third, nullptr);
  ASSERT_NE(outer.get(), nullptr);
  EXPECT_NEAR(itemListSignedArea(outer.get()), 100.0, testkit::kChainedTolerance);
}

}  // namespace path_queries_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace path_queries_test {

TEST(PathQueries, ALineOutlineInsideARectangleIsItsFourSides) {
  Tree t(square(10));
  for (int side : {0, 1}) {
    const ItemListPtr o = traceLineOutline(nullptr, t.root, {0, 0}, 0.0f, side, 0.01f);
    ASSERT_NE(o.get(), nullptr) << side;
    EXPECT_EQ(countItems(o.get()), 4);
    EXPECT_NEAR(itemListSignedArea(o.get()), 100.0, testkit::kChainedTolerance);
  }
  // A divider: left turns keep to the left cell.
  Item* list = square(10);
  appendItem(&list, makeLine({5, 0}, {5, 10}));
  Tree d(list);
  const ItemListPtr cell = traceLineOutline(nullptr, d.root, {0, 0}, 0.0f, 1, 0.01f);
  ASSERT_NE(cell.get(), nullptr);
  EXPECT_NEAR(itemListSignedArea(cell.get()), 50.0, testkit::kChainedTolerance);
  Point2D far{50, 50};
  EXPECT_EQ(traceLineOutline(nullptr, d.root, far, 0.0f, 1, 0.01f), nullptr);  // nothing near
  // A lone line ends in a dead end... or turns back on itself and repeats.
  Tree lone(makeLine({0, 0}, {10, 0}));
  EXPECT_EQ(traceLineOutline(nullptr, lone.root, {0, 0}, 0.0f, 1, 0.01f), nullptr);
}

TEST(PathQueries, NearestItemsTrimmedSegmentsAndLoopsBetween) {
  Tree t(square(10));
  float distance = 0;
  Point2D nearest;
  const Item* item = nearestItemToPoint(t.root, {9.5f, 5}, 1.0f, distance, nearest);
  ASSERT_NE(item, nullptr);
  EXPECT_NEAR(distance, 0.5f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(nearest.x, 10.0f);
  EXPECT_EQ(nearestItemToPoint(t.root, {5, 5}, 1.0f, distance, nearest), nullptr);
  EXPECT_FLOAT_EQ(distance, 1e10f);

  LineItem* line = makeLine({0, 0}, {10, 0});
  trimSegmentFromPoint(false, false, {2, 0}, 3, *line);  // old length less 3
  EXPECT_FLOAT_EQ(line->geometry.start.x, 2.0f);
  EXPECT_FLOAT_EQ(line->geometry.end.x, 9.0f);
  trimSegmentFromPoint(false, true, {5, 0}, 4, *line);  // reversed, length 4
  EXPECT_FLOAT_EQ(line->geometry.end.x, 1.0f);
  Item* owned = line;
  freeItem(&owned);

  // A hole between a point and the outer loop's left side.
  Loop outer, hole;
  outer.items = square(100);
  hole.items = square(10);
  translateItemList(hole.items, 20, 45);
  outer.next = &hole;
  EXPECT_EQ(loopBetweenPointAndBoundary({50, 50}, outer), &hole);
  EXPECT_EQ(loopBetweenPointAndBoundary({50, 20}, outer), nullptr);  // the ray passes below the hole
  EXPECT_EQ(loopBetweenPointAndBoundary({-5, 50}, outer), nullptr);  // left of everything
  freeItemList(&outer.items);
  freeItemList(&hole.items);
}

TEST(PathQueries, ARepeatingPathStopsInMode3AndFailsInMode0) {
  Tree t(square(40));
  for (int mode : {0, 2, 3}) {
    Point2D from{40, 20}, to{100, 100};  // an end point off the path
    const ItemListPtr o = followPathInTree(t.root, from, kUp, to, 0, mode, engine::kPointTolerance);
    if (mode == 0) {
      EXPECT_EQ(o.get(), nullptr);
      continue;
    }
    ASSERT_NE(o.get(), nullptr) << mode;
    EXPECT_NEAR(itemListSignedArea(o.get()), 1600.0, 1e-2) << mode;
    EXPECT_FLOAT_EQ(to.x, 40.0f) << mode;  // where the trace ended
    EXPECT_FLOAT_EQ(to.y, 20.0f) << mode;
  }
  // A dead end completes the trace in modes 2 and 3.
  Tree lone(makeLine({0, 0}, {10, 0}));
  Point2D from{2, 0}, to{100, 100};
  const ItemListPtr o = followPathInTree(lone.root, from, 0.0f, to, 0, 3, engine::kPointTolerance);
  ASSERT_NE(o.get(), nullptr);
  EXPECT_FLOAT_EQ(to.x, 10.0f);
}

TEST(PathQueries, PathsBetweenPointsAndAlongAnItem) {
  Tree t(square(10));
  const ItemListPtr between = followPathBetween(t.root, {10, 2}, {10, 8}, 0.0f);  // straight up the right side
  ASSERT_NE(between.get(), nullptr);
  EXPECT_EQ(countItems(between.get()), 1);
  const ItemListPtr same = followPathBetween(t.root, {10, 2}, {10, 2}, kUp);  // p = q: the angle decides, round to p
  ASSERT_NE(same.get(), nullptr);
  EXPECT_NEAR(itemListSignedArea(same.get()), 100.0, testkit::kChainedTolerance);
  // Along the bottom side: the closed path with that side whole again.
  LineItem* side = makeLine({0, 0}, {10, 0});
  const ItemListPtr along = followPathAlongItem(t.root, *side, 0, false);
  ASSERT_NE(along.get(), nullptr);
  EXPECT_EQ(countItems(along.get()), 4);
  Item* last = nullptr;
  lastItem(along.get(), &last);
  EXPECT_FLOAT_EQ(asLine(last)->geometry.start.x, 0.0f);  // the bottom side, whole
  EXPECT_FLOAT_EQ(asLine(last)->geometry.end.x, 10.0f);
  Item* owned = side;
  freeItem(&owned);
  // An isolated line fails at every gap.
  LineItem* lone = makeLine({0, 0}, {10, 0});
  Tree l(copyItem(lone));
  EXPECT_EQ(followPathAlongItem(l.root, *lone, 0, true), nullptr);
  owned = lone;
  freeItem(&owned);
}

TEST(PathQueries, CuttingRulesTracedAlongAnItemKeepTheirBridges) {
  // A square of cutting rules whose left side is drawn upwards with bridges
  // at 2 and 7 from its start. The trace runs down that side, so its copy
  // holds them at 3 and 8 from its own start.
  Item* list = square(10);
  for (Item* i = list; i; i = i->next) i->typeCode = 174;
  LineItem* left = asLine(list->next->next->next);
  reverseSegment(left->geometry);
  BridgeLayout layout;
  layout.mode = 3;
  layout.bridgeCount = 2;
  layout.bridgeWidth = 0.25f;
  layout.bridgePositions[0] = 2.0f;
  layout.bridgePositions[1] = 7.0f;
  ASSERT_NE(setLineBridges(&layout, left), nullptr);
  Tree t(list);
  LineItem* bottom = makeLine({0, 0}, {10, 0});
  bottom->typeCode = 174;
  const ItemListPtr along = followPathAlongItem(t.root, *bottom, 0, true);
  ASSERT_NE(along.get(), nullptr);
  const LineItem* traced = nullptr;
  for (Item* i = along.get(); i; i = i->next) {
    const LineItem* l = asLine(i);
    if (l && pointsCoincide(l->geometry.start, {0, 10}) && pointsCoincide(l->geometry.end, {0, 0})) traced = l;
  }
  ASSERT_NE(traced, nullptr);
  BridgeLayout got;
  lineBridgeLayout(traced, got);
  ASSERT_EQ(got.bridgeCount, 2);
  float at[2] = {got.bridgePositions[0], got.bridgePositions[1]};
  if (at[0] > at[1]) std::swap(at[0], at[1]);
  EXPECT_NEAR(at[0], 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(at[1], 8.0f, testkit::kComputedTolerance);
  Item* owned = bottom;
  freeItem(&owned);
}

}  // namespace path_queries_test
}  // namespace
}  // namespace engine
