// Deleting items and sections through command text on a written design.
#include "engine/item_commands/delete_commands.h"

#include <gtest/gtest.h>

#include "item_fixture.h"

namespace engine {
namespace {

using DeleteTest = ItemCommandTest;

TEST_F(DeleteTest, SampleLoads) {
  load(sample());
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1000, 1100, 1200}));
  ASSERT_NE(child("A"), nullptr);
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(DeleteTest, DlOfARangeRenumbersInsteadOfReporting) {
  load(sample());
  ASSERT_EQ(run("DL 3..5"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 600, 700, 800, 1000, 1100, 1200}));
  EXPECT_EQ(window.shown.find("deleted"), std::string::npos);
  // The next item goes into the gap, with room for two before 6.00.
  EXPECT_EQ(view->viewItemNumber, 300);
  EXPECT_EQ(view->viewNumberStep, 100);
  EXPECT_EQ(view->flags[1], 1);
  // The position is the end of item 2.00.
  EXPECT_FLOAT_EQ(view->currentPoint.x, 2.0f);
  EXPECT_FLOAT_EQ(view->currentPoint.y, 1.0f);
  EXPECT_EQ(window.shown, "  Current position: 2, 1\n");
}

TEST_F(DeleteTest, DeleteWritesTheCount) {
  load(sample());
  ASSERT_EQ(run("DELETE 4"), "");
  EXPECT_EQ(window.shown, "  1 item deleted.\n");
  ASSERT_EQ(run("DELETE 1,7..8"), "");
  EXPECT_EQ(window.shown, "  3 items deleted.\n");
  EXPECT_EQ(numbers(top()), (std::vector<int>{200, 300, 500, 600, 1000, 1100, 1200}));
  // Items of a sub-section named by its path.
  ASSERT_EQ(run("DELETEH (A,2)"), "");
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100}));
}

TEST_F(DeleteTest, DlWithoutSelectionIsRefusedAndDeletesNothing) {
  load(sample());
  EXPECT_EQ(run("DL"), "UIKMSL");
  EXPECT_EQ(numbers(top()).size(), 11u);
  EXPECT_EQ(run("DELETE EMBED 'x.xrq'"), "UICSYS");
  EXPECT_EQ(numbers(top()).size(), 11u);
}

TEST_F(DeleteTest, DlAllEmptiesTheSectionsItemsButKeepsSections) {
  load(sample());
  ASSERT_EQ(run("DELETE ALL"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{1000, 1100, 1200}));
  EXPECT_TRUE(numbers(child("A")).empty());
  EXPECT_EQ(window.shown, "  12 items deleted.\n");
}

}  // namespace
}  // namespace engine
