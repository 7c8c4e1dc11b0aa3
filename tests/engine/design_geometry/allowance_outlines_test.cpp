// Outlines with board allowances: the strip a bevel or groove line's
// allowance cuts off, bend chains joined onto the chains that continue them,
// and what the workspace keeps of a build.
#include "engine/design_geometry/allowance_outlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/filter_probe.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace allowance_outlines_test {

// Bevel code 214 is a 45-degree bevel: the offset is minus the caliper.
constexpr int16_t kBevel45 = 214;

class AllowanceOutlines : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
    workspace.currentSection.workspace = &workspace;
    workspace.currentSection.section = workspace.root;
  }
  void TearDown() override { engineStatus().statusCode.clear(); }

  void number(const std::string& name, float v) {
    VariableWorkspace* store = &workspace.variables.store;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(store, engine::engineStatus().statusCode, name);
    setNumberVariable(store, engine::engineStatus().statusCode, name, v);
  }
  void line(int16_t type, Point2D a, Point2D b, int16_t pointage = 0) {
    LineItem* l = makeLine(a, b);
    l->typeCode = type;
    l->pointage = pointage;
    l->number = static_cast<int16_t>(lastItemNumber(workspace.root) + 100);
    insertItemInSection(&workspace, l, workspace.root, nullptr);
  }
  // A 10 x 5 box of cut lines whose right side has the given type.
  void boxWithRightSide(int16_t type, int16_t pointage = kBevel45) {
    line(1, {0, 0}, {10, 0});
    line(type, {10, 0}, {10, 5}, pointage);
    line(1, {10, 5}, {0, 5});
    line(1, {0, 5}, {0, 0});
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
};

BoundingBox boxOf(const Loop& loop) {
  BoundingBox box;
  itemListBox(loop.items, &box);
  return box;
}

TEST_F(AllowanceOutlines, DesignWithoutBendsGivesNoLoopsButIsMarkedBuilt) {
  boxWithRightSide(1, 0);
  Loop* bend = nullptr;
  bool any = true;
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, &bend, &any);
  EXPECT_EQ(loops, nullptr);
  EXPECT_EQ(bend, nullptr);
  EXPECT_FALSE(any);
  EXPECT_EQ(workspace.outlineState, 1);
  // The cache does not build at all without bends.
  workspace.outlineState = 0;
  cacheAllowanceOutlines(&workspace);
  EXPECT_EQ(workspace.outlineState, 0);
  EXPECT_TRUE(workspace.loops.empty());
}

TEST_F(AllowanceOutlines, FilterWithoutClassRangeGetsTheDefaultClasses) {
  ItemFilter plain;
  allowanceWalkFilter(nullptr, &plain);
  EXPECT_EQ(testkit::rangesOf(plain, kCatClasses), (testkit::RangePairs{{0, 2}, {100, 32767}}));
  resetItemFilter(&plain);

  ItemFilter cutting;
  initRangeFilter(kCuttingClasses, "1..2", &cutting);
  ItemFilter kept;
  allowanceWalkFilter(&cutting, &kept);
  EXPECT_EQ(testkit::rangesOf(kept, kCatClasses), (testkit::RangePairs{{0, 2}, {1000, 32767}}));
  resetItemFilter(&kept);
  resetItemFilter(&cutting);
}

// A 45-degree bevelled cut on a board of caliper 0.5 (offset -0.5): the strip
// between the line and its copy moved 0.5 to the left of travel, inside the
// box, the whole side long.
TEST_F(AllowanceOutlines, BevelCutLineGivesItsAllowanceStrip) {
  number("CAL", 0.5f);
  boxWithRightSide(268);
  Loop* bend = nullptr;
  bool any = true;
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, &bend, &any);
  ASSERT_EQ(countLoops(loops), 1);
  const BoundingBox box = boxOf(*loops);
  EXPECT_NEAR(box.xmin, 9.5f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 10.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymin, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax, 5.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 2.5, testkit::kChainedTolerance);
  EXPECT_GT(loops->kind, 0);
  EXPECT_FALSE(any);  // a cutting bevel sets no allowance flag
  // The outline loop of the box is among the bend loops.
  ASSERT_NE(bend, nullptr);
  EXPECT_NEAR(std::fabs(itemListSignedArea(bend->items)), 50.0, 1e-2);
  freeLoopList(&loops);
  freeLoopList(&bend);
}

// The folding bevel sets the flag; its chain is reversed and offset the other
// way, so its strip lies on the same side.
TEST_F(AllowanceOutlines, FoldingBevelSetsTheAllowanceFlag) {
  number("CAL", 0.5f);
  boxWithRightSide(267);
  bool any = false;
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, nullptr, &any);
  EXPECT_TRUE(any);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 2.5, testkit::kChainedTolerance);
  EXPECT_NEAR(boxOf(*loops).xmin, 9.5f, testkit::kChainedTolerance);
  freeLoopList(&loops);
}

// A V-notch groove (user type 41, 45 degrees, no half notch) is a folding
// allowance: the flag is set and its strip is as wide as the caliper gives.
TEST_F(AllowanceOutlines, GrooveLineTypeGivesItsStrip) {
  number("CAL", 0.5f);
  testkit::setLineTypeCount(&workspace, 1);
  for (const auto& [member, value] :
       std::vector<std::pair<std::string, float>>{{"TCODE", 41}, {"GENTP", 2}, {"VNOTCH", 1}, {"VANGLE", 45}})
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, member, value)) << member;
  boxWithRightSide(41, 0);
  bool any = false;
  cacheAllowanceOutlines(&workspace);
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, nullptr, &any);
  EXPECT_TRUE(any);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 2.5, testkit::kChainedTolerance);
  freeLoopList(&loops);
  EXPECT_EQ(workspace.loops.size(), 1u);
}

// A bevel line with no outline around it still gives its strip (of no kind:
// it lies on no outline loop); a bevel of no length adds nothing.
TEST_F(AllowanceOutlines, LoneBevelGivesAStripOutsideAnyOutline) {
  number("CAL", 0.5f);
  line(268, {0, 0}, {5, 0}, kBevel45);
  line(268, {20, 20}, {20, 20}, kBevel45);
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 2.5, testkit::kChainedTolerance);
  EXPECT_EQ(loops->kind, 0);
  freeLoopList(&loops);
}

// The cache keeps the strips and the bend loops, and a later clear empties them.
TEST_F(AllowanceOutlines, CacheKeepsTheLoopsInTheWorkspace) {
  number("CAL", 0.5f);
  boxWithRightSide(268);
  cacheAllowanceOutlines(&workspace);
  EXPECT_EQ(workspace.outlineState, 1);
  ASSERT_EQ(workspace.loops.size(), 1u);
  EXPECT_NEAR(workspace.loops[0].box.xmin, 9.5f, testkit::kChainedTolerance);
  EXPECT_GT(workspace.loops[0].loopClass, 0);
  EXPECT_FALSE(workspace.bendLoops.empty());
}

Chain* chainOf(std::initializer_list<std::pair<Point2D, Point2D>> lines, int16_t type) {
  Chain* c = newChain();
  for (const auto& [a, b] : lines) {
    LineItem* l = makeLine(a, b);
    l->typeCode = type;
    appendItem(&c->items, l);
  }
  refreshChainBox(c);
  return c;
}

// A short cutting-bend chain running on into a long one is joined onto it
// (the long one copied first); a chain meeting another only at one end, not
// continuing it, stays and is marked loose with its contact counts.
TEST_F(AllowanceOutlines, BendChainsJoinOntoTheChainThatContinuesThem) {
  Chain* bends = chainOf({{{0, 0}, {1, 0}}}, 268);
  appendChainList(chainOf({{{1, 0}, {5, 0}}}, 268), &bends);
  appendChainList(chainOf({{{3, 0}, {3, 1}}}, 268), &bends);  // a T on the long one
  Chain* copies = nullptr;
  joinBendChains(&workspace, nullptr, &bends, &copies);
  ASSERT_EQ(countChains(bends), 2);
  EXPECT_EQ(countChains(copies), 1);
  EXPECT_NEAR(itemListLength(bends->items), 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(pathStart(*bends->items).x, 0.0f, testkit::kComputedTolerance);
  const Chain* tee = bends->next;
  EXPECT_EQ(tee->userInts[0], 1);
  EXPECT_EQ(tee->userInts[1], 0);
  EXPECT_EQ(tee->flag, 1);
  freeChainList(bends);
  freeChainList(copies);
}

// Two bevelled sides meeting at the corner (10, 5): their strips, 0.5 wide,
// overlap in the square (9.5..10, 4.5..5), which is divided along its
// diagonal: each strip keeps a triangle of 0.125.
TEST_F(AllowanceOutlines, StripsMeetingAtACornerShareTheOverlap) {
  number("CAL", 0.5f);
  line(1, {0, 0}, {10, 0});
  line(268, {10, 0}, {10, 5}, kBevel45);
  line(268, {10, 5}, {0, 5}, kBevel45);
  line(1, {0, 5}, {0, 0});
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(countLoops(loops), 2);
  std::vector<double> areas;
  for (Loop* l = loops; l; l = l->next) areas.push_back(std::fabs(itemListSignedArea(l->items)));
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 2.5 - 0.125, testkit::kChainedTolerance);
  EXPECT_NEAR(areas[1], 5.0 - 0.125, testkit::kChainedTolerance);
  // The two pieces only touch now: no overlap is left between them.
  Item* side = loops->items;
  Item* top = loops->next->items;
  ItemTreeNode* sideTree = nullptr;
  ItemTreeNode* topTree = nullptr;
  Item* sideCopy = copyItemList(side);
  Item* topCopy = copyItemList(top);
  Item* sideTreeItems = copyItemList(side);
  buildItemTree(&sideTreeItems, 0, &sideTree);
  Item* topTreeItems = topCopy;
  buildItemTree(&topTreeItems, 0, &topTree);
  Loop* overlap = nullptr;
  combineRegions(sideCopy, sideTree, topCopy, topTree, 0, &overlap);
  double shared = 0.0;
  for (Loop* l = overlap; l; l = l->next) shared += std::fabs(itemListSignedArea(l->items));
  EXPECT_LT(shared, 1e-4);
  freeLoopList(&overlap);
  freeItemTree(&sideTree);
  freeItemList(&sideCopy);
  freeLoopList(&loops);
}

// The width of a strip: from the ends of its cut side across to those of its
// offset copy.
TEST_F(AllowanceOutlines, CutGapOfAStrip) {
  number("CAL", 0.5f);
  boxWithRightSide(268);
  Loop* loops = buildAllowanceOutlines(&workspace, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(countLoops(loops), 1);
  Item* cuts = nullptr;
  EXPECT_NEAR(loopCutGap(*loops, &cuts), 0.5f, testkit::kChainedTolerance);
  // The cut side and the closing line that takes its type.
  EXPECT_NEAR(itemListLength(cuts), 5.5f, testkit::kChainedTolerance);
  freeItemList(&cuts);
  Loop* plain = newLoop();
  appendItem(&plain->items, makeLine({0, 0}, {1, 0}));
  EXPECT_EQ(loopCutGap(*plain, nullptr), 0.0f);
  freeLoopAndContents(&plain);
  freeLoopList(&loops);
}

}  // namespace allowance_outlines_test
}  // namespace
}  // namespace engine
