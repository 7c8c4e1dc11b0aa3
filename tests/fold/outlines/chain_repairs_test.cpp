// Crease chains joined into runs where they continue each other, unless a
// cut line comes near the joint.
#include "fold/outlines/chain_repairs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace chain_repairs_test {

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

}  // namespace chain_repairs_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace chain_repairs_test {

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
  EXPECT_NEAR(engine::asLine(list)->geometry.end.x, 5.005f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::asLine(list->next)->geometry.start.x, 5.005f, testkit::kComputedTolerance);
  const engine::SegmentGeom& third = engine::asLine(list->next->next)->geometry;
  EXPECT_NEAR(third.end.x, 15.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(third.end.y, 0.1f, testkit::kComputedTolerance);  // met the last line half way
  engine::freeItemList(&list);
}

TEST(ChainRepairs, TargetsSplitAtEndsOutsideTheirClearance) {
  // Ends of two stubs meet the target at x = 5 (split) and at x = 0.3,
  // inside the clearance of 0.5 from its start (left whole).
  for (float x : {5.0f, 0.3f}) {
    SCOPED_TRACE(x);
    engine::ItemListPtr stub(testkit::line({x, -3}, {x, -0.05f}, 1));
    engine::ItemListPtr target(testkit::line({0, 0}, {10, 0}, 2));
    splitItemsAtEnds(stub.get(), target.get(), 0.1f, 0.5f);
    const bool split = x > 1.0f;
    ASSERT_EQ(engine::countItems(target.get()), split ? 2 : 1);
    if (split) {
      EXPECT_NEAR(engine::asLine(target.get())->geometry.end.x, 5.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(engine::asLine(target->next)->geometry.start.x, 5.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(engine::asLine(target->next)->geometry.end.x, 10.0f, testkit::kRoundingTolerance);
    }
  }
}

TEST(ChainRepairs, ChainsSpliceIntoGapsAndSplitAtEnds) {
  // A chain starting 0.01 after the first item of the list goes in after
  // it; with join its start meets that item's end.
  engine::Item* list = testkit::path({{0, 0}, {10, 0}});
  engine::appendItem(&list, testkit::line({20, 0}, {30, 0}, 1));
  engine::Chain* chain = engine::newChain();
  chain->items = testkit::path({{10.01f, 0}, {15, 5}, {20, 0}});
  joinChainsAtGaps(chain, true, list);
  EXPECT_EQ(chain->items, nullptr);
  ASSERT_EQ(engine::countItems(list), 4);
  EXPECT_NEAR(engine::asLine(list->next)->geometry.start.x, 10.01f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::asLine(list)->geometry.end.x, 10.01f, testkit::kRoundingTolerance);
  engine::freeChainList(chain);
  engine::freeItemList(&list);
  // A chain whose inside passes the other's end is split there.
  engine::Chain* chains = engine::newChain();
  chains->items = testkit::path({{0, 0}, {10, 0}});
  chains->next = engine::newChain();
  chains->next->items = testkit::path({{4, 5}, {4, 0}});
  EXPECT_EQ(splitChainsAtEnds(&chains), 1);
  ASSERT_EQ(engine::countChains(chains), 3);
  EXPECT_NEAR(engine::asLine(chains->items)->geometry.end.x, 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::asLine(chains->next->items)->geometry.start.x, 4.0f, testkit::kComputedTolerance);
  engine::freeChainList(chains);
  EXPECT_EQ(splitChainsAtEnds(nullptr), 0);
}

TEST(ChainRepairs, SpikesAndClosedBridgeRuns) {
  // A spike: the second item runs back over the first.
  engine::Item* spike = testkit::path({{0, 0}, {10, 0}});
  engine::appendItem(&spike, testkit::line({10, 0}, {6, 0}, 1));
  EXPECT_EQ(removeSpikes(&spike), 0);
  ASSERT_EQ(engine::countItems(spike), 1);
  EXPECT_NEAR(engine::asLine(spike)->geometry.end.x, 6.0f, testkit::kRoundingTolerance);
  engine::freeItemList(&spike);
  // Three items closing on themselves, one a cut bridge (105): cut out of a
  // list of 7, kept in a list of 6; two bridges in a row become cuts.
  for (int count : {7, 6}) {
    SCOPED_TRACE(count);
    engine::Item* list = nullptr;
    engine::appendItem(&list, testkit::line({0, 0}, {10, 0}, 1));
    engine::appendItem(&list, testkit::line({10, 0}, {12, 3}, 105));
    engine::appendItem(&list, testkit::line({12, 3}, {14, 0}, 1));
    engine::appendItem(&list, testkit::line({14, 0}, {10, 0}, 1));
    engine::appendItem(&list, testkit::line({10, 0}, {10, -20}, 105));
    engine::appendItem(&list, testkit::line({10, -20}, {0, -20}, 105));
    if (count == 7) engine::appendItem(&list, testkit::line({0, -20}, {0, -30}, 1));
    const int removed = removeSpikes(&list);
    EXPECT_EQ(removed, count == 7 ? 1 : 0);
    EXPECT_EQ(engine::countItems(list), count == 7 ? 4 : 6);
    int cuts = 0;
    for (const engine::Item* i = list; i; i = i->next) cuts += i->typeCode == 105;
    EXPECT_EQ(cuts, count == 7 ? 0 : 1);
    engine::freeItemList(&list);
  }
}

TEST(ChainRepairs, OutlineExcursions) {
  // Along y = 0 an excursion up to y = h over a width of 0.1 and back:
  // 0.15 long in all stays (not above 0.2); 0.3 long and enclosing nothing
  // (out and back on itself) goes.
  struct Case {
    const char* name;
    std::vector<Point2D> points;
    int changed;
    int left;
  };
  const std::vector<Case> cases = {
      {"short", {{0, 0}, {5, 0}, {5, 0.075f}, {5, 0}, {10, 0}}, 0, 4},
      {"thin", {{0, 0}, {5, 0}, {5, 0.15f}, {5.01f, 0}, {10, 0}}, 1, 2},
      {"wide", {{0, 0}, {5, 0}, {5, 3}, {8, 3}, {8, 0.02f}, {10, 0}}, 0, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Item* list = testkit::path(k.points);
    EXPECT_EQ(removeListExcursions(&list), k.changed);
    EXPECT_EQ(engine::countItems(list), k.left);
    engine::freeItemList(&list);
  }
}

TEST(ChainRepairs, ContainedFoldsGo) {
  Face faces[3];
  auto fold = [&](Point2D p, Point2D q, Face* a, Face* b) {
    Fold* f = newFold();
    f->lineItems = testkit::line(p, q, 2);
    f->start = p;
    f->end = q;
    f->middle = {(p.x + q.x) / 2, (p.y + q.y) / 2};
    f->face1 = a;
    f->face2 = b;
    return f;
  };
  SceneDesign design;
  // Two equally long folds on each other between the same faces: one goes.
  design.folds = fold({0, 0}, {10, 0}, &faces[0], &faces[1]);
  design.folds->nextFold = fold({0, 0}, {10, 0}, &faces[1], &faces[0]);
  design.folds->nextFold->nextFold = fold({0, 5}, {10, 5}, &faces[1], &faces[2]);
  removeContainedFolds(&design);
  int count = 0;
  for (Fold* f = design.folds; f; f = f->nextFold) ++count;
  EXPECT_EQ(count, 2);
  freeFoldList(&design.folds);
  // A short fold on a long one between other faces stops the clean-up.
  design.folds = fold({2, 0}, {4, 0}, &faces[0], &faces[2]);
  design.folds->nextFold = fold({0, 0}, {10, 0}, &faces[0], &faces[1]);
  removeContainedFolds(&design);
  count = 0;
  for (Fold* f = design.folds; f; f = f->nextFold) ++count;
  EXPECT_EQ(count, 2);
  freeFoldList(&design.folds);
}

}  // namespace chain_repairs_test
}  // namespace
}  // namespace fold
