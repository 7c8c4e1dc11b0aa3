// Chains built from loose items and joined across near misses.
#include "engine/kernel/chain_joining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace chain_joining_test {

using testkit::line;

const Item* lastOf(const Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

bool closed(const Chain& c) {
  const Item* last = c.items;
  while (last->next) last = last->next;
  return pointsCoincide(pathStart(*c.items), pathEnd(*last));
}

struct Chains {
  Chain* head = nullptr;
  ~Chains() { freeChainList(head); }
};

TEST(ChainJoining, ItemsInAnyOrderAndDirectionFormConnectedChains) {
  // A square drawn out of order with one side reversed, and a separate line.
  Item* items = testkit::listOf({line({10, 0}, {10, 10}), line({0, 10}, {0, 0}), line({20, 0}, {30, 0}),
                                 line({0, 10}, {10, 10}), line({0, 0}, {10, 0})});
  Chains c;
  c.head = collectSectionChains(nullptr, items, kChainMatching, 0.0f, engine::kPointTolerance);
  ASSERT_EQ(countChains(c.head), 2);
  EXPECT_EQ(countItems(c.head->items), 4);
  EXPECT_TRUE(closed(*c.head));
  for (const Item* i = c.head->items; i->next; i = i->next)
    EXPECT_TRUE(pointsCoincide(pathEnd(*i), pathStart(*i->next)));
  EXPECT_NEAR(c.head->box.xmax, 10.0f, 0.006f);  // the box is widened by 0.005
  EXPECT_EQ(countItems(c.head->next->items), 1);
}

TEST(ChainJoining, OpenChainsJoinAcrossGapsOfOneLineTypeAndCloseInMode4) {
  // A square with gaps of 0.3 at its lower right corner and 0.4 at the
  // origin: two chains.
  Item* items = testkit::listOf(
      {line({0, 0}, {10, 0}), line({10, 0.3f}, {10, 10}), line({10, 10}, {0, 10}), line({0, 10}, {0, 0.4f})});
  Chains c;
  c.head = collectSectionChains(nullptr, items, kChainMatching, 0.0f, engine::kPointTolerance);
  ASSERT_EQ(countChains(c.head), 2);
  EXPECT_FALSE(joinOpenChains(0.2f, 4, &c.head));  // neither gap is below 0.2
  EXPECT_EQ(countChains(c.head), 2);
  EXPECT_TRUE(joinOpenChains(0.6f, 4, &c.head));
  ASSERT_EQ(countChains(c.head), 1);
  EXPECT_TRUE(closed(*c.head));
  EXPECT_EQ(countItems(c.head->items), 6);  // a bridge and a closing line
  EXPECT_NEAR(itemListLength(c.head->items), 40.0f, testkit::kChainedTolerance);
  const Item* last = c.head->items;
  while (last->next) last = last->next;
  EXPECT_EQ(last->typeCode, 0);  // mode 4 closes with line type 0
  for (const Item* i = c.head->items; i->next; i = i->next) {
    EXPECT_FLOAT_EQ(pathEnd(*i).x, pathStart(*i->next).x);
    EXPECT_FLOAT_EQ(pathEnd(*i).y, pathStart(*i->next).y);
  }
}

TEST(ChainJoining, DifferentLineTypesNeverJoinAndShortChainsStayOpen) {
  Chains c;
  appendChainList(newChain(), &c.head);
  appendChainList(newChain(), &c.head);
  c.head->items = line({0, 0}, {10, 0}, 1);
  c.head->next->items = line({10.1f, 0}, {20, 0}, 2);
  EXPECT_EQ(joinNearestChains(1.0f, true, false, false, &c.head), 0);
  c.head->next->items->typeCode = 1;
  EXPECT_EQ(joinNearestChains(1.0f, true, false, false, &c.head), 1);
  ASSERT_EQ(countChains(c.head), 1);
  EXPECT_EQ(countItems(c.head->items), 3);  // the gap is bridged
  // Mode 4 closes only a chain longer than twice its gap: a 2-long open
  // path with its ends 1 apart stays open.
  Chains v;
  appendChainList(newChain(), &v.head);
  v.head->items = testkit::listOf({line({0, 0}, {0.5f, 0.8660254f}), line({0.5f, 0.8660254f}, {1, 0})});
  EXPECT_FALSE(joinOpenChains(1.5f, 4, &v.head));
  EXPECT_EQ(countItems(v.head->items), 2);
}

TEST(ChainJoining, CloseChainGapAddsALineOnlyInItsRange) {
  Chains c;
  appendChainList(newChain(), &c.head);
  c.head->items = testkit::listOf({line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 10}, {0, 9})});
  EXPECT_FALSE(closeChainGap(0.5f, 0.1f, c.head));  // the gap of 9 is above the tolerance
  EXPECT_EQ(countItems(c.head->items), 3);
  EXPECT_TRUE(closeChainGap(10.0f, 0.5f, c.head));  // 9 < 0.5 x 30.05, and above 0.5
  EXPECT_EQ(countItems(c.head->items), 4);
  EXPECT_TRUE(closed(*c.head));
}

Chain* chainOf(Item* items) {
  Chain* c = newChain();
  c->items = items;
  refreshChainBox(c);
  return c;
}

TEST(ChainJoining, ClosestChainsJoinWhateverTheirLineTypes) {
  // Three open runs: the crease's start lies 0.3 from the cut's end, the
  // third run farther away.
  Chains chains;
  chains.head = chainOf(line({0, 0}, {10, 0}));
  appendChainList(chainOf(line({10.3f, 0}, {20, 0}, 2)), &chains.head);
  appendChainList(chainOf(line({0, 30}, {10, 30})), &chains.head);
  EXPECT_TRUE(joinClosestChains(1.0f, &chains.head));
  ASSERT_EQ(countChains(chains.head), 2);
  std::vector<int16_t> types;
  for (const Item* i = chains.head->items; i; i = i->next) types.push_back(i->typeCode);
  EXPECT_EQ(types, (std::vector<int16_t>{1, 1, 2}));  // bridged by a cut
  EXPECT_FALSE(joinClosestChains(1.0f, &chains.head));

  // With a tolerance of 10 or more only a lone chain's gap is closed.
  Chains one;
  one.head = chainOf(testkit::listOf(
      {line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 10}, {0, 10}), line({0, 10}, {0, 0.4f})}));
  EXPECT_FALSE(joinClosestChains(12.0f, &one.head));
  EXPECT_TRUE(closed(*one.head));
}

TEST(ChainJoining, AJogBetweenACutAndACreaseIsRemoved) {
  // A cut along y = 0, a jog of two short items, a crease up x = 9.95 that
  // starts 0.02 above the cut, and the rest of the ring.
  auto ring = [](bool full) {
    Item* list = testkit::listOf({line({0, 0}, {10, 0}, 1), line({10, 0}, {10.1f, 0.1f}, 2),
                                  line({10.1f, 0.1f}, {9.95f, 0.02f}, 2),
                                  line({9.95f, 0.02f}, {9.95f, 10}, 2), line({9.95f, 10}, {0, 10}, 2)});
    if (full) appendItem(&list, line({0, 10}, {0, 0}, 2));
    return list;
  };
  Item* list = ring(true);
  EXPECT_TRUE(findNearEndPoints(engine::kPointTolerance, false, &list));
  std::vector<Point2D> starts;
  for (const Item* i = list; i; i = i->next) starts.push_back(pathStart(*i));
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_NEAR(starts[1].x, 9.95f, engine::kPointTolerance);
  EXPECT_NEAR(starts[1].y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(pathEnd(*list).x, 9.95f, engine::kPointTolerance);
  freeItemList(&list);
  // Five items are too few.
  list = ring(false);
  EXPECT_FALSE(findNearEndPoints(engine::kPointTolerance, false, &list));
  freeItemList(&list);
}

// The ends of every chain, in list order.
std::vector<std::pair<Point2D, Point2D>> chainEnds(const Chain* chains) {
  std::vector<std::pair<Point2D, Point2D>> out;
  for (const Chain* c = chains; c; c = c->next) {
    const Item* last = c->items;
    while (last->next) last = last->next;
    out.push_back({pathStart(*c->items), pathEnd(*last)});
  }
  return out;
}

TEST(ChainJoining, ChainEndsReachNearbyChains) {
  struct Case {
    const char* name;
    Point2D bStart, bEnd;
    bool guarded;
    uint8_t bMarker;
    size_t chains;
    Point2D aEnd;
  };
  const std::vector<Case> cases = {
      // End to end across 0.5: bridged.
      {"ends", {10.5f, 0}, {20, 0}, false, 0, 2, {10.5f, 0}},
      // Onto the body of an upright chain, which is split there.
      {"body", {10.5f, -5}, {10.5f, 5}, false, 0, 3, {10.5f, 0}},
      // A guard chain's end within 0.4 of the foot: no join.
      {"guarded", {10.5f, -5}, {10.5f, 5}, true, 0, 2, {10, 0}},
      // Marker 2 on the upright chain: joined, not split.
      {"unsplit", {10.5f, -5}, {10.5f, 5}, false, 2, 2, {10.5f, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chains chains;
    chains.head = chainOf(line({0, 0}, {10, 0}, 2));
    LineItem* b = line(k.bStart, k.bEnd, 1);
    b->marker = k.bMarker;
    chains.head->next = chainOf(b);
    Chains guards;
    if (k.guarded) guards.head = chainOf(line({10.3f, 0.1f}, {10.3f, 8}, 1));
    extendChainEnds(1.0f, guards.head, &chains.head);
    const auto ends = chainEnds(chains.head);
    ASSERT_EQ(ends.size(), k.chains);
    EXPECT_NEAR(ends[0].second.x, k.aEnd.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(ends[0].second.y, k.aEnd.y, testkit::kRoundingTolerance);
    // The bridge keeps the line type of the end it continues.
    EXPECT_EQ(lastOf(chains.head->items)->typeCode, 2);
    if (k.chains == 3) {
      EXPECT_NEAR(ends[1].second.y, 0.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(ends[2].first.y, 0.0f, testkit::kRoundingTolerance);
    }
  }
}

}  // namespace chain_joining_test
}  // namespace
}  // namespace engine
