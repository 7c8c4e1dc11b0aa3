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
