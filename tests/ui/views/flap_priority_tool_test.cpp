// The tab priority tool: its prompts by the engine's answer, and its clicks
// on the sample folded carton in the main frame (no tab of the carton lies
// on another one).
#include "ui/views/flap_priority_tool.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/frame3d.h"
#include "engine/context/view.h"
#include "fold/model/face.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene3d.h"
#include "view3d/camera/projection.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {
namespace flap_priority_tool_test {

TEST(FlapPriorityPrompts, ByAnswerAndClosureKind) {
  three_d_frame::ThreeDFrameTest::SetUpTestSuite();
  const std::string select = LoadResourceString(25026);
  ASSERT_FALSE(select.empty());
  struct Case {
    int32_t state;
    UINT text;
  } cases[] = {{0, 25026}, {1, 25026}, {2, 25027}, {3, 25028},
               {4, 20535}, {5, 20536}, {7, 25026}, {-1, 25026}};
  for (const Case& c : cases)
    EXPECT_EQ(views::FlapPriorityPrompt(c.state, 0), LoadResourceString(c.text)) << c.state;

  struct Kind {
    int32_t kind;
    UINT name;
  } kinds[] = {{0, 21952},  {1, 20680},  {9, 29790}, {10, 29791}, {11, 29792}, {12, 29793},
               {13, 29854}, {14, 23430}, {2, 29789}, {8, 29789},  {15, 29789}, {-1, 29789}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(views::ClosureKindNameId(k.kind), k.name) << k.kind;
    EXPECT_EQ(views::FlapPriorityPrompt(6, k.kind),
              LoadResourceString(20743) + " " + LoadResourceString(k.name));
  }
}

struct FlapPriorityToolTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-tabprio-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    view->SelectTool(views::k3DFlapPriorityToolId, TRUE);
    tool = dynamic_cast<views::CFlapPriorityTool*>(view->ToolManager3D().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  std::string pane(int index) { return frame->StatusBar().GetPaneText(index); }
  // Where the middle of the carton's back panel (face 2) lies in the window.
  CPoint panelPixel() {
    const fold::Face* face = fold::getNthFace(fold::sceneOf(view->GetWorkspace())->designs->faces, 2);
    engine::Point3D p;
    engine::transformPoint2DTo3D(engine::Point2D{80, 60}, face->frame, &p);
    float x = 0, y = 0;
    (void)render::projectToScreen(view->GetPlotContext()->view3d.camera, nullptr, p, &x, &y);
    return CPoint(static_cast<int>(x), static_cast<int>(y));
  }

  views::C3DView* view = nullptr;
  views::CFlapPriorityTool* tool = nullptr;
};

TEST_F(FlapPriorityToolTest, EachClickAsksForTheTabThereAndTellsTheAnswer) {
  EXPECT_EQ(tool->GetCommandId(), 25918);
  EXPECT_EQ(tool->IsFinished(), 0);
  EXPECT_EQ(GetCadApp()->GetPickTargets(), views::CFlapPriorityTool::kSnapMode);
  EXPECT_EQ(tool->GetSnapFlags() & 0x2, 0x2);

  // Away from the carton: nothing there.
  tool->OnLButtonUp(view, 0, CPoint(2, 2));
  EXPECT_EQ(tool->State(), 0);
  EXPECT_EQ(pane(0), LoadResourceString(25026));

  // On a panel that no other tab lies on.
  const CPoint panel = panelPixel();
  tool->OnLButtonUp(view, 0, panel);
  EXPECT_EQ(tool->State(), 2);
  EXPECT_EQ(pane(0), LoadResourceString(25027));
  EXPECT_EQ(tool->IsFinished(), 0);  // every click stands alone

  // Refreshed while the mouse is away from the view: no pick, the prompt
  // of the last answer.
  tool->Refresh();
  EXPECT_EQ(tool->State(), 2);
  EXPECT_EQ(GetCadApp()->GetPickTargets(), views::CFlapPriorityTool::kSnapMode);
}

}  // namespace flap_priority_tool_test
}  // namespace
