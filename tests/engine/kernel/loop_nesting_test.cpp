// Nesting loops into outer loops and holes, merging holes into their outer
// loop, and the loop-list services around them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace loop_nesting_test {

using namespace engine;

Item* square(float x, float y, float side, bool clockwise = false) {
  return testkit::square(x, y, side, clockwise, testkit::kMadeLineType);
}

// The default rank suits loops that go into nesting; the hole merging test passes 0 instead. The
// loop takes over the items, so freeing the loop list is what frees them.
Loop* loopOf(Item* items, int16_t rank = kLoopTopRank) {
  Loop* loop = newLoop();
  loop->items = items;
  loop->rank = rank;
  return loop;
}

// Links the loops in the order given and returns the first, or null for an empty vector. The last
// loop's next pointer is left as it is, so it must already be null, and no loop may appear twice.
Loop* listOf(std::vector<Loop*> loops) {
  for (size_t i = 0; i + 1 < loops.size(); ++i) loops[i]->next = loops[i + 1];
  return loops.empty() ? nullptr : loops[0];
}

// Frees whatever list head holds when the test ends, including when an ASSERT leaves early. The
// functions under test relink through &head, so head follows the current first loop. The pointers
// from loops() are a snapshot and own nothing.
struct LoopListOwner {
  Loop* head = nullptr;
  ~LoopListOwner() { freeLoopList(&head); }
  std::vector<Loop*> loops() const {
    std::vector<Loop*> out;
    for (Loop* l = head; l; l = l->next) out.push_back(l);
    return out;
  }
};

int bridgeLines(const Item* list) {
  int n = 0;
  for (; list; list = list->next) n += list->typeCode == 99;
  return n;
}

TEST(LoopNesting, EqualRightEdgesPickTheLargerAreaAsTheOuterLoop) {
  LoopListOwner owner;
  // The squares span x 5 to 10 and 0 to 10, so both right edges lie at 10 and only the area can
  // decide. The smaller comes first in the list, so picking the big one can't be due to list
  // order.
  Loop* small = loopOf(square(5, 0, 5));
  Loop* big = loopOf(square(0, 0, 10));
  owner.head = listOf({small, big});
  int16_t counter = 0;
  nestLoops(kNestLoops, &owner.head, &counter);
  const std::vector<Loop*> out = owner.loops();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], big) << "signed area 100 beats 25 at the same right edge";
  EXPECT_EQ(big->kind, kLoopOuter);
  EXPECT_GT(itemListSignedArea(big->items), 0.0);
  EXPECT_EQ(out[1], small);
  EXPECT_EQ(small->kind, kLoopHole);
  EXPECT_LT(itemListSignedArea(small->items), 0.0) << "made clockwise";
  EXPECT_EQ(small->order, 1000);
}

TEST(LoopNesting, ALoopInsideAHoleBecomesAnOuterLoopLater) {
  LoopListOwner owner;
  Loop* frame = loopOf(square(0, 0, 30));
  Loop* hole = loopOf(square(5, 5, 20, true));
  Loop* island = loopOf(square(10, 10, 10));
  // Listed innermost first, the reverse of the nesting: the island spans 10 to 20, the hole 5 to
  // 25 and the frame 0 to 30.
  owner.head = listOf({island, hole, frame});
  int16_t counter = 0;
  nestLoops(kNestLoops, &owner.head, &counter);
  const std::vector<Loop*> out = owner.loops();
  ASSERT_EQ(out.size(), 3u);
  // Outer loops in the reverse order of picking, then the holes.
  EXPECT_EQ(out[0], island);
  EXPECT_EQ(out[1], frame);
  EXPECT_EQ(out[2], hole);
  EXPECT_EQ(island->kind, kLoopOuter);
  EXPECT_EQ(hole->order, 1000) << "the hole is numbered first";
  EXPECT_EQ(island->order, 2000) << "then the loop returned for a later pick";
  EXPECT_EQ(counter, 2);
}

TEST(LoopNesting, NestAndMergeMakesOneOutlinePerOuterLoop) {
  LoopListOwner owner;
  // The hole is drawn counterclockwise and the separate square clockwise, both against the
  // direction they must end with. If the 5 x 5 square stayed clockwise, the total would be 100 - 4
  // - 25 = 71 instead of 121.
  owner.head = listOf({loopOf(square(2, 2, 2)), loopOf(square(0, 0, 10)), loopOf(square(20, 0, 5, true))});
  int16_t counter = 0;
  nestAndMergeLoops(&owner.head, &counter);
  const std::vector<Loop*> out = owner.loops();
  ASSERT_EQ(out.size(), 2u);
  double total = 0.0;
  int bridges = 0;
  for (Loop* loop : out) {
    total += itemListSignedArea(loop->items);
    bridges += bridgeLines(loop->items);
  }
  EXPECT_NEAR(total, 100.0 - 4.0 + 25.0, testkit::kChainedTolerance)
      << "both outer loops counterclockwise, the hole clockwise";
  EXPECT_EQ(bridges, 2) << "one bridge in and out of the hole";
}

TEST(HoleMerging, AHoleWhoseRayMeetsNothingIsReleased) {
  // The hole lies right of the outer loop: its ray finds no outline. The
  // leak check of the sanitizer build catches a hole that is dropped
  // without being released.
  Loop* outer = loopOf(square(0, 0, 10));
  // The first hole starts at x = 20, beyond the outline's right edge at 10; the second lies inside
  // and takes 4 from the area of 100.
  Loop* holes = listOf({loopOf(square(20, 2, 2, true), 0), loopOf(square(2, 2, 2, true), 0)});
  LoopListOwner output;
  mergeHolesIntoOuter(outer, &holes, &output.head);
  EXPECT_EQ(holes, nullptr);
  // An outer loop can come back as several consecutive loops, so they are joined before counting
  // and measuring.
  mergeFollowingLoops(output.head);
  ASSERT_EQ(countLoops(output.head), 1);
  EXPECT_NEAR(itemListSignedArea(output.head->items), 96.0, testkit::kChainedTolerance)
      << "only the hole inside is spliced in";
}

TEST(LoopLists, LargestCopiesAndReleases) {
  LoopListOwner owner;
  owner.head = listOf({loopOf(square(0, 0, 2)), loopOf(square(5, 5, 2)), loopOf(square(9, 9, 1))});
  EXPECT_EQ(largestLoop(owner.head), owner.head) << "the first of equal sizes";
  LoopListOwner points;
  points.head = loopOf(nullptr);
  // A line from a point to itself gives the loop an item but no size, so there is no largest loop
  // to return.
  appendItem(&points.head->items, makeLine({1, 1}, {1, 1}));
  EXPECT_EQ(largestLoop(points.head), nullptr);

  // One item with pen 99 is enough to leave the whole middle loop out of the copies, so the second
  // copy is the 1 x 1 square.
  owner.head->next->items->pen = 99;
  owner.head->kind = kLoopOuter;
  Loop* copies = copyLoopsBelowPen99(owner.head);
  ASSERT_EQ(countLoops(copies), 2);
  EXPECT_EQ(copies->kind, kLoopOuter);
  EXPECT_NE(copies->items, owner.head->items);
  EXPECT_NEAR(itemListSignedArea(copies->next->items), 1.0, 1e-6);
  releaseLoopTreesAndItems(&copies);
  EXPECT_EQ(copies, nullptr);
}

TEST(LoopLists, ResettingATreeNodeLeavesTheItemsToTheirOwner) {
  Item* items = square(0, 0, 1);
  Item* kept = items;
  ItemTreeNode* tree = nullptr;
  buildItemTree(&items, 0, &tree);
  ASSERT_NE(tree, nullptr);
  Item* relinked = nullptr;
  // The items must be gathered before the reset, which clears the node's first pointer and with it
  // the way to them. From here relinked owns them, and the last line frees them once.
  collectItemNodes(tree, &relinked);
  resetTreeNode(tree);
  EXPECT_EQ(tree->kind, kGroupNode);
  EXPECT_EQ(tree->first, nullptr);
  EXPECT_TRUE(boxIsVoid(tree->box));
  freeItemTree(&tree);
  EXPECT_NE(kept, nullptr);
  freeItemList(&relinked);
}

}  // namespace loop_nesting_test
}  // namespace
