// The strip pieces of a small layout: one blank with a hole placed on a
// sheet, parted left and right by two stripping rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/layout_blank_outlines.h"
#include "engine/diemaking/strip_computation.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {
namespace strip_computation_test {

// Builds a die layout in a fresh workspace and checks the stages that turn it into strip pieces:
// part and hole outlines, the waste between blank and sheet, and the list a view holds. Tests call
// layout() first, then add rules to the section it returns, because the computation reads what is
// already filed in the tree. The engine status is shared between tests, so it is cleared before
// and after each one. A list stored in the fixture's pieces is freed at teardown; other lists are
// freed by the test or held by the view.
class StripComputation : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace.root = newNamedSectionNode("");
    // The cursor is set from the root, so the new root has to be in place first.
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  }
  void TearDown() override {
    freeStripPieceList(&pieces);
    engineStatus().statusCode.clear();
  }
  ItemTreeNode* section(const char* name, int16_t number, ItemTreeNode* parent) {
    return defineSection(newNamedSectionNode(nullptr), name, number, parent);
  }
  void line(ItemTreeNode* in, Point2D a, Point2D b, int16_t type) {
    LineItem* l = makeLine(a, b);
    l->typeCode = type;
    // Numbers run on across all sections of a test: layout() uses 100 to 1200, so the first rule
    // added after it gets 1300.
    l->number = next_;
    next_ = static_cast<int16_t>(next_ + 100);
    insertItemInSection(&workspace, l, in, nullptr);
  }
  void rectangle(ItemTreeNode* in, float x0, float y0, float x1, float y1, int16_t type) {
    line(in, {x0, y0}, {x1, y0}, type);
    line(in, {x1, y0}, {x1, y1}, type);
    line(in, {x1, y1}, {x0, y1}, type);
    line(in, {x0, y1}, {x0, y0}, type);
  }
  // The layout: sheet 100 x 100, a blank 20..40 x 30..60 with a 10 x 10
  // hole, and the STRIP section.
  ItemTreeNode* layout() {
    ItemTreeNode* l1 = section("L1", 100, workspace.root);
    ItemTreeNode* design = section("D1", 100, l1);
    rectangle(design, 20, 30, 40, 60, 1);
    // The hole has the same section, line type and drawing direction as the blank, so only its
    // position inside the blank sets it apart.
    rectangle(design, 25, 40, 35, 50, 1);
    ItemTreeNode* sheet = section("SHEET", 200, workspace.root);
    rectangle(sheet, 0, 0, 100, 100, 14);
    return section("STRIP", 300, workspace.root);
  }

  int16_t next_ = 100;
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  // Bound to what owned points to, so owned must stay declared before it.
  EngineContext& workspace = *owned;
  StripPiece* pieces = nullptr;
};

TEST_F(StripComputation, PartPiecesAreTheBlankAndItsHole) {
  layout();
  SectionCursor root, l1;
  setSectionCursor(&workspace, workspace.root, &root);
  platform::StatusWord status;
  resolveSectionPathTo(":L1", 3, root, &l1, &status);
  StripPiece* holes = nullptr;
  // Starts at 1 so that the 0 expected below proves the call wrote it.
  int wide = 1;
  StripPiece* parts = buildPartPieces(l1, &holes, &wide);
  EXPECT_EQ(wide, 0);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->next, nullptr);
  EXPECT_EQ(parts->number, 1);
  // 20 x 30 = 600: the blank's outline keeps its full area, and the 10 x 10 hole comes back in the
  // separate list.
  EXPECT_NEAR(itemListSignedArea(parts->outline), 600.0, 0.01);
  ASSERT_NE(holes, nullptr);
  EXPECT_EQ(holes->kind, kPieceStripped);
  EXPECT_NEAR(itemListSignedArea(holes->outline), 100.0, 0.01);
  freeStripPieceList(&parts);
  freeStripPieceList(&holes);
  EXPECT_EQ(maxKnifePatternWidth(&workspace), 0.0f);
}

TEST_F(StripComputation, TwoRulesPartTheWasteIntoTwoPiecesBesideTheHolePiece) {
  ItemTreeNode* strip = layout();
  // Each rule runs from the blank to the sheet's edge at x = 30; together they cut the ring of
  // waste into a left and a right part.
  line(strip, {30, 30}, {30, 0}, 93);
  line(strip, {30, 60}, {30, 100}, 93);
  pieces = computeStripPieces(&workspace, 1, -1.0f, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  std::vector<double> waste;
  int holeCount = 0;
  for (const StripPiece* p = pieces; p; p = p->next) {
    EXPECT_EQ(p->edges, nullptr);
    const double area = itemListSignedArea(p->outline);
    EXPECT_GT(area, 0.0);  // counterclockwise
    if (p->kind == kPieceStripped) {
      ++holeCount;
      EXPECT_NEAR(area, 100.0, 0.05);
    } else {
      // Both parts also reach the back and one side of the sheet, yet touching the front at y = 0
      // keeps them.
      EXPECT_EQ(p->kind, kPieceKept);  // front-edge waste
      waste.push_back(area);
    }
  }
  EXPECT_EQ(holeCount, 1);
  // Sorted so that the check does not depend on the order of the pieces in the list.
  std::sort(waste.begin(), waste.end());
  ASSERT_EQ(waste.size(), 2u);
  // Left of x = 30 the sheet has 30 x 100 = 3000, less the blank's 10 x 30 = 300, which gives
  // 2700; the right side gives 7000 - 300 = 6700.
  EXPECT_NEAR(waste[0], 30.0 * 100 - 10 * 30, 0.05);
  EXPECT_NEAR(waste[1], 70.0 * 100 - 10 * 30, 0.05);
}

TEST_F(StripComputation, NoSheetOrNoStripSectionGivesNoPiecesAndNoError) {
  ItemTreeNode* l1 = section("L1", 100, workspace.root);
  rectangle(section("D1", 100, l1), 20, 30, 40, 60, 1);
  EXPECT_EQ(computeStripPieces(&workspace, 1, -1.0f, nullptr), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // With the sheet added, only the STRIP section is still absent, so each absence is tested by
  // itself.
  rectangle(section("SHEET", 200, workspace.root), 0, 0, 100, 100, 14);
  EXPECT_EQ(computeStripPieces(&workspace, 1, -1.0f, nullptr), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(StripComputation, RuleGenerationIsRefused) {
  layout();
  // The layout is complete here, so the null result comes from the third argument: 0 is refused
  // where the other tests pass -1.
  EXPECT_EQ(computeStripPieces(&workspace, 1, 0.0f, nullptr), nullptr);
  EXPECT_EQ(std::string(engineStatus().statusCode.text.data(), 6), "UICSYS");
}

TEST_F(StripComputation, AManufacturingViewKeepsItsPiecesUntilTheNextRefresh) {
  ItemTreeNode* strip = layout();
  line(strip, {30, 30}, {30, 0}, 93);
  EngineViewPtr view(newEngineView());
  EXPECT_EQ(refreshViewStripPieces(&workspace, view.get()), 0);
  EXPECT_EQ(view->dieOverlays.stripPieces.pieces(), nullptr);
  workspace.mode = 3;
  EXPECT_EQ(refreshViewStripPieces(&workspace, view.get()), 1);
  EXPECT_NE(view->dieOverlays.stripPieces.pieces(), nullptr);
  EXPECT_EQ(refreshViewStripPieces(&workspace, view.get()), 1);
  workspace.mode = 0;
  EXPECT_EQ(refreshViewStripPieces(&workspace, view.get()), 0);
  EXPECT_EQ(view->dieOverlays.stripPieces.pieces(), nullptr);
}

}  // namespace strip_computation_test
}  // namespace
}  // namespace engine
