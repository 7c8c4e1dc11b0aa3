// Chains attached to special rules, four-point chains, line types replaced
// and the side of a fold a point lies on.
#include "fold/faces/crease_chains.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/fold.h"

namespace fold {
namespace {

using engine::Point2D;

engine::LineItem* line(Point2D p, Point2D q, int16_t type) {
  engine::LineItem* l = engine::makeLine(p, q);
  l->typeCode = type;
  return l;
}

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

}  // namespace
}  // namespace fold
