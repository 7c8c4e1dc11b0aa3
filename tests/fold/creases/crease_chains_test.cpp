// Chains attached to special rules, four-point chains, line types replaced
// and the side of a fold a point lies on.
#include "fold/creases/crease_chains.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/bevels/vnotch_offset.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace crease_chains_test {

using engine::Point2D;

using testkit::line;

engine::Chain* chainOf(engine::Item* items) {
  engine::Chain* c = engine::newChain();
  c->items = items;
  engine::refreshChainBox(c);
  return c;
}

TEST(SpecialRules, ChainsJoinTheNearestRuleInOrderAlongIt) {
  engine::Chain* specials = chainOf(line({0, 0}, {20, 0}, 13));
  engine::appendChainList(chainOf(line({0, 50}, {20, 50}, 13)), &specials);
  // A cut running against the rule, one along it before it, one by the
  // second rule.
  engine::Chain* chains = chainOf(line({15, 1}, {12, 1}, 1));
  engine::appendChainList(chainOf(line({2, 1}, {5, 1}, 1)), &chains);
  engine::appendChainList(chainOf(line({4, 49}, {8, 49}, 1)), &chains);
  attachChainsToSpecialRules(&specials, &chains);
  EXPECT_EQ(chains, nullptr);
  std::vector<std::vector<float>> starts;
  for (engine::Chain* s = specials; s; s = s->next) {
    starts.emplace_back();
    for (engine::Item* i = s->items; i; i = i->next) starts.back().push_back(engine::asLine(i)->geometry.start.x);
  }
  EXPECT_EQ(starts, (std::vector<std::vector<float>>{{0, 2, 12}, {0, 4}}));
  engine::freeChainList(specials);
}

TEST(QuadChains, OnlyCounterclockwiseQuadrilaterals) {
  engine::Chain* chains = nullptr;
  addQuadChain({0, 0}, {4, 0}, {4, 3}, {0, 3}, &chains);
  addQuadChain({0, 0}, {0, 3}, {4, 3}, {4, 0}, &chains);  // clockwise
  addQuadChain({0, 0}, {1, 0}, {2, 0}, {3, 0}, &chains);  // collinear
  ASSERT_EQ(engine::countChains(chains), 1);
  EXPECT_NEAR(chains->box.xmax, 4.0f, 0.01f);
  engine::freeChainList(chains);
}

TEST(FoldSides, ReplacedTypesAndTheSideOfAFold) {
  engine::Item* list = line({0, 0}, {10, 0}, 2);
  engine::appendItem(&list, line({10, 0}, {10, 5}, 1));
  replaceLineType(list, 2, 8);
  EXPECT_EQ(list->typeCode, 8);
  EXPECT_EQ(list->next->typeCode, 1);
  Fold* fold = newFold();
  fold->lineItems = line({0, 0}, {10, 0}, 2);
  // The list's first item runs along x: its normal points to -y.
  EXPECT_TRUE(pointOnNegativeSide(list, fold, {5, 2}));
  EXPECT_FALSE(pointOnNegativeSide(list, fold, {5, -2}));
  freeFold(&fold);
  engine::freeItemList(&list);
}

std::vector<std::vector<int16_t>> chainTypes(const engine::Chain* chains) {
  std::vector<std::vector<int16_t>> out;
  for (const engine::Chain* c = chains; c; c = c->next) {
    out.emplace_back();
    for (const engine::Item* i = c->items; i; i = i->next) out.back().push_back(i->typeCode);
  }
  return out;
}

TEST(VNotchCreases, CutsBecomeCreasesSplitWhereChainsEnd) {
  engine::testing::TreeWorkspace ws;
  engine::SectionCursor section;
  engine::setSectionCursor(&ws.workspace, ws.root(), &section);
  // No v-notch marker: the cuts are turned into creases as they are; a plain
  // cut and an item marked to be skipped give nothing.
  engine::Item* bends = line({0, 0}, {100, 0}, 268);
  bends->next = line({0, 50}, {100, 50}, 270);
  bends->next->next = line({0, 80}, {100, 80}, 1);
  bends->next->next->next = line({0, 90}, {100, 90}, 268);
  engine::asLine(bends->next->next->next)->marker = kSkippedItemMarker;
  // Existing chains end on the first cut at x = 50 (split) and 0.01 from its
  // start (too near its end in every pass), and beside the second (0.02 off).
  engine::Chain* chains = chainOf(line({50, -20}, {50, 0.005f}, 1));
  chains->next = chainOf(line({0.01f, -20}, {0.01f, 0}, 1));
  chains->next->next = chainOf(line({50, 70}, {50, 50.02f}, 1));
  addVNotchCreaseChains(&ws.workspace, section, &bends, 0.2618f, 2.0f, &chains);
  const std::vector<std::vector<int16_t>> types = chainTypes(chains);
  ASSERT_EQ(types.size(), 6u);
  const engine::Chain* c = chains->next->next->next;
  std::vector<float> ends;
  for (; c; c = c->next) {
    const engine::LineItem* l = engine::asLine(c->items);
    ASSERT_NE(l, nullptr);
    ends.push_back(l->geometry.start.y);
    ends.push_back(l->geometry.start.x + l->geometry.length);
  }
  // The crease of the 268 cut in two at x = 50, the reverse crease whole.
  EXPECT_EQ(types[3], (std::vector<int16_t>{2}));
  EXPECT_EQ(types[4], (std::vector<int16_t>{2}));
  EXPECT_EQ(types[5], (std::vector<int16_t>{8}));
  EXPECT_NEAR(ends[1], 50.0f, 0.01f);
  EXPECT_NEAR(ends[3], 100.0f, 0.01f);
  EXPECT_NEAR(ends[4], 50.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(ends[5], 100.0f, 0.01f);
  engine::freeChainList(chains);
  engine::freeItemList(&bends);
}

TEST(VNotchCreases, MarkedLinesAreOffsetFirst) {
  // A square of cuts with the v-notch line along its bottom; the board has
  // no caliper, so the line keeps its place but takes its side code (face
  // on the first side, running with its outline: 0) before it becomes a
  // crease.
  engine::testing::TreeWorkspace ws;
  const Point2D c[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  for (int k = 0; k < 4; ++k) ws.add(line(c[k], c[(k + 1) % 4], 1));
  engine::SectionCursor section;
  engine::setSectionCursor(&ws.workspace, ws.root(), &section);
  engine::Item* bends = line({0, 0}, {100, 0}, 268);
  engine::asLine(bends)->marker = kVNotchMarker;
  engine::Item* before = bends;
  engine::Chain* chains = nullptr;
  addVNotchCreaseChains(&ws.workspace, section, &bends, 0.2618f, 2.0f, &chains);
  ASSERT_NE(bends, nullptr);
  EXPECT_NE(bends, before);
  EXPECT_EQ(engine::asLine(bends)->marker, 0);
  ASSERT_EQ(chainTypes(chains), (std::vector<std::vector<int16_t>>{{2}}));
  EXPECT_NEAR(engine::asLine(chains->items)->geometry.start.y, 0.0f, testkit::kRoundingTolerance);
  engine::freeChainList(chains);
  engine::freeItemList(&bends);
}

engine::ItemTreeNode* treeOf(const engine::Item* list) {
  engine::Item* copy = engine::copyItemList(list);
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&copy, 0, &tree);
  return tree;
}

TEST(ListLeavesRegion, ByThePiecesBetweenTheCrossings) {
  struct Case {
    const char* name;
    std::vector<Point2D> list;
    bool closed;
    std::vector<Point2D> other;
    int leaves;
  };
  const std::vector<Case> cases = {
      {"apart", {{0, 0}, {10, 0}}, false, {{0, 5}, {10, 5}}, 1},
      {"one crossing", {{0, 0}, {10, 0}}, false, {{5, -5}, {5, 5}}, 0},
      {"up and back between the crossings", {{0, 0}, {10, 0}}, false, {{2, -3}, {4, 3}, {6, -3}}, 1},
      {"along the list between the crossings", {{0, 0}, {10, 0}}, false, {{2, -3}, {3, 0}, {5, 0}, {6, -3}}, 0},
      {"through a closed region", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true, {{-5, 5}, {5, 5}, {15, 5}}, 0},
      {"out of a closed region between its crossings",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       true,
       {{-5, 5}, {3, 5}, {3, 15}, {7, 15}, {7, 5}, {15, 5}},
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::ItemListPtr list(testkit::path(k.list, 1));
    engine::ItemListPtr other(testkit::path(k.other, 2));
    engine::ItemTreeNode* region = treeOf(list.get());
    engine::ItemTreeNode* otherRegion = treeOf(other.get());
    EXPECT_EQ(listLeavesRegion(list.get(), region, k.closed, other.get(), otherRegion), k.leaves);
    engine::freeItemTree(&region);
    engine::freeItemTree(&otherRegion);
  }
}

}  // namespace crease_chains_test
}  // namespace
}  // namespace fold
