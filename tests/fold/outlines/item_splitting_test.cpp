// Items and chains split and ordered for the fold model: splits at middles,
// slot lines and circles, perforation ticks, chains broken at corners and
// crossings, and the sorts along a reference.
#include "fold/outlines/item_splitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace item_splitting_test {

using engine::Point2D;

using testkit::line;

std::vector<engine::SegmentGeom> geoms(const engine::Item* list) {
  std::vector<engine::SegmentGeom> out;
  for (; list; list = list->next) out.push_back(engine::asLine(list)->geometry);
  return out;
}

TEST(ItemSplits, MiddlesSlotLinesAndCircles) {
  engine::Item* list = line({0, 0}, {4, 0});
  splitItemAtMiddle(list);
  auto g = geoms(list);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NEAR(g[0].end.x, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(g[1].start.x, 2.0f, testkit::kRoundingTolerance);
  engine::freeItemList(&list);
  // Too short to halve: split at its start.
  list = line({0, 0}, {0.0005f, 0});
  splitItemAtMiddle(list);
  g = geoms(list);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NEAR(g[0].length, 0.0f, 1e-6f);
  engine::freeItemList(&list);

  // A slot line split under the middle of the outline item beside it, its
  // two end pieces of 0.02 becoming cuts.
  list = line({0, 0}, {10, 0}, 105);
  engine::Item* outline = line({2, 1}, {6, 1});
  splitSlotLines(true, outline, list);
  g = geoms(list);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_NEAR(g[0].length, 0.02f, testkit::kComputedTolerance);
  EXPECT_NEAR(g[1].end.x, 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(g[3].length, 0.02f, testkit::kComputedTolerance);
  std::vector<int16_t> types;
  for (engine::Item* i = list; i; i = i->next) types.push_back(i->typeCode);
  EXPECT_EQ(types, (std::vector<int16_t>{1, 105, 105, 1}));
  engine::freeItemList(&list);
  engine::freeItemList(&outline);

  list = engine::makeCircle({0, 0}, 2.0f, 1);
  splitFullCircles(list);
  g = geoms(list);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NEAR(g[0].length + g[1].length, 3.14159265f * 2.0f, testkit::kChainedTolerance);
  engine::freeItemList(&list);
}

TEST(PerforationTicks, EveryEighthOfThirtyOrMore) {
  for (int n : {29, 30}) {
    SCOPED_TRACE(n);
    std::vector<engine::LineItem*> lines;
    for (int k = 0; k < n; ++k) lines.push_back(line({float(k), 0}, {k + 0.5f, 0}, 103));
    engine::Item* list = testkit::listOf(lines);
    EXPECT_EQ(addPerforationTicks(&list), n == 30);
    // A tick is two lines leaving the axis and coming back; it stands
    // before the perforation it was added for.
    int items = 0, perforations = 0;
    std::vector<int> ticksBefore;
    for (engine::Item* i = list; i; i = i->next, ++items) {
      const engine::SegmentGeom& g = engine::asLine(i)->geometry;
      if (g.start.y == 0.0f && g.end.y != 0.0f) ticksBefore.push_back(perforations + 1);
      if (g.start.y == 0.0f && g.end.y == 0.0f) ++perforations;
    }
    EXPECT_EQ(items, n == 30 ? 36 : 29);
    EXPECT_EQ(ticksBefore, n == 30 ? (std::vector<int>{8, 16, 24}) : std::vector<int>{});
    engine::freeItemList(&list);
  }
}

TEST(ChainSplits, CornersAndCrossings) {
  engine::testing::TreeWorkspace ws;
  for (float angle : {0.5f, 2.0f}) {
    SCOPED_TRACE(angle);
    engine::Item* list =
        testkit::listOf({line({0, 0}, {5, 0}), line({5, 0}, {10, 0.1f}), line({10, 0.1f}, {10, 5})});
    engine::Chain* chains = splitChainsAtCorners(nullptr, list, angle);
    EXPECT_EQ(engine::countChains(chains), angle < 1.0f ? 2 : 1);
    engine::freeChainList(chains);
  }
  // Two lines crossing 0.2 from the end of one: only the other is split.
  engine::Item* list = testkit::listOf({line({0, 0}, {10, 0}), line({9.8f, -5}, {9.8f, 5}, 2)});
  engine::Chain* chains = splitChainsAtCorners(&ws.workspace, list, 3.0f);
  EXPECT_EQ(engine::countChains(chains), 3);
  engine::freeChainList(chains);
}

TEST(Ordering, AreasSegmentsAndClipping) {
  AreaRecord records[4] = {{nullptr, 1.0f}, {nullptr, 3.0f}, {nullptr, 1.0f}, {nullptr, 2.0f}};
  engine::Item tags[4];
  for (int i = 0; i < 4; ++i) records[i].items = &tags[i];
  sortByAreaDescending(records, 4);
  EXPECT_EQ(records[0].items, &tags[1]);
  EXPECT_EQ(records[1].items, &tags[3]);
  EXPECT_EQ(records[2].items, &tags[0]);  // equal keys keep their order
  EXPECT_EQ(records[3].items, &tags[2]);

  // Clipped to the reference from 0 to 10 along x: one item wholly before it
  // goes, one running against it is turned, one overhanging is cut back.
  engine::Item* reference = line({0, 0}, {10, 0});
  engine::Item* list =
      testkit::listOf({line({8, 1}, {12, 1}), line({-3, 2}, {0.03f, 2}), line({6, 3}, {2, 3})});
  clipItemsToReference(reference, &list);
  const auto g = geoms(list);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NEAR(g[0].start.x, 2.0f, engine::kPointTolerance);  // turned, sorted first
  EXPECT_NEAR(g[0].end.x, 6.0f, engine::kPointTolerance);
  EXPECT_NEAR(g[1].start.x, 8.0f, engine::kPointTolerance);
  EXPECT_NEAR(g[1].end.x, 10.0f, engine::kPointTolerance);  // cut at the perpendicular through the end
  engine::freeItemList(&list);
  engine::freeItemList(&reference);

  // Chains ordered by where their middles lie along a list.
  engine::Item* along = line({0, 0}, {30, 0});
  engine::Chain* a = engine::newChain();
  a->items = line({20, 1}, {24, 1});
  engine::Chain* b = engine::newChain();
  b->items = line({2, 1}, {6, 1});
  a->next = b;
  engine::Chain* chains = a;
  sortChainsAlongList(along, &chains);
  EXPECT_EQ(chains, b);
  EXPECT_EQ(b->next, a);
  engine::freeChainList(chains);
  engine::freeItemList(&along);
}

}  // namespace item_splitting_test
}  // namespace
}  // namespace fold
