// Point marks, the position marker, plot symbol sizes and the plot state a
// view keeps.
#include "engine/plot_output/view_marks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_ranges.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace view_marks_test {

// Gives each test a constructed workspace and a new view, neither of them current yet. A test
// makes them current with a CurrentContextScope, which ends before TearDown releases both.
class ViewMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    // The marked lines are reached without naming a workspace, so they are cleared here rather
    // than left to the next test.
    clearMarkedLines();
    view.reset();
    releaseWorkspace(&workspace);
    engineStatus().statusCode.clear();
  }
  int markCount() const {
    int n = 0;
    for (const Item* i = workspace.markState.marks.get(); i; i = i->next) ++n;
    return n;
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(ViewMarksTest, SymbolSizeFollowsTheViewBox) {
  PlotContext plot;
  plot.active = 0;
  EXPECT_FLOAT_EQ(plotSymbolSize(plot), 2.6f);
  plot.active = 1;
  // A box of 100 by 50 gives 1.15, which is 2.3 percent of 50. The same share of 200 would be 4.6,
  // but the taller box below stays at 2.6.
  plot.viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 50.0f};
  EXPECT_NEAR(plotSymbolSize(plot), 1.15f, testkit::kRoundingTolerance);
  plot.viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 200.0f};
  EXPECT_FLOAT_EQ(plotSymbolSize(plot), 2.6f);
  plot.viewBox = emptyBox();
  // An empty box has no size to go by, so the text cell height is used. That height is a shared
  // setting, hence the return to 2.6 at the end.
  setTextCellHeight(3.5f);
  EXPECT_FLOAT_EQ(plotSymbolSize(plot), 3.5f);
  setTextCellHeight(2.6f);
}

TEST_F(ViewMarksTest, MarksNeedAWorkspaceAndAreKeptAsZeroLengthLines) {
  markPoint(Point2D{1.0f, 2.0f});  // no workspace: nothing
  EXPECT_EQ(markCount(), 0);
  CurrentContextScope scope(&workspace, view.get());
  markPoint(Point2D{1.0f, 2.0f});
  markPointType2(Point2D{3.0f, 4.0f});
  // Changes the mark added last: the second one becomes type 3 and the first keeps type 1.
  setLastMarkType(3);
  ASSERT_EQ(markCount(), 2);
  EXPECT_EQ(workspace.markState.marksChanged, 1);
  const LineItem* first = asLine(workspace.markState.marks.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->number, 32767);
  EXPECT_EQ(first->typeCode, 1);
  EXPECT_FLOAT_EQ(first->geometry.end.y, 2.0f);
  EXPECT_EQ(first->next->typeCode, 3);
  LineItem line;
  line.geometry.start = Point2D{0.0f, 0.0f};
  line.geometry.end = Point2D{5.0f, 0.0f};
  line.geometry.radius = -1.0f;
  // Adds a mark for both ends, 2 + 2 = 4, and records the line once in the separate list of marked
  // lines.
  markLineEnds(line);
  EXPECT_EQ(markCount(), 4);
  ASSERT_NE(markedLines(), nullptr);
  EXPECT_EQ(markedLines()->next, nullptr);
}

TEST_F(ViewMarksTest, MarkerFollowsTheItemEndOnceAndOnlyWhenPlotted) {
  CurrentContextScope scope(&workspace, view.get());
  LineItem line;
  line.geometry.start = Point2D{0.0f, 0.0f};
  line.geometry.end = Point2D{0.0f, 4.0f};
  line.geometry.radius = -1.0f;
  view->plotState.showPosition = 1;
  // Showing the position is not enough: until the workspace counts as plotted, the marker stays at
  // the origin.
  followItemEnd(line);  // not plotted: nothing moves
  EXPECT_FLOAT_EQ(view->plotState.position.y, 0.0f);
  workspace.markState.plotted = 1;
  view->plotState.positionShown = 1;
  // The line runs from (0, 0) to (0, 4), so the marker lands on y = 4 and points along the line at
  // a quarter turn, pi / 2. With the marker already shown, the drawn position follows too.
  followItemEnd(line);
  EXPECT_FLOAT_EQ(view->plotState.position.y, 4.0f);
  EXPECT_NEAR(view->plotState.direction, 3.14159265f / 2.0f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(view->plotState.drawnPosition.y, 4.0f);
  refreshPositionMarker();  // nothing changed: nothing drawn
  EXPECT_FLOAT_EQ(view->plotState.drawnDirection, view->plotState.direction);
}

TEST_F(ViewMarksTest, ExtentsComeFromThePixelSize) {
  CurrentContextScope scope(&workspace, view.get());
  view->displayWidth = 1000;
  view->displayHeight = 800;
  resetViewExtents();
  // One pixel counts as 0.29 units: 1000 * 0.29 = 290 and 800 * 0.29 = 232.
  EXPECT_FLOAT_EQ(view->plotState.windowExtent.x, 290.0f);
  EXPECT_FLOAT_EQ(view->plotState.windowExtent.y, 232.0f);
  EXPECT_FLOAT_EQ(view->plotState.windowOrigin.x, 0.0f);
}

TEST_F(ViewMarksTest, SavedPlotStateIsForgottenAndPlotInputGoesBackToTheKeyboard) {
  CurrentContextScope scope(&workspace, view.get());
  PlotContext* plot = newPlotContext();
  plot->viewBox = BoundingBox{0.0f, 20.0f, 0.0f, 10.0f};
  ItemFilter filter;
  initItemFilter(&filter);
  filter.windows = newRangeNode();
  filter.windows->category = kCatWindow;
  // Both links are set to null, so this single window range is the whole list.
  filter.windows->nextCategory = nullptr;
  filter.windows->nextRange = nullptr;
  Transform2D scale2{0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f};
  // The view takes over the plot and the filter's range lists. The caller's pointers are nulled,
  // which keeps them from being freed twice.
  saveViewPlotState(&plot, scale2, &filter, nullptr, SectionCursor{}, nullptr);
  EXPECT_EQ(plot, nullptr);
  EXPECT_EQ(filter.windows, nullptr);  // the lists moved to the view
  EXPECT_NE(view->plotState.plotFilter.windows, nullptr);
  EXPECT_EQ(workspace.markState.plotted, 1);
  // The window box in design coordinates: the view box under the inverse.
  resetItemFilter(&view->plotState.plotFilter);
  float box[4];
  viewWindowBox(box);
  // The saved transform doubles coordinates, so its inverse halves the view box: 20 becomes 10 and
  // 10 becomes 5.
  EXPECT_FLOAT_EQ(box[1], 10.0f);
  EXPECT_FLOAT_EQ(box[3], 5.0f);
  auto& calls = engineGlobals().interpreter.calls;
  // Pretends that a program at level 1 reads its input from the plot, so that the reset has a
  // source to set back to 0.
  calls.executionLevel = 1;
  calls.levelRecords[1].inputSource = 2;
  resetViewPlotState(true);
  // The interpreter state is global; the level goes back to 0 before the checks.
  calls.executionLevel = 0;
  EXPECT_EQ(calls.levelRecords[1].inputSource, 0);
  EXPECT_EQ(workspace.markState.plotted, 0);
  EXPECT_EQ(view->plot, nullptr);
}

}  // namespace view_marks_test
}  // namespace
}  // namespace engine
