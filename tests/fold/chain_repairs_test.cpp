// Crease chains joined into runs where they continue each other, unless a
// cut line comes near the joint.
#include "fold/faces/chain_repairs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {

using engine::Point2D;

// A chain of a crease item followed by a short cut beside it.
engine::Chain* creaseChain(Point2D p, Point2D q) {
  engine::LineItem* crease = engine::makeLine(p, q);
  crease->typeCode = 2;
  engine::LineItem* cut = engine::makeLine({p.x, p.y + 0.5f}, {q.x, q.y + 0.5f});
  cut->typeCode = 1;
  crease->next = cut;
  engine::Chain* c = engine::newChain();
  c->items = crease;
  engine::refreshChainBox(c);
  return c;
}

std::vector<float> startXs(const engine::Chain* chains) {
  std::vector<float> xs;
  for (const engine::Chain* c = chains; c; c = c->next) xs.push_back(engine::asLine(c->items)->geometry.start.x);
  return xs;
}

TEST(JoinCreaseChains, ContinuingChainsRunTogetherAwayFromCuts) {
  for (bool cutNearJoint : {false, true}) {
    SCOPED_TRACE(cutNearJoint);
    engine::testing::TreeWorkspace section;
    engine::LineItem* far = engine::makeLine({0, 50}, {20, 50});
    far->typeCode = 1;
    section.add(far);
    if (cutNearJoint) {
      engine::LineItem* cut = engine::makeLine({10, 3}, {10, 8});
      cut->typeCode = 1;
      section.add(cut);
    }
    // A lone crease item (no successor) stays where it is; the crease from
    // 10 to 20 is listed before the one from 0 to 10 that it continues.
    engine::Chain* lone = engine::newChain();
    lone->items = engine::makeLine({0, 20}, {5, 20});
    lone->items->typeCode = 2;
    engine::Chain* chains = lone;
    engine::appendChainList(creaseChain({10, 0}, {20, 0}), &chains);
    engine::appendChainList(creaseChain({0, 0}, {10, 0}), &chains);
    engine::appendChainList(creaseChain({20, 0}, {20, 10}), &chains);  // turns: no join
    joinCreaseChains(&section.workspace, section.root(), {}, &chains);
    EXPECT_EQ(startXs(chains), cutNearJoint ? (std::vector<float>{0, 10, 0, 20}) : (std::vector<float>{0, 0, 10, 20}));
    engine::freeChainList(chains);
  }
}

}  // namespace
}  // namespace fold

namespace fold {
namespace {

int countOf(const engine::Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

TEST(ChainRepairs, NearCollinearPairsBecomeOneLine) {
  struct Case {
    float bend;  // how far the shared point lies off the chord
    int items;
  };
  // Two lines of 5: off by 0.3 (< 0.4 and < 0.7) merges; by 0.5 does not.
  for (const Case& c : {Case{0.3f, 1}, Case{0.5f, 2}}) {
    SCOPED_TRACE(c.bend);
    engine::Item* list = engine::makeLine({0, 0}, {5, c.bend});
    engine::appendItem(&list, engine::makeLine({5, c.bend}, {10, 0}));
    mergeNearCollinearPairs(list);
    EXPECT_EQ(countOf(list), c.items);
    engine::freeItemList(&list);
  }
}

TEST(ChainRepairs, SliversGapsAndSpikesAreTidied) {
  // A gap of 0.01 closed at its middle; a sliver of 0.01 dropped; a short
  // spike between two lines running on removed.
  engine::Item* list = engine::makeLine({0, 0}, {5, 0});
  engine::appendItem(&list, engine::makeLine({5.01f, 0}, {10, 0}));
  engine::appendItem(&list, engine::makeLine({10, 0}, {10.01f, 0}));
  engine::appendItem(&list, engine::makeLine({10.01f, 0}, {15, 0}));
  engine::appendItem(&list, engine::makeLine({15, 0}, {15, 0.2f}));
  engine::appendItem(&list, engine::makeLine({15, 0.2f}, {20, 0.2f}));
  tidyChainJoints(&list);
  ASSERT_EQ(countOf(list), 4);
  EXPECT_NEAR(engine::asLine(list)->geometry.end.x, 5.005f, 1e-4f);
  EXPECT_NEAR(engine::asLine(list->next)->geometry.start.x, 5.005f, 1e-4f);
  const engine::SegmentGeom& third = engine::asLine(list->next->next)->geometry;
  EXPECT_NEAR(third.end.x, 15.0f, 1e-4f);
  EXPECT_NEAR(third.end.y, 0.1f, 1e-4f);  // met the last line half way
  engine::freeItemList(&list);
}

}  // namespace
}  // namespace fold
