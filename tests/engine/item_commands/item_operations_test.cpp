// The item operations of the copy, insert, measure and group commands:
// image tests, chains of equivalent line types, external placements met by
// a measuring walk, collection sections and rewritten references.
#include "engine/base/engine_status.h"
#include "engine/item_commands/item_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace item_operations_test {

using engine::testing::TreeWorkspace;
using engine::testing::nameOf;

// The two halves separate an image met during descent, which depends on the skip flag, from a
// section that counts by its own record whatever the flag says.
TEST(ContainsImages, AnImageInsideAG3DImageSectionCountsOnlyWhenNotSkipped) {
  TreeWorkspace t;
  ItemTreeNode* outer = t.addSection("A", 100);
  ItemTreeNode* inner = t.addSection("G3DIMAGE1", 200, outer);
  t.add(testing::numberedLine(100), outer);
  auto* image = newItemOf<ImageItem>();
  image->number = 100;
  image->cornerSwitch = 1;
  image->corners = {Point2D{0, 0}, Point2D{1, 0}, Point2D{1, 1}, Point2D{0, 1}};
  t.add(image, inner);
  // The only image sits below G3DIMAGE1, so the answer turns on the second argument: true leaves
  // that section out, false looks inside it.
  EXPECT_FALSE(containsImages(t.root(), true));
  EXPECT_TRUE(containsImages(t.root(), false));
  // A generated section with a count stands for pictures too.
  ItemTreeNode* frame = t.addSection("F", 300);
  frame->record->sectionClass = 1200;
  t.add(testing::numberedLine(100), frame);
  EXPECT_FALSE(containsImages(frame, true));
  // Class 1200 alone was not enough just above; setting marginMode to 2 is what turns the answer.
  // The query now starts at the root, so the search has to reach F even though the image section
  // under A is skipped.
  frame->record->marginMode = 2;
  EXPECT_TRUE(containsImages(t.root(), true));
}

// Line types 41 and 43 defined alike (cut 6, gap 0.5, land 1, generic type
// 1), 45 with another cut.
struct Chains : ::testing::Test {
  void SetUp() override {
    testkit::setLineTypeCount(ws, 3);
    const float codes[3] = {41, 43, 45};
    const float cuts[3] = {6, 6, 8};
    for (int i = 0; i < 3; ++i) {
      // Members are addressed from 1: i = 0 fills entry 1 with code 41 and cut 6, i = 2 fills
      // entry 3 with code 45 and cut 8.
      ASSERT_TRUE(testkit::setLineTypeMember(ws, i + 1, "TCODE", codes[i]));
      ASSERT_TRUE(testkit::setLineTypeMember(ws, i + 1, "CUT", cuts[i]));
      ASSERT_TRUE(testkit::setLineTypeMember(ws, i + 1, "GAP", 0.5f));
      ASSERT_TRUE(testkit::setLineTypeMember(ws, i + 1, "GENTP", 1));
      ASSERT_TRUE(testkit::setLineTypeMember(ws, i + 1, "LAND", 1));
      // The names differ in all three entries, yet 41 and 43 are still joined below, so the name
      // plays no part in the equivalence.
      ASSERT_TRUE(testkit::setLineTypeText(ws, i + 1, "NAME$", "Rule " + std::to_string(i + 1)));
    }
  }
  // A join leaves a null slot behind, so freeItemList is also called on null here. The joined
  // items hang on the surviving slot and are freed once, through it.
  void TearDown() override {
    for (Item*& chain : chains) freeItemList(&chain);
    releaseWorkspace(ws);
    freeWorkspaceRecord(&ws);
  }
  // Adds a chain of one line. The order of the calls fixes the slot in chains that the tests look
  // at afterwards.
  void chain(int16_t type, Point2D a, Point2D b) {
    LineItem* line = makeLine(a, b);
    line->typeCode = type;
    chains.push_back(line);
  }
  EngineContext* ws = newWorkspace(engine::engineServices());
  std::vector<Item*> chains;
};

TEST_F(Chains, EquivalentTypesMeetingStraightOnAreJoinedUnderTheLowerType) {
  // The second chain runs backwards: its end meets the first's end.
  chain(43, {0, 0}, {10, 0});
  chain(41, {20, 0}, {10, 0});
  // The result counts the joins made. The joined list stays in the first slot, and the second
  // becomes null because its line now belongs to that list.
  EXPECT_EQ(joinEquivalentChains(ws, &chains), 1);
  ASSERT_NE(chains[0], nullptr);
  EXPECT_EQ(chains[1], nullptr);
  EXPECT_EQ(countItems(chains[0]), 2);
  // The 43 chain came first, so the type 41 on both lines comes from the lower code and not from
  // the order of the chains.
  for (const Item* item = chains[0]; item; item = item->next) EXPECT_EQ(item->typeCode, 41);
  // One path from (0, 0) to (20, 0): the first ends where the second begins.
  const auto* first = asLine(chains[0]);
  const auto* second = asLine(chains[0]->next);
  EXPECT_NEAR(first->geometry.end.x, second->geometry.start.x, testkit::kRoundingTolerance);
  // The absolute value accepts either direction of the joined path: 0 to 10 to 20 and 20 to 10 to
  // 0 both span 20.
  EXPECT_NEAR(std::fabs(second->geometry.end.x - first->geometry.start.x), 20, testkit::kRoundingTolerance);
}

// The three later chains all touch an end of the first one, and each fails against it on a single
// condition: direction, a differing type, or an equal cut.
TEST_F(Chains, CornersSameTypesAndOtherDefinitionsAreNotJoined) {
  chain(41, {0, 0}, {10, 0});
  chain(43, {10, 0}, {10, 10});  // a right angle
  chain(41, {10, 0}, {20, 0});   // the same type
  chain(45, {-10, 0}, {0, 0});   // another cut length
  EXPECT_EQ(joinEquivalentChains(ws, &chains), 0);
  for (const Item* c : chains) EXPECT_NE(c, nullptr);
}

TEST(ExternalPlacements, TranslatedMirroredAndQuarterTurnedCopiesAreKnownButNotA45DegreeTurn) {
  TreeWorkspace t;
  EngineContext* design = getWorkspaceForFile(&t.workspace, "BOX.XRQ");
  ASSERT_NE(design, nullptr);
  EngineContext* other = getWorkspaceForFile(&t.workspace, "LID.XRQ");
  ItemWalk* walk = newItemWalk();
  walk->workspace = &t.workspace;
  std::vector<ExternalPlacement> placements;
  std::vector<int> map;
  // Registers one placement and returns its found flag. The item is freed before the lambda
  // returns, so later comparisons have to work from what placements holds. A Transform2D lists the
  // shift in x and y first, then the four matrix terms.
  auto placed = [&](Transform2D tr, const char* file = "BOX.XRQ") {
    auto* item = newNamedSectionItem("E", 100);
    item->external = 1;
    std::snprintf(item->fileName.data(), item->fileName.size(), "%s", file);
    item->placement = tr;
    int slot = 0, found = 0;
    registerExternalPlacement(walk, *item, &placements, &map, &slot, &found);
    Item* own = item;
    freeItem(&own);
    return found;
  };
  EXPECT_EQ(placed(Transform2D{0, 0, 1, 0, 0, 1}), 0);
  EXPECT_EQ(placements.size(), 1u);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(placed(Transform2D{100, 50, 1, 0, 0, 1}), 1);   // moved
  EXPECT_EQ(placed(Transform2D{0, 0, 0, -1, 1, 0}), 1);     // a quarter turn
  EXPECT_EQ(placed(Transform2D{0, 0, -1, 0, 0, 1}), 1);     // mirrored
  // Slot starts at 0 in each call, and these calls all report through map[1]: 1 after the first
  // new placement, 0 now after a known one, 2 once the 45 degree turn is stored as the second.
  EXPECT_EQ(map[1], 0);
  // Both the sine and the cosine of 45 degrees, about 0.7071, so the matrix below is a pure turn
  // without scaling.
  const float h = std::sqrt(0.5f);
  EXPECT_EQ(placed(Transform2D{0, 0, h, -h, h, h}), 0);     // 45 degrees
  EXPECT_EQ(placements.size(), 2u);
  EXPECT_EQ(map[1], 2);
  // Another design at a known place is a placement of its own.
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(placed(Transform2D{0, 0, 1, 0, 0, 1}, "LID.XRQ"), 0);
  // New placements go to the end. The file name resolves to the same workspace that
  // getWorkspaceForFile returned above, so the pointers can be compared directly.
  EXPECT_EQ(placements.back().workspace, other);
  EXPECT_EQ(placements.front().workspace, design);
  returnItemWalk(&walk);
}

TEST(CollectionSections, EachCallMakesALayerSectionInItsRoot) {
  TreeWorkspace t;
  defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "O3N$");
  setStringVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "O3N$", "Print");
  ItemTreeNode* first = nullptr;
  ItemTreeNode* second = nullptr;
  std::string name;
  // With 1 as the last argument the section goes under the first root, which the call creates; the
  // second stays null. Layer 2 gets number 300, layer 3 below gets 400: one hundred times the
  // layer plus one.
  ItemTreeNode* made = layerCollectionSection(&t.workspace, &first, &second, &name, 2, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(nameOf(first).substr(0, 2), "R ");
  EXPECT_EQ(nameOf(made).substr(0, 3), "L2 ");
  EXPECT_EQ(made->firstNumber, 300);
  made = layerCollectionSection(&t.workspace, &first, &second, &name, 3, 13);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(made->firstNumber, 400);
  EXPECT_EQ(name, "Print");
  // Without a slot for the second root, the call that needs it returns null and does not fall back
  // on the first.
  EXPECT_EQ(layerCollectionSection(&t.workspace, &first, nullptr, &name, 3, 13), nullptr);
  // The roots were made by the calls and are not part of the fixture's tree, so they are freed
  // here, together with the sections below them.
  freeItemTree(&first);
  freeItemTree(&second);
}

TEST(RewriteReferences, ReferencesAreReplacedAndAPickUpOntoItselfGoes) {
  const std::string text = "MOVE (:S:U,1) TO (:S:U,2) ALONG (:S:U,3)";
  const int start2 = int(text.find("(:S:U,2)"));
  const int start3 = int(text.find("(:S:U,3)"));
  // Offsets refer to the original text, where the references start at 5, 17 and 32. The first
  // replacement is one character shorter, so replacing from the left would shift the later two.
  // The empty third replacement leaves its reference alone.
  EXPECT_EQ(rewriteReferences(text, 5, 6, start2, start2 + 1, start3, start3 + 1, "(:G1,1)", "(:G2,1)", ""),
            "MOVE (:G1,1) TO (:G2,1) ALONG (:S:U,3)");
  // An empty first replacement removes its reference and leaves both spaces around it. The second,
  // with offsets 0 and 0, is untouched.
  EXPECT_EQ(rewriteReferences(text, 5, 6, 0, 0, start3, start3 + 1, "", "", "(:G3,1)"),
            "MOVE  TO (:S:U,2) ALONG (:G3,1)");
  const std::string pick = "MOVE (:S:U,1) PICKUP P1 P1 TO Q";
  // The PICKUP goes with both its points and one space, because P1 and P1 are the same; with P1
  // and P2 below it stays.
  EXPECT_EQ(rewriteReferences(pick, 5, 6, 0, 0, 0, 0, "(:G1,1)", "", ""), "MOVE (:G1,1) TO Q");
  const std::string other = "MOVE (:S:U,1) PICKUP P1 P2 TO Q";
  EXPECT_EQ(rewriteReferences(other, 5, 6, 0, 0, 0, 0, "(:G1,1)", "", ""), "MOVE (:G1,1) PICKUP P1 P2 TO Q");
}

TEST(WorkspaceCopy, TheCopyTakesTheHistoryAndTheViewShowsItsOrdinaryLayers) {
  TreeWorkspace source, copy;
  // Two undo groups, the newer first.
  for (int16_t part : {int16_t(2), int16_t(1)}) {
    UndoGroup* group = allocUndoGroup();
    group->partNumber = part;
    group->complete = 1;
    // The old head must be read before it is replaced, or the group would point to itself. Part 2
    // is pushed first, so the list reads 1, 2.
    group->next = source.workspace.undo.undoList;
    if (group->next) group->next->previous = group;
    source.workspace.undo.undoList = group;
  }
  // The groups were linked by hand, so the count has to be set by hand to match them.
  source.workspace.undo.undoCount = 2;
  ItemTreeNode* s = copy.addSection("S", 100);
  copy.addSection("U", 100, s);
  const int16_t classes[3] = {0, 11, 99};
  for (int k = 1; k <= 3; ++k) {
    const std::string name = "O" + std::to_string(k);
    copy.addSection(name.c_str(), int16_t(100 * (k + 1)))->record->sectionClass = classes[k - 1];
  }
  defineVariable(&copy.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL");
  // The value equals the number of O sections made above, O1 to O3.
  setNumberVariable(&copy.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL", 3);
  EngineView view;
  prepareWorkspaceCopy(&source.workspace, &copy.workspace, &view);
  ASSERT_NE(copy.workspace.undo.undoList, nullptr);
  EXPECT_EQ(copy.workspace.undo.undoList->partNumber, 1);
  ASSERT_NE(copy.workspace.undo.undoList->next, nullptr);
  EXPECT_EQ(copy.workspace.undo.undoList->next->partNumber, 2);
  // The back link has to lead to the copy's own head, not to a group of the source.
  EXPECT_EQ(copy.workspace.undo.undoList->next->previous, copy.workspace.undo.undoList);
  EXPECT_EQ(copy.workspace.undo.undoCount, 2);
  EXPECT_EQ(view.sectionCursor.workspace, &copy.workspace);
  // The plot layer (class 11) and the hidden one (99) stay as the view
  // state left them; the ordinary layer is shown.
  EXPECT_TRUE(filterSelectsSectionNamed(&copy.workspace, &view.filter, "O1"));
  freeUndoGroups(&source.workspace, &source.workspace.undo.undoList);
  freeUndoGroups(&copy.workspace, &copy.workspace.undo.undoList);
  resetItemFilter(&view.filter);
}

}  // namespace item_operations_test
}  // namespace
}  // namespace engine
