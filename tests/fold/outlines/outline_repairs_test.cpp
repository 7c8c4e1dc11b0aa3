// Runs of short segments fitted by arcs, a tiny first item merged away,
// lists started at their longest crease, and chains split at a point.
#include "fold/outlines/outline_repairs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace outline_repairs_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

// Gives n corners counterclockwise from the angle turn, without repeating the first, so the twelve
// corners below need a closed list to make twelve sides.
std::vector<Point2D> regularPolygon(int n, float radius, float turn = 0.0f) {
  std::vector<Point2D> points;
  for (int i = 0; i < n; ++i) {
    const double a = turn + 2.0 * M_PI * i / n;
    points.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))});
  }
  return points;
}

// Each side is 2 x 20 x sin(15 degrees) = 10.35 long, under the length limit of 15, so all twelve
// may join.
TEST(FitArcsToSegments, TwelveSidedPolygonBecomesOneFullCircle) {
  OwnedList list(polyline(regularPolygon(12, 20.0f)));
  fitArcsToSegments(&list.items, 0.03f, 15.0f);
  ASSERT_EQ(engine::countItems(list.items), 1);
  const auto& g = engine::asLine(list.items)->geometry;
  EXPECT_NEAR(g.sweep, 6.2831855f, testkit::kRoundingTolerance);
  // The circle through the corners: radius 20, centred on the origin.
  EXPECT_NEAR(g.radius, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(g.centre.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(g.centre.y, 0.0f, engine::kPointTolerance);
  // The twelve sides add up to only 124.23 and the circle to 125.66, so a length summed from the
  // old sides would fail here.
  EXPECT_NEAR(g.length, 20.0f * 6.2831855f, 0.01f);
  EXPECT_NEAR(g.start.x, 20.0f, engine::kPointTolerance);
}

TEST(FitArcsToSegments, LeavesRunsThatAreNotArcs) {
  struct Case {
    const char* name;
    std::vector<Point2D> points;
    float maxLength;
  };
  // Each case breaks one condition. The right angle has two lengths of 5 under the limit of 15, so
  // only its turn is wrong. The second has lengths 5 and 4.98 with a turn of 10 degrees, but a
  // limit of 4. The third turns by 5 degrees within the limit, but its lengths are 5 and 5.52.
  const Case cases[] = {
      {"right angle", {{0, 0}, {5, 0}, {5, 5}}, 15.0f},
      {"segments too long", {{0, 0}, {5, 0}, {9.9f, 0.9f}}, 4.0f},
      {"lengths differ", {{0, 0}, {5, 0}, {10.5f, 0.5f}}, 15.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedList list(polyline(c.points, 1, false));
    fitArcsToSegments(&list.items, 0.03f, c.maxLength);
    EXPECT_EQ(engine::countItems(list.items), 2);
  }
}

TEST(FitArcsToSegments, OpenArcRunKeepsItsEnds) {
  // A quarter of a 24-gon of radius 50 between two long cuts.
  std::vector<Point2D> points{{60, -30}, {50, 0}};
  // Starts at 1 because (50, 0) is already in the list. The six sides of 2 x 50 x sin(7.5 degrees)
  // = 13.05 fit under the limit of 15, while the two cuts are 31.6 long and stay out: eight items
  // become three.
  for (int i = 1; i <= 6; ++i) {
    const double a = 2.0 * M_PI * i / 24;
    points.push_back({static_cast<float>(50 * std::cos(a)), static_cast<float>(50 * std::sin(a))});
  }
  points.push_back({-30, 60});
  OwnedList list(polyline(points, 1, false));
  fitArcsToSegments(&list.items, 0.03f, 15.0f);
  ASSERT_EQ(engine::countItems(list.items), 3);
  const auto& arc = engine::asLine(list.items->next)->geometry;
  EXPECT_NEAR(arc.radius, 50.0f, 0.01f);
  EXPECT_NEAR(arc.start.x, 50.0f, engine::kPointTolerance);
  EXPECT_NEAR(arc.end.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(arc.end.y, 50.0f, engine::kPointTolerance);
  EXPECT_NEAR(arc.sweep, M_PI / 2, testkit::kComputedTolerance);
}

TEST(MergeShortFirstItem, MergesBelowTheLimitOnly) {
  {
    OwnedList list(polyline({{0, 0}, {0.02f, 0}, {5, 0}}, 1, false));
    mergeShortFirstItem(&list.items);
    ASSERT_EQ(engine::countItems(list.items), 1);
    EXPECT_EQ(engine::asLine(list.items)->geometry.start.x, 0.0f);
    // A length of 5 and not 4.98 shows that the second item was stretched back over the merged
    // one.
    EXPECT_NEAR(engine::asLine(list.items)->geometry.length, 5.0f, testkit::kRoundingTolerance);
  }
  {
    // Off the joined line: the second keeps its geometry from the new start.
    OwnedList list(polyline({{0, 0.02f}, {0.0f, 0}, {5, 0}}, 1, false));
    mergeShortFirstItem(&list.items);
    ASSERT_EQ(engine::countItems(list.items), 1);
    EXPECT_NEAR(engine::asLine(list.items)->geometry.start.y, 0.02f, 1e-6f);
    EXPECT_NEAR(engine::asLine(list.items)->geometry.end.x, 5.0f, 1e-6f);
  }
  {
    // With the 0.02 merged above and this 0.03 kept, the limit is held between the two.
    OwnedList list(polyline({{0, 0}, {0.03f, 0}, {5, 0}}, 1, false));
    mergeShortFirstItem(&list.items);
    EXPECT_EQ(engine::countItems(list.items), 2);
  }
}

// The type 2 and the type 102 item are both 30 long, so length cannot decide between them, only
// the type.
TEST(StartAtLongestCrease, StartsAtTheLongestCutLikeItem) {
  OwnedList list(polyline({{0, 0}, {10, 0}, {10, 30}, {0, 30}}));
  // A fold line longer than every cut does not count.
  list.items->next->typeCode = 2;
  list.items->next->next->next->typeCode = 102;
  startAtLongestCrease(&list.items);
  // 0..10 (1), 10..30 up (2), 30 back (1), 30 down (102, length 30).
  EXPECT_EQ(list.items->typeCode, 102);
  EXPECT_EQ(engine::countItems(list.items), 4);
  // The old first item now follows the new head: the closed list is turned round, with its order
  // and directions kept.
  EXPECT_EQ(engine::asLine(list.items->next)->geometry.end.x, 10.0f);
}

// Type 103 comes before type 2 in list order and so becomes the head; the two items of type 1
// ahead of it move to the tail.
TEST(StartAtFoldableItem, StartsAtTheFirstFoldOrBendItem) {
  engine::Chain* chain = engine::newChain();
  chain->items = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  chain->items->next->next->typeCode = 103;
  chain->items->next->next->next->typeCode = 2;
  startAtFoldableItem(chain);
  EXPECT_EQ(testing::lineTypes(chain->items), (std::vector<int16_t>{103, 2, 1, 1}));
  engine::freeChainList(chain);
}

TEST(SplitChainAtPoint, SplitsInsideButNotNearTheEnds) {
  // 4 cuts an item in two and 5 falls on the joint of the two items. 9.995 and 0.005 lie about
  // 0.0064 from an end of the chain, where the split is refused and the chain stays whole.
  for (const float x : {4.0f, 5.0f, 9.995f, 0.005f}) {
    SCOPED_TRACE(x);
    engine::Chain* chain = engine::newChain();
    chain->items = polyline({{0, 0}, {5, 0}, {10, 0}}, 1, false);
    const bool inside = x > 0.01f && x < 9.99f;
    EXPECT_EQ(splitChainAtPoint({x, 0.004f}, chain), inside);
    ASSERT_EQ(engine::countChains(chain), inside ? 2 : 1);
    if (inside) {
      engine::Point2D s;
      engine::Point2D e;
      engine::itemListEndPoints(chain->items, &s, &e);
      EXPECT_NEAR(e.x, x, testkit::kRoundingTolerance);
      engine::itemListEndPoints(chain->next->items, &s, &e);
      EXPECT_NEAR(s.x, x, testkit::kRoundingTolerance);
      EXPECT_EQ(e.x, 10.0f);
      // The test sets no box itself, so the new chain's box has to be brought up to date by the
      // split.
      EXPECT_EQ(chain->next->box.xmax, 10.0f);
    }
    engine::freeChainList(chain);
  }
}

TEST(NearestItemPreferSlot, SlotSideWinsWithinTheTolerance) {
  // A narrow slot 0.02 wide (its first side from (0, 0) up, its second back
  // down to (0.02, 0)) and a fold line running through it.
  engine::Item* list = polyline({{0, 0}, {0, 5}, {0.02f, 0}}, 1, false);
  engine::appendItemChain(polyline({{0.003f, -1}, {0.003f, 6}}, 2, false), &list);
  OwnedList owned(list);
  const engine::Item* fold = owned.items->next->next;
  // The fold line runs through this point and the first slot side is 0.003 away, yet the side
  // wins. At (0.009, 1) the fold is 0.006 away and the sides 0.009 and 0.007, and the fold wins: a
  // side that is only slightly farther than the fold is not enough, it must itself be close to the
  // point.
  EXPECT_EQ(nearestItemPreferSlot(owned.items, {0.003f, 2.5f}), owned.items);
  EXPECT_EQ(nearestItemPreferSlot(owned.items, {0.009f, 1.0f}), fold);
  EXPECT_EQ(nearestItemPreferSlot(nullptr, {0, 0}), nullptr);
}

TEST(RemoveDoubledItems, SpikesAndLoopsBackOverAnItemGo) {
  {
    // 0->10, a spike 10->12->10, then on to 20.
    OwnedList list(polyline({{0, 0}, {10, 0}, {12, 0}, {10, 0}, {20, 0}}, 1, false));
    EXPECT_TRUE(removeDoubledItems(&list.items));
    ASSERT_EQ(engine::countItems(list.items), 2);
    EXPECT_EQ(engine::asLine(list.items->next)->geometry.start.x, 10.0f);
  }
  {
    // 0->10, a loop round back to 10, then back over the first item and on.
    OwnedList list(polyline({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {10, 0}, {0, 0}, {0, -5}}, 1, false));
    // The fifth of the six items runs back over the first, and the three items of the loop between
    // them go with that pair.
    EXPECT_TRUE(removeDoubledItems(&list.items));
    ASSERT_EQ(engine::countItems(list.items), 1);
    EXPECT_EQ(engine::asLine(list.items)->geometry.end.y, -5.0f);
  }
  {
    OwnedList list(polyline({{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(removeDoubledItems(&list.items));
    EXPECT_EQ(engine::countItems(list.items), 3);
  }
  {
    // Pairs nested in each other go one after the other.
    OwnedList list(polyline({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 3}}, 1, false));
    // Only when 1->2 and 2->1 are gone do 0->1 and 1->0 become neighbours that can go as a pair.
    removeDoubledPairs(&list.items);
    ASSERT_EQ(engine::countItems(list.items), 1);
    EXPECT_EQ(engine::asLine(list.items)->geometry.end.y, 3.0f);
  }
}

TEST(NearestPointOnLoops, NearestOverAllLoops) {
  engine::Loop* loops = nullptr;
  for (const float x : {0.0f, 20.0f}) {
    engine::Loop* loop = engine::newLoop();
    loop->items = polyline({{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    engine::appendLoop(loop, &loops);
  }
  Point2D out;
  EXPECT_NEAR(nearestPointOnLoops(loops, {24, 5}, &out), 4.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(out.x, 20.0f);
  // The corners (10, 10) and (20, 10) are equally far from this point, so only the distance is
  // checked and not which of them is returned.
  EXPECT_NEAR(nearestPointOnLoops(loops, {15, 12}, &out), std::hypot(5.0f, 2.0f),
              testkit::kComputedTolerance);
  engine::freeLoopList(&loops);
}

TEST(CrossingLineType, CrossingsAwayFromTheEndsCount) {
  OwnedList a(polyline({{0, 0}, {10, 0}}, 2, false));
  OwnedList b(polyline({{10, 0}, {10, 10}}, 2, false));
  struct Case {
    const char* name;
    Point2D p, q;
    int16_t type;
    int expected;
  };
  for (const Case& c : {Case{"through a cut", {5, -1}, {5, 1}, 1, 1}, Case{"through a fold", {9, 5}, {11, 5}, 2, 2},
                        Case{"at the start", {0, -1}, {0, 1}, 1, 0}, Case{"at the end", {9, 10}, {11, 10}, 1, 0},
                        Case{"apart", {20, 0}, {20, 5}, 1, 0}}) {
    OwnedList items(polyline({c.p, c.q}, c.type, false));
    // The lines of a and b are of type 2, yet a crossing item of type 1 gives 1: the result is the
    // crossing item's type, or 0 when nothing counts.
    EXPECT_EQ(crossingLineType(items.items, a.items, b.items), c.expected) << c.name;
  }
}

}  // namespace outline_repairs_test
}  // namespace
}  // namespace fold
