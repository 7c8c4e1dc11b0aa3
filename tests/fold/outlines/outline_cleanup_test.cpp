// Chains joined into loops, short jogs merged, cut zig-zags absorbed and cut
// spurs found.
#include "fold/outlines/outline_cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace outline_cleanup_test {

using engine::Chain;
using engine::Item;
using engine::Point2D;

Chain* chainOf(const std::vector<Point2D>& points) {
  Chain* chain = engine::newChain();
  chain->items = testkit::path(points);
  return chain;
}

void freeChains(Chain* list) {
  for (Chain* c = list; c; c = c->next) engine::freeItemList(&c->items);
  engine::freeChainList(list);
}

TEST(JoinChains, OpenChainsCloseIntoOneLoop) {
  // A square in three chains, the middle one drawn backwards, with gaps
  // below 0.025.
  Chain* list = chainOf({{0, 0}, {10, 0}});
  engine::appendChainList(chainOf({{10, 10}, {10.01f, 0.01f}}), &list);
  engine::appendChainList(chainOf({{10, 10}, {0, 10}, {0, 0.01f}}), &list);
  Chain* closed = nullptr;
  joinChainsIntoLoops(&list, &closed);
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(engine::countChains(closed), 1);
  EXPECT_EQ(engine::countItems(closed->items), 4);
  // Every item starts where the one before it ends, the first where the last ends.
  Point2D previous = engine::curveItemEnd(*engine::asLine(closed->items->next->next->next));
  for (Item* item = closed->items; item; item = item->next) {
    EXPECT_EQ(engine::curveItemStart(*item).x, previous.x);
    EXPECT_EQ(engine::curveItemStart(*item).y, previous.y);
    previous = engine::curveItemEnd(*item);
  }
  freeChains(closed);
}

TEST(JoinChains, ThreeEndsAtOnePointAreNotJoinedAndTinyLoopsGo) {
  Chain* list = chainOf({{-5, 0}, {0, 0}});
  engine::appendChainList(chainOf({{0, 0}, {5, 0}}), &list);
  engine::appendChainList(chainOf({{0, 0.01f}, {0, 5}}), &list);
  engine::appendChainList(chainOf({{20, 0}, {20.01f, 0}, {20, 0.005f}}), &list);  // closed, 0.02 long
  Chain* closed = nullptr;
  joinChainsIntoLoops(&list, &closed);
  EXPECT_EQ(closed, nullptr);
  EXPECT_EQ(engine::countChains(list), 3);
  for (Chain* c = list; c; c = c->next) EXPECT_EQ(engine::countItems(c->items), 1);
  freeChains(list);
}

TEST(OutlineCleanup, ShortJogMergedIntoOneSegment) {
  struct Case {
    std::vector<Point2D> points;
    int items;
  };
  const Case cases[] = {
      {{{0, 0}, {3, 0.001f}, {3.2f, 0}}, 1},    // a jog of 0.2 at the end of a line
      {{{0, 0}, {10, 0.001f}, {10.2f, 0}}, 2},  // more than 1.5 and 20 times the jog
      {{{0, 0}, {10, 0}, {10, 0.2f}}, 2},       // a corner
      {{{0, 0}, {10, 0}, {9.9f, 0.001f}}, 2},   // turns back
      {{{0, 0}, {1, 0}, {2, 0.001f}}, 2},       // neither short
  };
  for (const Case& c : cases) {
    Item* list = testkit::path(c.points);
    mergeShortJogs(&list, 0.01f, 0.5f);
    EXPECT_EQ(engine::countItems(list), c.items) << c.points.back().x;
    if (c.items == 1) {
      EXPECT_EQ(engine::curveItemEnd(*list).x, c.points.back().x);
      EXPECT_EQ(engine::curveItemStart(*list).x, 0.0f);
    }
    engine::freeItemList(&list);
  }
}

TEST(OutlineCleanup, CutZigzagAbsorbedIntoTheLine) {
  // A short cut followed by a back-and-forth along its own line.
  Item* list = testkit::path({{-5, 3}, {0, 0}, {0.2f, 0}, {0.1f, 0.01f}, {0.25f, 0}, {0.25f, -8}});
  absorbCutZigzags(0.0f, &list);
  // The longest cut leads now; the zig-zag is one element to 0.25.
  std::vector<Point2D> ends;
  for (Item* item = list; item; item = item->next) ends.push_back(engine::curveItemEnd(*item));
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_FLOAT_EQ(ends[0].y, -8.0f);  // the longest cut first
  EXPECT_FLOAT_EQ(ends[1].x, 0.0f);
  EXPECT_FLOAT_EQ(ends[2].x, 0.25f);
  EXPECT_FLOAT_EQ(ends[2].y, 0.0f);
  engine::freeItemList(&list);
}

TEST(OutlineCleanup, CutSpursByLengthAndReturn) {
  Item* list = testkit::path({{0, 0}, {5, 0}, {5.2f, 0}, {5, 0.01f}, {5, 5}});
  Item* out = list->next;
  Item* back = out->next;
  EXPECT_TRUE(isCutSpur(0.1f, list, out));    // ends where its predecessor... starts back
  EXPECT_TRUE(isCutSpur(0.1f, list, back));   // starts where the spur's end... comes back
  EXPECT_FALSE(isCutSpur(0.1f, list, list));  // 5 long
  out->typeCode = 2;
  EXPECT_FALSE(isCutSpur(0.1f, list, out));  // not a cut
  engine::freeItemList(&list);
}

class CollinearGaps : public testing::SceneFixture {
 protected:
  // A section holding a 100 x 40 frame of cut lines and the extra lines.
  engine::ItemTreeNode* section(const std::vector<std::pair<Point2D, Point2D>>& extra) {
    ws()->root = engine::newNamedSectionNode("");
    engine::ItemTreeNode* node =
        engine::defineSection(engine::newNamedSectionNode(""), "P1", 100, ws()->root);
    int16_t number = 100;
    auto add = [&](Point2D a, Point2D b) {
      Item* line = engine::makeLine(a, b);
      line->number = number++;
      engine::insertItemInSection(ws(), line, node, nullptr);
    };
    add({0, -20}, {100, -20});
    add({100, -20}, {100, 20});
    for (const auto& [a, b] : extra) add(a, b);
    return node;
  }
};

TEST_F(CollinearGaps, GapsMarkedBridgedOrBlocked) {
  struct Case {
    float gap;
    bool crossing;  // a section line crosses the gap
    bool bridge;    // a section line lies along the gap
    int items;      // left in the list
    int marks;
  };
  const Case cases[] = {
      {0.3f, false, false, 1, 1},   // merged, a circle marks the gap
      {0.3f, true, false, 2, 0},    // blocked
      {0.3f, false, true, 1, 0},    // bridged: merged without a mark
      {0.6f, false, false, 2, 0},   // not below the limit: left open
      {12.0f, false, false, 2, 0},  // longer than 10
  };
  for (const Case& c : cases) {
    std::vector<std::pair<Point2D, Point2D>> extra;
    if (c.crossing) extra.push_back({{10 + c.gap / 2, -1}, {10 + c.gap / 2, 1}});
    if (c.bridge) extra.push_back({{10, 0}, {10 + c.gap, 0}});
    engine::ItemTreeNode* node = section(extra);
    Item* list = testkit::path({{0, 0}, {10, 0}}, 2);
    Item* r = engine::makeLine({20 + c.gap, 0}, {10 + c.gap, 0});  // runs against P
    r->typeCode = 2;
    engine::appendItem(&list, r);
    Item* marks = nullptr;
    markCollinearGaps(node, &list, 0.5f, &marks);
    EXPECT_EQ(engine::countItems(list), c.items) << c.gap << c.crossing << c.bridge;
    EXPECT_EQ(engine::countItems(marks), c.marks) << c.gap << c.crossing << c.bridge;
    if (c.items == 1) EXPECT_FLOAT_EQ(engine::curveItemEnd(*list).x, 20 + c.gap);
    if (c.marks == 1) {
      const auto* circle = engine::asLine(marks);
      EXPECT_EQ(circle->typeCode, 4);
      EXPECT_NEAR(circle->geometry.radius, 0.014f * 100.0f,
                  testkit::kComputedTolerance);  // 0.028 x the box's 100 wide side
      EXPECT_NEAR(circle->geometry.centre.x, 10 + c.gap / 2, testkit::kComputedTolerance);
    }
    if (c.bridge) EXPECT_EQ(engine::findItem(node, 102)->typeCode, 14);
    engine::freeItemList(&list);
    engine::freeItemList(&marks);
    engine::freeItemTree(&ws()->root);
  }
}

TEST(OutlineCleanup, StraightCutPairsMergeInMostlyCreasedLists) {
  // Two cuts of 1 making a slight bend, in a list of 20 of creases.
  Item* list = testkit::path({{0, 0}, {1, 0.001f}, {2, 0}}, 1);
  engine::appendItemChain(testkit::path({{2, 0}, {2, 10}, {0, 10}}, 2), &list);
  mergeStraightCutPairs(0.01f, &list);
  EXPECT_EQ(engine::countItems(list), 3);
  EXPECT_FLOAT_EQ(engine::curveItemEnd(*list).x, 2.0f);
  engine::freeItemList(&list);
  // Mostly cuts: nothing.
  Item* cuts = testkit::path({{0, 0}, {1, 0.001f}, {2, 0}}, 1);
  mergeStraightCutPairs(0.01f, &cuts);
  EXPECT_EQ(engine::countItems(cuts), 2);
  engine::freeItemList(&cuts);
}

// A quad strip: its first side along the fold (type 2), the rest cuts.
Chain* strip(Point2D a, Point2D b, float depth, int16_t code = 3) {
  Chain* chain = chainOf({b, {b.x, b.y - depth}, {a.x, a.y - depth}, a});
  Item* fold = engine::makeLine(a, b);
  fold->typeCode = 2;
  fold->next = chain->items;
  chain->items = fold;
  chain->code = code;
  return chain;
}

TEST(FoldStrips, StripsAlongOneFoldBecomeOne) {
  // Two strips along the fold from x = 0 to 4, a third along another line
  // and a chain that is no strip (code 0).
  Chain* list = chainOf({{9, 9}, {9, 12}});
  engine::appendChainList(strip({0, 0}, {2, 0}, 1), &list);
  engine::appendChainList(strip({2, 0}, {4, 0}, 1), &list);
  engine::appendChainList(strip({0, 5}, {2, 5}, 1, 4), &list);
  Item* fold = engine::makeLine({0, 0}, {4, 0});
  const Item* lists[] = {fold};
  mergeFoldStrips(lists, 1, &list);
  ASSERT_EQ(engine::countChains(list), 3);
  EXPECT_EQ(list->code, 0);  // strips go back at the end
  const Chain* merged = list->next;
  ASSERT_EQ(engine::countItems(merged->items), 5);
  // By hand: the rectangle 0..4 x -1..0, closed, with one fold element
  // from (0, 0) to (4, 0).
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(merged->items)), 4.0, testkit::kRoundingTolerance);
  int folds = 0;
  Item* last = nullptr;
  engine::lastItem(merged->items, &last);
  Point2D previous = engine::curveItemEnd(*last);
  for (const Item* item = merged->items; item; item = item->next) {
    EXPECT_NEAR(engine::curveItemStart(*item).x, previous.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::curveItemStart(*item).y, previous.y, testkit::kRoundingTolerance);
    previous = engine::curveItemEnd(*item);
    if (item->typeCode == 2) {
      ++folds;
      EXPECT_NEAR(engine::curveItemStart(*item).x, 0.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(engine::curveItemEnd(*item).x, 4.0f, testkit::kRoundingTolerance);
    }
  }
  EXPECT_EQ(folds, 1);
  EXPECT_EQ(engine::countItems(merged->next->items), 4);  // the third strip as it was
  EXPECT_EQ(merged->next->code, 4);
  engine::freeItemList(&fold);
  freeChains(list);
}

}  // namespace outline_cleanup_test
}  // namespace
}  // namespace fold
