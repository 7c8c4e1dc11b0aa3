/*
 * Tries drafting commands on a canvas of two parts to learn which part their items would fall in.
 * commandTargetPart answers the part's number, -1 when the items fit no single live part, and 0
 * when the command is refused or fails or the workspace has no parts. The try must leave no trace,
 * so the tests also compare the sections, the view's point, angle and cursor, and the current
 * workspace with what SetUp made. Commands outside the drafting list get counting handlers, which
 * must not be reached.
 */
#include "frontend/command_target_part.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/command_runner.h"
#include "engine/base/engine_status.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/geometry_commands/drawing_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace command_target_part_test {

int forbiddenRuns = 0;
void countRun(const CommandCall&) { ++forbiddenRuns; }

// A canvas of two parts side by side: part 1 over 0..100, part 2 over
// 200..300 (both 0..100 high); the view draws into the main layer ":S:U"
// and stands at (10,10).
class CommandTargetPartTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    workspace.mode = 1;
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
    // The number of parts is held twice, in the variable STDR.NPARTS and in partCount, and the two
    // are set alike.
    ASSERT_EQ(
        setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 2.0f),
        1);
    workspace.partCount = 2;
    ItemTreeNode* s = defineSection(newNamedSectionNode(""), "S", 100, workspace.root);
    layer = defineSection(newNamedSectionNode(""), "U", 100, s);
    ASSERT_NE(layer, nullptr);
    setSectionCursor(&workspace, layer, &view->targetCursor);
    setPart(1, 0.0f, 100.0f);
    setPart(2, 200.0f, 300.0f);
    view->currentPoint = Point2D{10.0f, 10.0f};
    view->currentAngle = 0.5f;
    forbiddenRuns = 0;
    // Handlers are set for these words so that a wrongly admitted command shows up in the counter
    // rather than failing for want of a handler.
    for (const char* word : {"SAVe", "DO", "EXEcute", "DELete", "DL", "COPy"})
      testkit::setCommandHandler(handlerSlot(commandCodeOf(word)), &countRun);
  }
  void setPart(int n, float xmin, float xmax) {
    workspace.parts[size_t(n)].box = BoundingBox{xmin, xmax, 0.0f, 100.0f};
    // A box that is not stale is used as it stands, so these parts need no items of their own.
    workspace.parts[size_t(n)].boxStale = 0;
  }
  void expectUnchanged() {
    // A section left under the layer would mean that the tried command's items were not removed.
    EXPECT_EQ(lookupSection(&workspace, workspace.root, ":S:U:U1"), nullptr);
    EXPECT_EQ(view->currentPoint.x, 10.0f);
    EXPECT_EQ(view->currentPoint.y, 10.0f);
    EXPECT_EQ(view->currentAngle, 0.5f);
    EXPECT_EQ(view->targetCursor.section, layer);
    EXPECT_EQ(currentWorkspace(), nullptr);
  }
  ItemTreeNode* layer = nullptr;
};

TEST_F(CommandTargetPartTest, TheItemsOfTheCommandTellThePartAndAreRemovedAgain) {
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO 20,20"), 1);
  expectUnchanged();
  // From (10,10) the line spans x 10 to 250, beyond part 1's edge at 100. Started at x 210 below,
  // it spans 210 to 250 and lies within part 2's 200 to 300.
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO 250,50"), -1);  // crosses both parts
  expectUnchanged();
  view->currentPoint = Point2D{210.0f, 10.0f};
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "to 250,50"), 2);
  EXPECT_EQ(lookupSection(&workspace, workspace.root, ":S:U:U1"), nullptr);
}

TEST_F(CommandTargetPartTest, WithoutACurrentCachedBoxThePartsSectionsGiveItsBox) {
  // This diagonal is drawn into part 1's own section and gives it the box 0..100. The cached box
  // is then emptied and marked stale, so the answers can only come from the section: a line to x
  // 20 fits, one to x 120 does not.
  ASSERT_EQ(run("FROm 0,0 TO 100,100 ITEMREF (:S:U:P1:U1,1)"), "");
  workspace.parts[1].box = BoundingBox{};
  workspace.parts[1].boxStale = 1;
  view->currentPoint = Point2D{10.0f, 10.0f};
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO 20,20"), 1);
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO 120,20"), -1);
  EXPECT_NE(lookupSection(&workspace, workspace.root, ":S:U:P1:U1"), nullptr);  // the part's own group stays
}

TEST_F(CommandTargetPartTest, ADeletedPartIsNoTarget) {
  setPartDeleted(&workspace, 1, true);
  // The line lies inside part 1's box, so only the deleted mark keeps the part from being the
  // answer.
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO 20,20"), -1);
}

TEST_F(CommandTargetPartTest, AFailedCommandAnswersZero) {
  // TO without a point is on the list and is run, but fails; the view and sections must be put
  // back on this path too.
  EXPECT_EQ(commandTargetPart(&workspace, view.get(), "TO"), 0);
  expectUnchanged();
}

TEST_F(CommandTargetPartTest, AWorkspaceWithoutPartsAnswersZeroWithoutRunningAnything) {
  EngineContext plain{engine::engineServices()};
  constructWorkspace(&plain);
  EXPECT_EQ(commandTargetPart(&plain, view.get(), "TO 20,20"), 0);
  EXPECT_EQ(view->currentPoint.x, 10.0f);
  releaseWorkspace(&plain);
}

TEST_F(CommandTargetPartTest, OnlyDraftingCommandsOfTheListAreRun) {
  // Besides the plain forbidden words, the list holds short and lower-case spellings, an
  // assignment, blank texts, and an allowed TO followed by a second command after a semicolon, a
  // line feed or a carriage return.
  for (const char* text : {"SAVe design.xrq", "DO rm -rf x", "EXE prog", "del all", "DL 1", "COPy 1 FILe x",
                           "TO 1,1;SAVe x", "TO 1,1\nSAVe x", "TO 1,1\rSAVe x", "X = 5", "", "   "}) {
    SCOPED_TRACE(text);
    // The last error is cleared for each text so that UICCON is known to come from this one.
    clearEngineLastError();
    EXPECT_FALSE(isPartProbeCommand(text));
    EXPECT_EQ(commandTargetPart(&workspace, view.get(), text), 0);
    EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), "UICCON");
  }
  EXPECT_EQ(forbiddenRuns, 0);
  expectUnchanged();
  for (const char* text : {"TO 1,1", "  FROm 1,1 TO 2,2", "ARC 1,1", "RECTangle 1,1 2,2", "TEXT \"A\" AT 1,1"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isPartProbeCommand(text));
  }
}

}  // namespace command_target_part_test
}  // namespace
}  // namespace engine
