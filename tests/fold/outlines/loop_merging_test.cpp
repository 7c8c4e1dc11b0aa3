// Loops united where they share an edge, chains extended along reference
// chains that continue them, and the point box tree.
#include "fold/outlines/loop_merging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace loop_merging_test {

using engine::Point2D;

// The loop takes the item list as it is, without a copy, so freeing the loop list at the end of a
// case is the only cleanup the test does.
engine::Loop* loopOf(engine::Item* items) {
  engine::Loop* l = engine::newLoop();
  l->items = items;
  l->kind = engine::kLoopOuter;
  return l;
}

// Both cases start from two 10 x 10 squares, so the areas add up to 200 whether or not they merge.
// The loop count tells the cases apart, while the area shows that nothing was lost or counted
// twice.
TEST(MergeAdjacentLoops, SharedEdgesUniteCornersDoNot) {
  struct Case {
    const char* name;
    std::vector<Point2D> second;
    int loops;
    double area;
  };
  const Case cases[] = {
      {"a shared edge", {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, 1, 200.0},
      {"a shared corner", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 2, 200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Loop* loops = loopOf(testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    loops->next = loopOf(testkit::polygon(c.second));
    mergeAdjacentLoops(&loops);
    EXPECT_EQ(engine::countLoops(loops), c.loops);
    double area = 0.0;
    // Signed areas depend on the direction a loop runs in, so absolute values keep loops of
    // opposite direction from cancelling out.
    for (engine::Loop* l = loops; l; l = l->next) area += std::fabs(engine::itemListSignedArea(l->items));
    EXPECT_NEAR(area, c.area, testkit::kChainedTolerance);
    engine::freeLoopList(&loops);
  }
}

TEST(ExtendChains, AStraightContinuationIsTakenOver) {
  engine::Chain* chain = engine::newChain();
  chain->items = engine::makeLine({0, 0}, {10, 0});
  chain->items->typeCode = 2;
  engine::refreshChainBox(chain);
  engine::Chain* other = engine::newChain();
  other->items = testkit::polygon({{10, 0}, {20, 0}, {20, 10}});  // three lines, the last back to the start
  // Passing the address of the second line's link cuts the closing line off there, leaving an open
  // chain of (10, 0) to (20, 0) and (20, 0) to (20, 10).
  engine::freeItemList(&other->items->next->next);
  engine::refreshChainBox(other);
  engine::Chain* others = other;
  extendChainsAlongContinuations(chain, &others);
  // Its own 10 plus the 10 of the collinear line. The line turning up at (20, 0) is not taken, or
  // the length would be 30.
  EXPECT_NEAR(engine::itemListLength(chain->items), 20.0f, engine::kPointTolerance);
  EXPECT_EQ(chain->items->next->typeCode, 2);  // the chain's own type
  // The reference chain keeps the item it gave up, turned back; the rest of
  // it is a chain of its own.
  ASSERT_EQ(engine::countChains(others), 2);
  // This item was drawn from (10, 0) to (20, 0), so a start at x = 20 shows the reversal.
  EXPECT_NEAR(engine::asLine(others->items)->geometry.start.x, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::itemListLength(others->next->items), 10.0f, engine::kPointTolerance);
  engine::freeChainList(chain);
  engine::freeChainList(others);
}

TEST(MergeChainsWithReference, ChainsAreRebuiltAndTheListGetsTheirItems) {
  engine::Item* list = engine::makeLine({0, 0}, {10, 0});
  list->typeCode = 2;
  engine::Chain* reference = engine::newChain();
  reference->items = engine::makeLine({10, 0}, {20, 0});
  reference->items->typeCode = 1;
  engine::refreshChainBox(reference);
  engine::Chain* chains = mergeChainsWithReference(&list, reference);
  // Summing over the chains keeps the check independent of how many chains the 10 + 10 is divided
  // into.
  float total = 0.0f;
  for (engine::Chain* c = chains; c; c = c->next) total += engine::itemListLength(c->items);
  EXPECT_NEAR(total, 20.0f, 0.01f);
  EXPECT_NEAR(engine::itemListLength(list), 20.0f, 0.01f);
  engine::freeChainList(chains);
  engine::freeChainList(reference);
  engine::freeItemList(&list);
}

TEST(PointBoxTree, ChildrenBeforeTheirParentRootLast) {
  const Point2D points[5] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 4}};
  PointBoxTree tree;
  buildPointBoxTree(points, 5, &tree);
  // Five leaves joined in pairs need four inner nodes, which makes nine. This has to be an ASSERT
  // because nodes[8] is read next.
  ASSERT_EQ(tree.nodes.size(), 9u);
  EXPECT_EQ(tree.root, 8);
  const PointBoxNode& root = tree.nodes[8];
  EXPECT_EQ(root.count, 5);
  // The box reaches 0.005 beyond the outermost points, x = 0 and x = 4.
  EXPECT_NEAR(root.box.xmin, -0.005f, 1e-6f);
  EXPECT_NEAR(root.box.xmax, 4.005f, 1e-6f);
  for (size_t k = 0; k < tree.nodes.size(); ++k) {
    const PointBoxNode& n = tree.nodes[k];
    if (n.point >= 0) continue;
    // Only inner nodes get here, as leaves carry a point index of 0 or more. The cast turns a
    // negative child index into a huge value, so an unset child fails too.
    EXPECT_LT(size_t(n.first), k);
    EXPECT_LT(size_t(n.second), k);
  }
  EXPECT_EQ(tree.nodes[0].point, 0);  // the first leaf made first
}

}  // namespace loop_merging_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace loop_merging_test {

TEST(ExtendFoldsToCuts, ShortGapsAreClosedTinyOnesLeft) {
  struct Case {
    float gap;
    bool extended;
  };
  const Case cases[] = {{0.004f, false}, {1.5f, true}, {2.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    // A new workspace for each case lets the numbering start again from the cut's 100.
    engine::testing::TreeWorkspace ws;
    engine::LineItem* cut = engine::makeLine({0, 10}, {20, 10});
    cut->typeCode = 1;
    cut->number = 100;
    ws.add(cut);
    SceneDesign* design = newDesign3D();
    design->folds = newFold();
    design->folds->start = {10, 0};
    // The fold runs straight up towards the cut at y = 10 and stops short by the gap: for 1.5 it
    // ends at y = 8.5.
    design->folds->end = {10, 10 - c.gap};
    extendFoldsToCuts(&ws.workspace, ws.root(), design);
    // An added line takes the next number, 101; if the last number is still 100, nothing was
    // added.
    EXPECT_EQ(engine::lastItemNumber(ws.root()), c.extended ? 101 : 100);
    if (c.extended) {
      const engine::LineItem* added = engine::asLine(engine::findItem(ws.root(), 101));
      ASSERT_NE(added, nullptr);
      EXPECT_NEAR(added->geometry.end.y, 10.0f, engine::kPointTolerance);
      EXPECT_EQ(added->pen, 29999);
    }
    freeDesignList(design, kFreeDesignsOnly);
  }
}

}  // namespace loop_merging_test
}  // namespace
}  // namespace fold
