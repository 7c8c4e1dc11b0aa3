// Loop areas of an outline with bridged holes kept apart, worked by hand.
#include "engine/diemaking/loop_areas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/bridge_set.h"
#include "engine/geometry/item_list.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace loop_areas_test {

// Gives the first line of the list two bridges.
void bridgeFirstLine(Item* list) {
  auto* line = static_cast<LineItem*>(list);
  auto* set = new BridgeSet;
  set->refCount = 1;
  set->bridgeMode = 1;
  set->bridgeCount = 2;
  set->bridgeWidth = 1.0f;
  line->bridgeMode = 1;
  line->bridges = set;
}

struct Areas {
  float net, outer, bridged;
};

Areas measure(const Item* items) {
  Areas a{};
  a.net = designLoopAreas(nullptr, items, 0.254f, &a.outer, &a.bridged, nullptr);
  return a;
}

TEST(LoopAreas, HolesAreSubtractedUnlessABridgedRuleHoldsThem) {
  // A 100 x 50 outline with a 10 x 10 cut-out and, beside it, a 20 x 10
  // one drawn across a line that crosses the outline's inside.
  ItemListPtr plain(testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  appendItemChain(testkit::square(20, 20, 10, true), plain.head());
  Areas a = measure(plain.get());
  EXPECT_NEAR(a.outer, 5000.0f, 0.01f);
  EXPECT_NEAR(a.net, 4900.0f, 0.01f);
  EXPECT_EQ(a.bridged, 0.0f);

  ItemListPtr bridged(testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  Item* hole = testkit::square(20, 20, 10, true);
  bridgeFirstLine(hole);
  appendItemChain(hole, bridged.head());
  ASSERT_TRUE(hasBridgedRules(nullptr, bridged.get()));
  a = measure(bridged.get());
  EXPECT_NEAR(a.outer, 5000.0f, 0.01f);
  EXPECT_NEAR(a.net, 5000.0f, 0.01f) << "the nicked cut-out stays with the board";
  EXPECT_NEAR(a.bridged, 100.0f, 0.01f);
}

TEST(LoopAreas, APlainCutOutAcrossANickedOneIsCutThroughNotHeld) {
  // In a 100 x 50 outline, a nicked 20 x 20 cut-out (20..40 x 10..30) and a
  // plain 10 x 10 one (35..45 x 15..25) drawn across its right side. The
  // plain square comes away whole (100); what the nicked rules hold is the
  // rest of the nicked square, 400 - 50 = 350.
  ItemListPtr items(testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  Item* nicked = testkit::square(20, 10, 20, true);
  bridgeFirstLine(nicked);
  appendItemChain(nicked, items.head());
  appendItemChain(testkit::square(35, 15, 10, true), items.head());
  Loop* loops = nullptr;
  Areas a{};
  a.net = designLoopAreas(nullptr, items.get(), 0.254f, &a.outer, &a.bridged, &loops);
  // Unmerged, the nicked hole would be the whole 450 of both squares and
  // nothing would be subtracted.
  EXPECT_NEAR(a.bridged, 350.0f, 0.01f);
  EXPECT_NEAR(a.outer - a.net, 100.0f, 0.01f) << "only the plain square is taken off";
  int bridgedHoles = 0, plainHoles = 0;
  for (const Loop* loop = loops; loop; loop = loop->next) {
    bridgedHoles += loop->kind == kLoopBridgedHole;
    plainHoles += loop->kind == kLoopHole;
  }
  EXPECT_EQ(bridgedHoles, 1);
  EXPECT_EQ(plainHoles, 1);
  freeLoopList(&loops);
}

TEST(LoopAreas, CrossingItemsAreSplitBeforeTheLoopsAreFound) {
  // A square whose bottom and top run on past its sides: the ends sticking
  // out close nothing, the square itself is 40 x 40.
  ItemListPtr items(testkit::line({-10, 0}, {50, 0}));
  appendItemChain(testkit::line({40, -10}, {40, 50}), items.head());
  appendItemChain(testkit::line({50, 40}, {-10, 40}), items.head());
  appendItemChain(testkit::line({0, 50}, {0, -10}), items.head());
  const Areas a = measure(items.get());
  EXPECT_NEAR(a.outer, 1600.0f, 0.01f);
  EXPECT_NEAR(a.net, 1600.0f, 0.01f);
}

TEST(LoopAreas, NothingToMeasure) {
  const Areas a = measure(nullptr);
  EXPECT_EQ(a.net, 0.0f);
  EXPECT_EQ(a.outer, 0.0f);
  EXPECT_EQ(a.bridged, 0.0f);
  ItemListPtr open(testkit::path({{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(measure(open.get()).net, 0.0f);
}

}  // namespace loop_areas_test
}  // namespace
}  // namespace engine
