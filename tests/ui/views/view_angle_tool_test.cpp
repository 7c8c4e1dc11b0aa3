// The view-angle tool on the sample folded carton in the main frame: it
// runs over the working tool, its sliders show and set the camera's view
// angle, elevation and roll, the arrows step the camera, a drag turns it
// and keeps turning while the button is held, and a quick view turns it at
// once.
#include "ui/views/view_angle_tool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/view.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {
namespace view_angle_tool_test {

constexpr float kRadian = 0.017453292f;

struct ViewAngleToolTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-viewang-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    view->SelectTool(views::k3DViewAngleToolId, TRUE);
    tool = dynamic_cast<views::C3DViewAngTool*>(view->ToolManager3D().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  const engine::Camera& camera() { return view->GetPlotContext()->view3d.camera; }
  bool modified() { return view->GetDocument()->IsModified() != FALSE; }

  views::C3DView* view = nullptr;
  views::C3DViewAngTool* tool = nullptr;
};

TEST_F(ViewAngleToolTest, RunsOverTheWorkingToolAndShowsTheCamera) {
  EXPECT_EQ(tool->GetLevel(), 3);
  EXPECT_EQ(tool->IsFinished(), 0);
  // The sliders stand in the tool bar and read the camera (30, 30, 0).
  ASSERT_NE(tool->AngleSlider().GetSafeHwnd(), nullptr);
  ASSERT_NE(tool->RollSlider().GetSafeHwnd(), nullptr);
  EXPECT_EQ(tool->AngleSlider().ValueText(), "30");
  EXPECT_EQ(tool->ElevationSlider().ValueText(), "30");
  EXPECT_EQ(tool->RollSlider().ValueText(), "0");
  EXPECT_EQ(tool->GetFocusedSlider(), &tool->AngleSlider());
  // Its camera went into the view's history.
  EXPECT_GE(view->FindCameraInHistory(camera()), 0);

  // Once finished, the working tool takes over again.
  tool->MarkFinished();
  view->ToolManager3D().ResumeAfterFinished();
  EXPECT_EQ(view->ToolManager3D().GetCurrentToolId(), views::k3DSelectToolId);
}

TEST_F(ViewAngleToolTest, SlidersSetTheAnglesAndTheRollApart) {
  const float roll = camera().roll;
  const float elevation = camera().elevation;
  // A dragged thumb draws quickly, and only the angle pair moves.
  tool->OnSliderTracking(&tool->AngleSlider(), 90.0f);
  EXPECT_NEAR(camera().azimuth, 90.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, elevation, testkit::kRoundingTolerance);
  EXPECT_EQ(camera().roll, roll);
  EXPECT_EQ(view->FinalPictureFlag(), 0);
  // The elevation slider sends both angles, the angle kept.
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->OnSliderChanged(&tool->ElevationSlider(), -45.0f);
  EXPECT_NEAR(camera().azimuth, 90.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, -45.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_EQ(view->FinalPictureFlag(), 1);
  EXPECT_TRUE(modified());
  // The roll goes by itself.
  tool->OnSliderChanged(&tool->RollSlider(), 20.0f);
  EXPECT_NEAR(camera().roll, 20.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().azimuth, 90.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, -45.0f * kRadian, testkit::kRoundingTolerance);
}

TEST_F(ViewAngleToolTest, ArrowsStepTheCamera) {
  // Left and right turn about the screen's vertical (the elevation moves
  // far less than a degree), down and up tilt by one degree (the azimuth
  // stays).
  struct Case {
    UINT key;
    bool turns;
  };
  for (const Case& c :
       {Case{VK_LEFT, true}, Case{VK_RIGHT, true}, Case{VK_DOWN, false}, Case{VK_UP, false}}) {
    const engine::Camera before = camera();
    tool->OnKeyDown(view, c.key, 1, 0);
    if (c.turns) {
      EXPECT_NE(camera().azimuth, before.azimuth) << c.key;
      EXPECT_NEAR(camera().elevation, before.elevation, testkit::kChainedTolerance) << c.key;
    } else {
      EXPECT_NEAR(std::fabs(camera().elevation - before.elevation), kRadian, testkit::kComputedTolerance)
          << c.key;
      EXPECT_NEAR(camera().azimuth, before.azimuth, testkit::kRoundingTolerance) << c.key;
    }
    EXPECT_EQ(view->FinalPictureFlag(), 1);
    // The sliders follow.
    EXPECT_NEAR(tool->Angle(), std::fmod(camera().azimuth / kRadian + 360.0f, 360.0f), 1e-2f);
    EXPECT_NEAR(tool->Elevation(), camera().elevation / kRadian, 1e-2f);
  }
  // Left and right undo each other.
  const engine::Camera before = camera();
  tool->OnKeyDown(view, VK_LEFT, 1, 0);
  tool->OnKeyDown(view, VK_RIGHT, 1, 0);
  EXPECT_NEAR(camera().azimuth, before.azimuth, testkit::kComputedTolerance);
  // Other keys do nothing.
  tool->OnKeyDown(view, 'A', 1, 0);
  EXPECT_NEAR(camera().azimuth, before.azimuth, testkit::kComputedTolerance);
}

TEST_F(ViewAngleToolTest, ADragTurnsTheViewAndKeepsTurningWhileHeld) {
  const auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  const engine::Camera start = camera();
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(300, 200));
  EXPECT_EQ(tool->TimerId(), static_cast<UINT_PTR>(views::k3DViewAngleToolId));
  EXPECT_EQ(view->FinalPictureFlag(), 0);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(360, 200));
  const engine::Camera moved = camera();
  EXPECT_NE(moved.azimuth, start.azimuth);
  EXPECT_NEAR(tool->Angle(), std::fmod(moved.azimuth / kRadian + 360.0f, 360.0f), 1e-2f);
  // The timer repeats the drag for the held point (a turn measured from
  // the press); another timer id does not.
  engine::Camera& live = view->GetPlotContext()->view3d.camera;
  live.azimuth = start.azimuth;
  tool->OnTimer(tool->TimerId() + 1);
  EXPECT_EQ(camera().azimuth, start.azimuth);
  tool->OnTimer(tool->TimerId());
  EXPECT_NEAR(camera().azimuth, moved.azimuth, testkit::kRoundingTolerance);
  view->SendMessage(WM_LBUTTONUP, 0, at(360, 200));
  EXPECT_EQ(tool->TimerId(), 0u);
  EXPECT_EQ(view->FinalPictureFlag(), 1);
  const engine::Camera released = camera();
  // Without the button the tool turns nothing.
  view->SendMessage(WM_MOUSEMOVE, 0, at(400, 250));
  EXPECT_EQ(camera().azimuth, released.azimuth);
}

TEST_F(ViewAngleToolTest, AQuickViewTurnsTheCameraAtOnce) {
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->ApplyQuickView(45.0f, 20.0f, 0.0f);
  EXPECT_NEAR(camera().azimuth, 45.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, 20.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().roll, 0.0f, 1e-6f);
  EXPECT_EQ(tool->AngleSlider().ValueText(), "45");
  EXPECT_EQ(tool->ElevationSlider().ValueText(), "20");
  EXPECT_TRUE(modified());
}

}  // namespace view_angle_tool_test
}  // namespace
