// NEW, SECtion and OLD on the fixture's design: the numbers new sections
// take, the view's place and numbering after entering a section, the
// confirmation lines and when they are written, and failures that leave the
// view where it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace section_commands_test {

class SectionCommandsTest : public DesignFixture {
 protected:
  void TearDown() override {
    setLevels(0, 0);
    DesignFixture::TearDown();
  }
  void setLevels(int execution, int input) {
    engineGlobals().interpreter.calls.executionLevel = static_cast<int16_t>(execution);
    engineGlobals().interpreter.calls.inputLevel = static_cast<int16_t>(input);
  }
  // The view enters the section with numbering off, as after moving about.
  void enter(ItemTreeNode* node) {
    setSectionCursor(&workspace, node, &view->targetCursor);
    view->flags[1] = 0;
    view->viewItemNumber = 0;
  }
  // A command whose text parameter is name, run as a program would run it.
  std::string runNamed(const char* command, const std::string& name) {
    return runParsed(command, {{option::kLeadingArgument, {}, {name}}});
  }
  ItemTreeNode* child(ItemTreeNode* parent, const char* name) { return lookupSection(&workspace, parent, name); }
  std::string path() {
    std::string text;
    cursorPathText(view->targetCursor, &text);
    return text;
  }
};

// NEW inside section A (5.00 of the root) puts the new section after A in
// the root: at a multiple of the step that leaves room before the root's
// next entry, else at the next whole number.
TEST_F(SectionCommandsTest, NewFollowsTheCurrentSectionInItsParent) {
  struct Case {
    const char* what;
    int following;  // the root's next entry after A; 0 none
    const char* status;
    int number;     // of the new section
  } cases[] = {
      {"room for two before 8.00", 800, "", 600},
      {"nothing after A", 0, "", 600},
      {"two free numbers before 5.03", 503, "", 501},
      {"5.01 taken", 501, "UILSPA", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemTreeNode* a = section(workspace.root, "A", 500);
    if (c.following) section(workspace.root, "NEXT", c.following);
    enter(a);
    window.text.clear();
    EXPECT_EQ(run("NEW B"), c.status);
    ItemTreeNode* b = child(workspace.root, "B");
    if (c.number) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->firstNumber, c.number);
      EXPECT_EQ(view->targetCursor.section, b);
      EXPECT_EQ(view->flags[1], 1);
      EXPECT_EQ(view->viewItemNumber, 100);
      EXPECT_EQ(window.text, "  Section :B created.\n");
    } else {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(view->targetCursor.section, a);  // the view stays in A
      EXPECT_EQ(view->flags[1], 0);
      EXPECT_EQ(window.text.find("created"), std::string::npos) << window.text;
    }
    freeItemTree(&workspace.root);
    workspace.root = newNamedSectionNode("");
  }
}

TEST_F(SectionCommandsTest, NewAtTheRootUsesTheViewsNextNumberAndKeepsTheAttributes) {
  view->flags[1] = 1;
  view->viewItemNumber = 300;
  ASSERT_EQ(run("NEW G CLAss 1005 STROKE 3 SWIDth 0.5"), "");
  ItemTreeNode* g = child(workspace.root, "G");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->firstNumber, 300);
  EXPECT_EQ(g->record->sectionClass, 1005);
  EXPECT_EQ(g->record->marginMode, 3);
  EXPECT_FLOAT_EQ(g->record->margin, 0.5f);
  EXPECT_EQ(path(), ":G");

  // Past the last item number there is no number for it.
  ItemTreeNode* last = section(workspace.root, "LAST", 30000);
  enter(last);
  EXPECT_EQ(run("NEW H"), "UILCUR");
  EXPECT_EQ(view->targetCursor.section, last);
}

TEST_F(SectionCommandsTest, ANameInUseOrABadNameIsRefused) {
  section(workspace.root, "A", 200);
  view->flags[1] = 1;
  view->viewItemNumber = 300;
  EXPECT_EQ(run("NEW A"), "USNDEF");
  EXPECT_EQ(runNamed("SECtion", "A"), "USNDEF");
  EXPECT_EQ(runNamed("NEW", "ELEVENCHARS"), "USNLNG");
  EXPECT_EQ(runNamed("NEW", "A:B"), "UISNAM");
  EXPECT_EQ(view->targetCursor.section, workspace.root);
  EXPECT_EQ(view->viewItemNumber, 300);
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 201), 30001);  // nothing was added
}

TEST_F(SectionCommandsTest, SectionGoesInsideTheCurrentSectionUpTo54Levels) {
  ItemTreeNode* deepest = workspace.root;
  for (int level = 2; level <= 53; ++level)
    deepest = section(deepest, ("S" + std::to_string(level)).c_str(), 100);
  setSectionCursor(&workspace, deepest, &view->targetCursor);
  view->flags[1] = 1;
  view->viewItemNumber = 200;
  window.text.clear();
  ASSERT_EQ(run("SECtion X"), "");
  ItemTreeNode* x = child(deepest, "X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->firstNumber, 200);
  EXPECT_EQ(view->targetCursor.section, x);
  EXPECT_EQ(window.text.rfind("  section :S2:S3:", 0), 0u) << window.text;
  EXPECT_NE(window.text.find(":S53:X created.\n"), std::string::npos) << window.text;

  // The view is now at level 54.
  EXPECT_EQ(run("SECtion Y"), "UWSLEV");
  EXPECT_EQ(view->targetCursor.section, x);
}

TEST_F(SectionCommandsTest, MessagesOnlyAtTheTopLevel) {
  view->flags[1] = 1;
  view->viewItemNumber = 100;
  setLevels(1, 1);
  EXPECT_EQ(runNamed("NEW", "A"), "");
  EXPECT_EQ(runNamed("SECtion", "B"), "");
  EXPECT_EQ(runNamed("OLD", ":"), "");
  EXPECT_EQ(window.text, "");
  // OLD answers the terminal even while a program runs.
  setLevels(1, 0);
  EXPECT_EQ(runNamed("OLD", ":A:B"), "");
  EXPECT_EQ(window.text.rfind("  Section :A:B entered.\n", 0), 0u) << window.text;
}

// With NEWOLAY on, NEW and SECtion of an empty layer section at the root
// enter it instead of failing.
TEST_F(SectionCommandsTest, NewolayEntersAnEmptyLayerSection) {
  ItemTreeNode* o1 = section(workspace.root, "O1", 200);
  ItemTreeNode* o2 = section(workspace.root, "O2", 300);
  line(o2, 100, {0, 0}, {1, 0});
  view->flags[1] = 1;
  view->viewItemNumber = 400;
  EXPECT_EQ(run("NEW O1"), "USNDEF");  // the switch is off

  workspace.statementSwitches.reuseOverlaySections = 1;
  window.text.clear();
  ASSERT_EQ(run("NEW O1"), "");
  EXPECT_EQ(view->targetCursor.section, o1);
  EXPECT_EQ(window.text.rfind("  Section :O1 entered.\n", 0), 0u) << window.text;
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 301), 30001);  // no new section

  setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  EXPECT_EQ(run("SECtion O1"), "");
  EXPECT_EQ(view->targetCursor.section, o1);
  setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  EXPECT_EQ(run("NEW O2"), "USNDEF");  // O2 holds an item
}

TEST_F(SectionCommandsTest, OldRestartsNumberingAfterTheLastItem) {
  struct Case {
    int last;
    int next;
  } cases[] = {{700, 800}, {750, 800}, {100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    ItemTreeNode* a = section(workspace.root, "A", 500);
    line(a, c.last, {0, 0}, {3, 4});
    ASSERT_EQ(run("OLD A"), "");
    EXPECT_EQ(view->targetCursor.section, a);
    EXPECT_EQ(view->flags[1], 1);
    EXPECT_EQ(view->viewItemNumber, c.next);
    testkit::expectNear(view->currentPoint, {3, 4},
                        testkit::kComputedTolerance);  // the pen goes on from the last item
    freeItemTree(&workspace.root);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  }
}

TEST_F(SectionCommandsTest, OldNumberingLimitsAndCp) {
  ItemTreeNode* a = section(workspace.root, "A", 500);
  line(a, 200, {0, 0}, {3, 4});
  workspace.lowestNewItemNumber = 1000;
  view->currentPoint = Point2D{7, 7};
  ASSERT_EQ(run("OLD A CP"), "");
  EXPECT_EQ(view->viewItemNumber, 1000);  // raised to the workspace's start
  testkit::expectNear(view->currentPoint, {7, 7}, testkit::kComputedTolerance);  // CP keeps the pen

  ItemTreeNode* full = section(workspace.root, "FULL", 600);
  line(full, 30000, {0, 0}, {1, 1});
  ASSERT_EQ(run("OLD :FULL"), "");
  EXPECT_EQ(view->targetCursor.section, full);
  EXPECT_EQ(view->flags[1], 0);
  EXPECT_EQ(view->viewItemNumber, 0);
}

TEST_F(SectionCommandsTest, OldTopSectionMessageAndFailures) {
  ItemTreeNode* a = section(workspace.root, "A", 500);
  line(workspace.root, 900, {0, 0}, {2, 1});
  enter(a);
  window.text.clear();
  ASSERT_EQ(run("old :"), "");
  EXPECT_EQ(view->targetCursor.section, workspace.root);
  EXPECT_EQ(window.text.rfind("  Top section entered.\n  Current position:    2.00,", 0), 0u) << window.text;

  enter(a);
  view->viewItemNumber = 123;
  EXPECT_NE(run("OLD NOSUCH"), "");
  EXPECT_EQ(view->targetCursor.section, a);
  EXPECT_EQ(view->viewItemNumber, 123);

  freeItemTree(&workspace.root);
  view->targetCursor = SectionCursor{};
  EXPECT_EQ(run("OLD :"), "UWSCUR");
  EXPECT_EQ(run("NEW A"), "UWSCUR");
  EXPECT_EQ(run("SECtion A"), "UWSCUR");
}

// With ITEMREF the name is a prefix: the section takes the referenced place
// and is named by the prefix and its number.
// A section path held in a text (the print dialog puts the view back in the
// section it saved this way) goes to OLD as a bracketed text; a quoted text
// alone is not a section name.
TEST_F(SectionCommandsTest, OldTakesAPathGivenAsBracketedText) {
  ItemTreeNode* a = section(workspace.root, "A", 500);
  ItemTreeNode* b = section(a, "B", 300);
  ASSERT_EQ(run("OLD [\":A:B\"]"), "");
  EXPECT_EQ(view->targetCursor.section, b);
  EXPECT_EQ(path(), ":A:B");
  enter(workspace.root);
  ASSERT_EQ(run("OLD :A"), "");
  EXPECT_EQ(view->targetCursor.section, a);
  enter(workspace.root);
  EXPECT_NE(run("OLD \":A\""), "");
  EXPECT_EQ(view->targetCursor.section, workspace.root);
}

TEST_F(SectionCommandsTest, SectionWithItemrefMakesANumberedSectionThere) {
  ItemTreeNode* a = section(workspace.root, "A", 500);
  window.text.clear();
  ASSERT_EQ(run("SECtion PA ITEMREF (:A,7) CLAss 908"), "");
  ItemTreeNode* pa = child(a, "PA7");
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->firstNumber, 700);
  EXPECT_EQ(pa->record->sectionClass, 908);
  EXPECT_EQ(view->targetCursor.section, pa);
  EXPECT_EQ(view->flags[1], 1);
  EXPECT_EQ(view->viewItemNumber, 100);
  EXPECT_EQ(window.text, "  section :A:PA7 created.\n");
  EXPECT_EQ(run("SECtion TENCHARSXX ITEMREF (:A,8)"), "USNLNG");  // a prefix has at most nine
}

}  // namespace section_commands_test
}  // namespace
}  // namespace engine
