// The dimension tools on a design with a distance dimension, in the running
// program: the preview while the cursor moves, the command a pick sends
// through the geometry manager, the text-position pane and its mode.
#include "ui/tools/dimension_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/item.h"
#include "testkit/design_writer.h"
#include "tests/ui/tools/carton_view.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"

namespace tools_test {
namespace {
namespace dimension_tools_test {

class DimensionTools : public CartonView {
 protected:
  DimensionTools() {
    testkit::DesignWriter d("DIMS");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 60).lineTo(0, 60).lineTo(0, 0);
    d.items().floatsRecord(237, {3.0f}).floatsRecord(238, {0.0f}).floatsRecord(239, {0.0f});
    d.items().dimension(50, 30, 0, {20, 20, 80, 20, 20, 30, 80, 30, 0, 0, 60}, 0, "{V}");
    designFile_ = folder_ + "/DIMS.XRQ";
    testkit::writeFileBytes(designFile_, testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()}));
  }
};

CAdjustDimAlignTool* startTool(CCadView* view, int id) {
  view->SelectTool(id, 1);
  pal_test::pump();
  return dynamic_cast<CAdjustDimAlignTool*>(view->GetCurrentTool(0));
}

std::string statusText(CQNApp& app) {
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  return frame ? frame->StatusBar().GetPaneText(0) : std::string();
}

TEST_F(DimensionTools, TheAlignmentToolPreviewsTheLineThroughThePointAndSendsTheChange) {
  view_->GetSelection()->SelectByText("5", nullptr);  // the distance dimension
  CAdjustDimAlignTool* tool = startTool(view_, kAdjustDimAlignToolId);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(statusText(*app_), "Select the alignment point of the dimensions.");
  EXPECT_EQ(GetCadApp()->GetPickTargets(), 0x100) << "free coordinates while waiting for the point";
  // The preview: the dimension line from x 20 to 80 at the cursor's height.
  move(pixelOf(50, 44));
  move(pixelOf(50, 45));
  const float y = tool->GetLastCursorPoint().y;
  bool lineThrough = false;
  for (const engine::Item* it = tool->GetPreviewItems(); it; it = it->next)
    if (const engine::LineItem* line = engine::asLine(it))
      lineThrough |= std::fabs(line->geometry.start.x - 20) < 0.01f && std::fabs(line->geometry.end.x - 80) < 0.01f &&
                     std::fabs(line->geometry.start.y - y) < 0.01f && std::fabs(line->geometry.end.y - y) < 0.01f;
  EXPECT_TRUE(lineThrough);
  click(pixelOf(50, 45));
  const std::string expected = "change 5.00 level 0 to extend COORD(1.96850*#I,";  // 50 mm in the inch design
  EXPECT_EQ(tool->GetCommandText().rfind(expected, 0), 0u) << tool->GetCommandText();
  EXPECT_EQ(tool->GetStage(), 2);
  // The engine of this edition does not change dimensions: it refuses the
  // line, and the command error names it.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("'" + tool->GetCommandText() + "'"), std::string::npos) << boxes()[0];
}

TEST_F(DimensionTools, TheTextPositionToolFollowsTheDocumentsTextMode) {
  view_->GetSelection()->SelectByText("5", nullptr);
  view_->SetDimensionTextMode(1);
  auto* tool = dynamic_cast<CChangeDimTextPosTool*>(startTool(view_, kChangeDimTextPosToolId));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(statusText(*app_), "Select a new text position for the dimensions.");
  // A distance dimension's text can be extended: the pane shows, on extend.
  ASSERT_TRUE(tool->IsPaneWanted());
  CChangeDimTextPosCtrl* pane = tool->GetControls();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsWindowVisible());
  ASSERT_NE(pane->Button(CChangeDimTextPosCtrl::kExtendButtonId), nullptr);
  EXPECT_EQ(pane->Button(CChangeDimTextPosCtrl::kExtendButtonId)->GetCheck(), BST_CHECKED);
  EXPECT_EQ(tool->PreviewMode(), 4);
  EXPECT_EQ(tool->GetLevelText(), " level 0 to dn position ");
  // The change button takes the mode back to a plain position, also for
  // the document.
  (void)pane->SendMessage(WM_COMMAND, CChangeDimTextPosCtrl::kChangeButtonId, 0);
  EXPECT_EQ(tool->GetTextMode(), 0);
  EXPECT_EQ(view_->GetDimensionTextMode(), 0);
  move(pixelOf(40, 10));
  click(pixelOf(40, 10));
  const std::string head = "change 5.00 level 0 to position COORD(";
  const std::string& command = tool->GetCommandText();
  ASSERT_EQ(command.rfind(head, 0), 0u) << command;
  float x = 0, y = 0;
  ASSERT_EQ(std::sscanf(command.c_str() + head.size(), "%f*#I,%f*#I)", &x, &y), 2) << command;
  EXPECT_NEAR(x * 25.4f, 40, 0.2);  // the pixel the click hit, in inches
  EXPECT_NEAR(y * 25.4f, 10, 0.2);
}

TEST_F(DimensionTools, ResumedWithoutASelectionTheToolFinishes) {
  CAdjustDimAlignTool* tool = startTool(view_, kAdjustDimAlignToolId);
  ASSERT_NE(tool, nullptr);
  tool->Suspend(1);
  tool->Suspend(0);
  EXPECT_EQ(tool->IsFinished(), 1);
  // Nothing was selected: no command was sent.
  EXPECT_TRUE(tool->GetCommandText().empty());
}

}  // namespace dimension_tools_test
}  // namespace
}  // namespace tools_test
