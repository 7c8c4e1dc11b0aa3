// A view entering a workspace's design: its next item number after the last
// item at the view's step, numbering switched off past 300.00, and where
// drawing goes on from the last item.
#include "engine/sections/folded_section.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/view.h"
#include "tree_fixture.h"

namespace engine {
namespace {
namespace folded_section_test {

using testing::numberedLine;
using testing::TreeWorkspace;

struct NextNumberCase {
  const char* what;
  int16_t last;     // the last item's number; 0 for an empty section
  int16_t step;     // the view's default step
  int16_t next;
  uint8_t numbering;
};

TEST(EnterFoldedSection, NextNumberFollowsTheLastItemAtTheStep) {
  const NextNumberCase cases[] = {
      {"4.50 with step 1.00", 450, 100, 500, 1},
      {"a whole number moves a full step", 400, 100, 500, 1},
      {"step 0.10", 455, 10, 460, 1},
      {"an empty section starts at the step", 0, 100, 100, 1},
      {"beyond 300.00 there is no next number", 30000, 100, 0, 0},
  };
  for (const NextNumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    TreeWorkspace tree;
    if (c.last) tree.add(numberedLine(c.last));
    EngineViewPtr view(newEngineView());
    view->defaultNumberStep = c.step;
    view->viewNumberStep = 7;
    enterFoldedSection(&tree.workspace, view.get());
    EXPECT_EQ(view->targetCursor.section, tree.root());
    EXPECT_EQ(view->viewNumberStep, c.step);
    EXPECT_EQ(view->flags[0], 1);
    EXPECT_EQ(view->viewItemNumber, c.next);
    EXPECT_EQ(view->flags[1], c.numbering);
  }
}

TEST(EnterFoldedSection, NextNumberIsRaisedToTheWorkspacesLowestNumber) {
  TreeWorkspace tree;
  tree.add(numberedLine(450));
  tree.workspace.lowestNewItemNumber = 2000;
  EngineViewPtr view(newEngineView());
  enterFoldedSection(&tree.workspace, view.get());
  EXPECT_EQ(view->viewItemNumber, 2000);
  tree.workspace.lowestNewItemNumber = 300;  // below the next number: no change
  enterFoldedSection(&tree.workspace, view.get());
  EXPECT_EQ(view->viewItemNumber, 500);
}

TEST(EnterFoldedSection, ResetPutsWorkspaceCursorsOnTheRoot) {
  TreeWorkspace tree;
  ItemTreeNode* sub = tree.addSection("SUB", 100);
  tree.workspace.currentSection.section = sub;
  resetToFoldedSection(&tree.workspace, nullptr);
  EXPECT_EQ(tree.workspace.currentSection.section, tree.root());
  EXPECT_EQ(tree.workspace.load.baseSection.section, tree.root());
  EXPECT_EQ(tree.workspace.load.hasDesign, 1);
}

// Drawing goes on from the item the next number follows: for a line its
// end, its length and its direction there; with no item, no direction.
TEST(NoteLastItem, TakesTheEndOfTheLastItemBelowTheNextNumber) {
  TreeWorkspace tree;
  tree.add(numberedLine(100, 0.0f));
  auto* text = newItemOf<TextItem>();
  text->number = 300;
  text->placement.position = {5.0f, 6.0f};
  text->placement.angle = 0.25f;
  text->placement.width = 12.0f;
  tree.add(text);
  EngineViewPtr view(newEngineView());
  enterFoldedSection(&tree.workspace, view.get());
  ASSERT_EQ(view->viewItemNumber, 400);
  EXPECT_FLOAT_EQ(view->currentPoint.x, 5.0f);
  EXPECT_FLOAT_EQ(view->currentDistance, 12.0f);
  EXPECT_FLOAT_EQ(view->currentAngle, 0.25f);

  view->viewItemNumber = 250;  // the line 1.00 from (0, 0) to (1, 1)
  noteLastItem(view.get());
  EXPECT_FLOAT_EQ(view->currentPoint.x, 1.0f);
  EXPECT_FLOAT_EQ(view->currentPoint.y, 1.0f);
  EXPECT_NEAR(view->currentAngle, std::atan2(1.0f, 1.0f), 1e-6);

  view->viewItemNumber = 50;
  noteLastItem(view.get());
  EXPECT_FLOAT_EQ(view->currentAngle, 1e11f);
  EXPECT_FLOAT_EQ(view->currentPoint.x, 0.0f);
}

}  // namespace folded_section_test
}  // namespace
}  // namespace engine
