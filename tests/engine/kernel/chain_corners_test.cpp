// Chains broken at sharp corners and split where other chains cross them.
#include "engine/kernel/chain_corners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace chain_corners_test {

constexpr float kThreeDegrees = 0.05235987f;

struct Chains {
  Chain* head = nullptr;
  ~Chains() { freeChainList(head); }
  std::vector<int> itemCounts() const {
    std::vector<int> out;
    for (const Chain* c = head; c; c = c->next) {
      int n = 0;
      for (const Item* i = c->items; i; i = i->next) ++n;
      out.push_back(n);
    }
    return out;
  }
};

// A run turning by 2 degrees stays one chain at the 3-degree limit; a
// 90-degree corner breaks it, the rest following as its own chain with a box
// of its own.
TEST(ChainCorners, BreaksOnlyWhereTheTurnPassesTheAngle) {
  const float a = 2.0f * 3.14159265f / 180.0f;
  Item* items = testkit::lines({{{0, 0}, {1, 0}},
                                {{1, 0}, {1 + std::cos(a), std::sin(a)}},
                                {{1 + std::cos(a), std::sin(a)}, {1 + std::cos(a), 3}}});
  Chains chains{splitChainsAtCorners(nullptr, items, kThreeDegrees)};
  EXPECT_EQ(chains.itemCounts(), (std::vector<int>{2, 1}));
  ASSERT_NE(chains.head->next, nullptr);
  EXPECT_NEAR(chains.head->next->box.ymax, 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(chains.head->box.ymax, std::sin(a), testkit::kComputedTolerance);
  // The list given is left as it was.
  EXPECT_EQ(itemListLength(items) > 4.9f, true);
  freeItemList(&items);
}

// Chain A runs along y = 0 from 0 to 10; B crosses it 0.2 from A's start. B's
// line type is unknown, so A would need 0.5 to its nearer end: only B (5
// each way) is split.
TEST(ChainCorners, CrossingNearOneChainsEndSplitsOnlyTheOther) {
  testing::TreeWorkspace t;
  Item* items = testkit::lines({{{0, 0}, {10, 0}}, {{0.2f, -5}, {0.2f, 5}}});
  Chains chains{splitChainsAtCorners(&t.workspace, items, kThreeDegrees)};
  EXPECT_EQ(chains.itemCounts(), (std::vector<int>{1, 1, 1}));
  freeItemList(&items);

  // Crossing at 1.0 from A's start splits both.
  items = testkit::lines({{{0, 0}, {10, 0}}, {{1, -5}, {1, 5}}});
  Chains both{splitChainsAtCorners(&t.workspace, items, kThreeDegrees)};
  EXPECT_EQ(both.itemCounts(), (std::vector<int>{1, 1, 1, 1}));
  freeItemList(&items);
}

// A defined line type's width sets the other chain's threshold: a crossing
// line of width 2 needs 2.05 of A on either side (at right angles), and a
// slanted one (sine below 0.25) needs 2 / 0.25 + 0.05.
TEST(ChainCorners, LineTypeWidthAndAngleSetTheThreshold) {
  testing::TreeWorkspace t;
  testkit::setLineTypeCount(&t.workspace, 1);
  for (const auto& [member, value] : std::vector<std::pair<std::string, float>>{
           {"TCODE", 41}, {"GENTP", 1}, {"SIDBEV", 1}, {"WIDTH", 2}})
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, 1, member, value)) << member;
  loadLineTypeTable(&t.workspace);
  const LineTypeEntry* entry = findLineType(&t.workspace, 41);
  ASSERT_NE(entry, nullptr);
  ASSERT_FLOAT_EQ(entry->width, 2.0f);

  struct Case {
    Point2D from, to;
    int expectedChains;
  } cases[] = {
      {{1.9f, -5}, {1.9f, 5}, 3},     // 1.9 from A's start: only B split
      {{2.2f, -5}, {2.2f, 5}, 4},     // 2.2: both
      {{4.5f, -0.5f}, {5.5f, 0.5f}, 4},  // 45 degrees: 2 / 0.7071 + 0.05 < 5
      {{0, -0.1f}, {10, 0.1f}, 3},    // nearly along A: 8.05 > 5, only B split
  };
  for (const Case& c : cases) {
    Item* items = testkit::lines({{{0, 0}, {10, 0}}});
    LineItem* b = makeLine(c.from, c.to);
    b->typeCode = 41;
    appendItem(&items, b);
    Chains chains{splitChainsAtCorners(&t.workspace, items, kThreeDegrees)};
    EXPECT_EQ(countChains(chains.head), c.expectedChains) << c.from.x << "," << c.from.y;
    freeItemList(&items);
  }
}

}  // namespace chain_corners_test
}  // namespace
}  // namespace engine
