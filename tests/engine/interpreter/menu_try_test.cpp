// MTRY and MRECOVER: the sections a menu made are deleted and the view's
// section and numbering put back.
#include "engine/interpreter/menu_try.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/plot_output/view_marks.h"
#include "engine/session/pull_down_menus.h"
#include "engine/sections/section_cursor.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace menu_try_test {

using testing::numberedLine;

// Runs the try and recover commands against a small section tree and a view with known numbering,
// changes both by hand as a menu would, and checks what recovery undoes. The fixture starts each
// test with the cursor on PANEL, item number 500 and step 100. Its run method sends a command line
// through the engine, while the open try lives in the global interpreter state, which is reset
// before and after each test. The PullDownTest cases stand apart from the fixture and work on the
// pull-down menu registry directly.
struct MenuTryTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  // Initialised from tree, so it must stay declared after it.
  ItemTreeNode* panel = tree.addSection("PANEL", 100);
  EngineViewPtr view{newEngineView()};

  MenuTryTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.interpreter = InterpreterState{};
    setSectionCursor(&tree.workspace, panel, &view->targetCursor);
    view->viewItemNumber = 500;
    view->viewNumberStep = 100;
    view->currentPoint = Point2D{3.0f, 4.0f};
    view->currentAngle = 0.5f;
  }
  ~MenuTryTest() override {
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
  }
  std::string run(const std::string& text) {
    StatusBuffer status;
    runEngineCommand(&tree.workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    // A blank first character means the command succeeded and gives an empty string; otherwise the
    // whole code is returned.
    return code[0] == ' ' ? "" : code;
  }
  std::string targetPath() {
    std::string path;
    cursorPathText(view->targetCursor, &path);
    return path;
  }
};

TEST_F(MenuTryTest, RecoverDeletesTheNamedSectionsAndRestoresTheNumbering) {
  ASSERT_EQ(run("MTRY SNAMES 'NEW1, :PANEL:NEW2' LN"), "");
  EXPECT_EQ(g.interpreter.recovery.menuTrySection, ":PANEL");
  // The menu's work: two sections, another target and numbering.
  tree.addSection("NEW1", 500, panel);
  tree.addSection("NEW2", 600, panel);
  setSectionCursor(&tree.workspace, tree.root(), &view->targetCursor);
  view->viewItemNumber = 900;
  view->currentPoint = Point2D{9.0f, 9.0f};
  // NEW1 sits at 500, the very number to be restored. Recovery succeeds because the sections are
  // deleted before that number is checked; an item still at 500 is refused, as the next test
  // shows.
  ASSERT_EQ(run("MRECOVER"), "");
  EXPECT_FALSE(hasEntry(panel, 500));
  EXPECT_FALSE(hasEntry(panel, 600));
  EXPECT_EQ(targetPath(), ":PANEL");
  EXPECT_EQ(view->viewItemNumber, 500);
  EXPECT_FLOAT_EQ(view->currentPoint.x, 3.0f);
  EXPECT_FLOAT_EQ(view->currentAngle, 0.5f);
  EXPECT_EQ(g.interpreter.recovery.menuTryOpen, 0);
}

TEST_F(MenuTryTest, TheKeptNumberTakenByNowIsRefusedAndSectionOnlyContinuesNumbering) {
  ASSERT_EQ(run("MTRY LN"), "");
  tree.add(numberedLine(500), panel);
  EXPECT_EQ(run("MRECOVER"), "UILEXT");
  // A refused recovery still closes the try.
  EXPECT_EQ(g.interpreter.recovery.menuTryOpen, 0);

  ASSERT_EQ(run("MTRY SN"), "");
  tree.add(numberedLine(700), panel);
  // Recovery must ignore this 100 as well as the 500 held at MTRY: the last item is 700 and the
  // step 100, so numbering goes on at 800.
  view->viewItemNumber = 100;
  ASSERT_EQ(run("MRECOVER"), "");
  EXPECT_EQ(view->viewItemNumber, 800);  // after the section's last item
}

TEST_F(MenuTryTest, RecoverWithoutATryChangesNothingAndANestedTryIsRefused) {
  ASSERT_EQ(run("MRECOVER"), "");
  EXPECT_EQ(view->viewItemNumber, 500);
  ASSERT_EQ(run("MTRY"), "");
  g.interpreter.control.controlLevelCount = 1;  // a block opened after the try
  EXPECT_EQ(run("MTRY"), "UICCON");
  g.interpreter.control.controlLevelCount = 0;
  EXPECT_EQ(run("MTRY SN"), "");  // the open try is closed first
  EXPECT_EQ(g.interpreter.recovery.menuTryKeptSection, 1);
}

}  // namespace menu_try_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace menu_try_test {

TEST_F(MenuTryTest, SelectionAlsoDropsTheMarksTheMenuLeft) {
  for (const bool selection : {false, true}) {
    SCOPED_TRACE(selection);
    ASSERT_EQ(run(selection ? "MTRY SELECTION" : "MTRY"), "");
    // markPoint and menuRecover are called directly, not through run, so the workspace and view
    // have to be made current here.
    CurrentContextScope scope(&tree.workspace, view.get());
    markPoint(Point2D{1.0f, 2.0f});
    ASSERT_NE(tree.workspace.markState.marks, nullptr);
    menuRecover(g);
    EXPECT_EQ(tree.workspace.markState.marks == nullptr, selection);
    // Without SELECTION the mark survives recovery. Left in place, it would satisfy the second
    // pass's ASSERT_NE even if markPoint added nothing.
    tree.workspace.markState.marks.reset();
  }
}

}  // namespace menu_try_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace menu_try_test {

TEST(PullDownTest, DeletingAMenuKeepsTheOthersInOrderAndReusesItsRecord) {
  PullDownRegistry r;
  resetPullDownMenus(r);
  PullDownMenu* a = beginPullDown(r, " A ");
  PullDownMenu* b = beginPullDown(r, "B");
  PullDownMenu* c = beginPullDown(r, "C");
  // The count is one past the last menu: the three menus lie in slots 1 to 3.
  ASSERT_EQ(r.count, 4);
  EXPECT_EQ(findPullDown(r, "A  "), a);
  // Deleting B moves C from slot 3 to slot 2, but B's record stays allocated, so the pointer b can
  // still be used below.
  deletePullDown(r, "B");
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.menus[1].get(), a);
  EXPECT_EQ(r.menus[2].get(), c);
  EXPECT_EQ(findPullDown(r, "B"), nullptr);
  EXPECT_EQ(beginPullDown(r, "D"), b);  // the record is reused
  EXPECT_EQ(b->name, "D");
}

TEST(PullDownTest, UnwoundLevelsDropTheCompleteMenusTheyMade) {
  EngineGlobals& g = engineGlobals();
  g.interpreter = InterpreterState{};
  PullDownRegistry& r = pullDownMenus();
  resetPullDownMenus(r);
  beginPullDown(r, "OLD")->state = kPullDownComplete;
  g.interpreter.calls.levelRecords[0].inputLevelValue = 1;  // the input level keeps menu 1
  beginPullDown(r, "NEW")->state = kPullDownComplete;
  beginPullDown(r, "DEFINING");  // still being defined: kept
  // OLD is in slot 1, within what the level keeps. NEW and DEFINING lie above it, and of these two
  // only the complete one goes.
  deleteLevelPullDowns(g);
  EXPECT_NE(findPullDown(r, "OLD"), nullptr);
  EXPECT_EQ(findPullDown(r, "NEW"), nullptr);
  EXPECT_NE(findPullDown(r, "DEFINING"), nullptr);
  resetPullDownMenus(r);
  g.interpreter = InterpreterState{};
}

}  // namespace menu_try_test
}  // namespace
}  // namespace engine
