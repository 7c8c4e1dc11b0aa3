// Chains built from loose items and joined across near misses.
#include "engine/kernel/chain_joining.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"

namespace engine {
namespace {

LineItem* line(Point2D a, Point2D b, int16_t type = 1) {
  LineItem* l = makeLine(a, b);
  l->typeCode = type;
  return l;
}

Item* listOf(std::initializer_list<Item*> items) {
  Item* list = nullptr;
  for (Item* i : items) appendItem(&list, i);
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
  Item* items = listOf({line({10, 0}, {10, 10}), line({0, 10}, {0, 0}), line({20, 0}, {30, 0}),
                        line({0, 10}, {10, 10}), line({0, 0}, {10, 0})});
  Chains c;
  c.head = collectSectionChains(nullptr, items, kChainAnyTurn, 0.0f, 0.005f);
  EXPECT_EQ(countItems(items), 5);  // the list is left as it was
  freeItemList(&items);
  ASSERT_EQ(countChains(c.head), 2);
  EXPECT_EQ(countItems(c.head->items), 4);
  EXPECT_TRUE(closed(*c.head));
  for (const Item* i = c.head->items; i->next; i = i->next)
    EXPECT_TRUE(pointsCoincide(pathEnd(*i), pathStart(*i->next)));
  EXPECT_FLOAT_EQ(c.head->box.xmax, 10.0f);
  EXPECT_FLOAT_EQ(c.head->placement.a, 1.0f);
  EXPECT_EQ(countItems(c.head->next->items), 1);
}

TEST(ChainJoining, AtAJunctionTheSmoothestNeighbourContinuesAndCornersCanStopAChain) {
  Item* items = listOf({line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 0}, {20, 0.5f})});
  Chains c;
  c.head = collectSectionChains(nullptr, items, kChainAnyTurn, 0.0f, 0.005f);
  ASSERT_EQ(countChains(c.head), 2);
  EXPECT_NEAR(pathEnd(*c.head->items->next).x, 20.0f, 1e-4);  // straight on, not up
  Chains corners;
  corners.head = collectSectionChains(nullptr, items, kChainWithinCorner, 0.01f, 0.005f);
  EXPECT_EQ(countChains(corners.head), 3);  // no turn is within 0.01 radians
  freeItemList(&items);
}

TEST(ChainJoining, OpenChainsJoinAcrossGapsOfOneLineTypeAndCloseInMode4) {
  // A square with gaps of 0.3 at its lower right corner and 0.4 at the
  // origin: two chains.
  Item* items = listOf({line({0, 0}, {10, 0}), line({10, 0.3f}, {10, 10}), line({10, 10}, {0, 10}),
                        line({0, 10}, {0, 0.4f})});
  Chains c;
  c.head = collectSectionChains(nullptr, items, kChainAnyTurn, 0.0f, 0.005f);
  freeItemList(&items);
  ASSERT_EQ(countChains(c.head), 2);
  EXPECT_FALSE(joinOpenChains(0.2f, 4, &c.head));  // neither gap is below 0.2
  EXPECT_EQ(countChains(c.head), 2);
  EXPECT_TRUE(joinOpenChains(0.6f, 4, &c.head));
  ASSERT_EQ(countChains(c.head), 1);
  EXPECT_TRUE(closed(*c.head));
  EXPECT_EQ(countItems(c.head->items), 6);  // a bridge and a closing line
  EXPECT_NEAR(itemListLength(c.head->items), 40.0f, 1e-3);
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
  v.head->items = listOf({line({0, 0}, {0.5f, 0.8660254f}), line({0.5f, 0.8660254f}, {1, 0})});
  EXPECT_FALSE(joinOpenChains(1.5f, 4, &v.head));
  EXPECT_EQ(countItems(v.head->items), 2);
}

TEST(ChainJoining, CloseChainGapAddsALineOnlyInItsRange) {
  Chains c;
  appendChainList(newChain(), &c.head);
  c.head->items = listOf({line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 10}, {0, 9})});
  EXPECT_FALSE(closeChainGap(0.5f, 0.1f, c.head));  // the gap of 9 is above the tolerance
  EXPECT_EQ(countItems(c.head->items), 3);
  EXPECT_TRUE(closeChainGap(10.0f, 0.5f, c.head));  // 9 < 0.5 x 30.05, and above 0.5
  EXPECT_EQ(countItems(c.head->items), 4);
  EXPECT_TRUE(closed(*c.head));
}

}  // namespace
}  // namespace engine
