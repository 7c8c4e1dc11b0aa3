// A 3D scene whose face 1 lost its outline (one damaged byte of the sample
// scene) opens in the window: the 3D view cannot be set up, the user is
// told that the workspace is corrupted, and the program goes on: the window
// paints, takes a drag, a wheel turn and a tool's command, and closes.
#include <gtest/gtest.h>

#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/modal_script.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/erect_mate_tools.h"

namespace {
namespace damaged_scene_view_test {

struct DamagedSceneViewTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-damaged-", 800, 600);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
};

TEST_F(DamagedSceneViewTest, TheSceneOpensWithTheCorruptionReportedAndTheWindowGoesOn) {
  pal_test::ModalScript script;
  script.expectMessageBox("Corrupted workspace ( NICODW )", IDOK);
  CDocument* doc =
      documents::OpenDocument(*app, write("DAMAGED.X3Q", testkit::writeFoldedCartonWithoutFaceOutline()));
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_FALSE(doc->views().empty());
  auto* view = dynamic_cast<views::C3DView*>(doc->views().front());
  ASSERT_NE(view, nullptr);

  CRect client;
  view->GetClientRect(&client);
  pal::RasterDc dc(client.Width(), client.Height(), RGB(255, 255, 255));
  view->OnDraw(&dc);
  const LPARAM from = MAKELPARAM(200, 200), to = MAKELPARAM(260, 230);
  (void)view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, from);
  (void)view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, to);
  (void)view->SendMessage(WM_LBUTTONUP, 0, to);
  (void)view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), to);
  (void)view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
  pal_test::pump();
  view->OnDraw(&dc);
  // The document stays open with its view; closing it closes the window.
  EXPECT_EQ(doc->views().size(), 1u);
  EXPECT_EQ(script.pending(), 0u);
}

}  // namespace damaged_scene_view_test
}  // namespace
