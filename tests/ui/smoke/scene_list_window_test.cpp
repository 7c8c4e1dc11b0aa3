// The scene list and View Options as a user sees them, on a real X server:
// the sample folded carton listed in the main frame's scene list, a click on
// its item highlighting it there and marking it in the 3D view, and the View
// Options dialog shown with its controls, switching the view to wireframe.
// Each is checked on the X server's own picture of the screen; the pictures
// go into the folder ZOREZA_SHOT_DIR names, when set, for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QThread>
#include <QWidget>
// The engine's records use these words as names.
#undef slots
#undef signals
#undef emit

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_selection.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/system_colors.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/viewcore/stage.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"
#include "ui/views/view_mode_panel.h"
#include "ui/views/view_options_dlg.h"

namespace {

// Rounds of the loop with short waits, so that the X server has mapped,
// exposed and drawn what was shown.
void settle(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    pal_test::pump();
    QThread::msleep(15);
  }
}

// The widget's pixels as the X server shows them; written into
// ZOREZA_SHOT_DIR under the name when that is set.
QImage shotOf(QWidget* widget, const char* name) {
  settle();
  const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  QImage picture = pal_test::grabXServerScreen(area);
  if (const char* dir = std::getenv("ZOREZA_SHOT_DIR"); dir != nullptr && !picture.isNull())
    (void)picture.save(QString::fromLocal8Bit(dir) + "/" + name + ".png", "PNG");
  return picture;
}

template <class Test>
int countPixels(const QImage& picture, const QRect& area, Test&& test) {
  int n = 0;
  for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x)
      if (test(picture.pixel(x, y))) ++n;
  return n;
}

bool near(QRgb pixel, COLORREF colour) {
  return std::abs(qRed(pixel) - static_cast<int>(colour & 0xFF)) < 12 &&
         std::abs(qGreen(pixel) - static_cast<int>((colour >> 8) & 0xFF)) < 12 &&
         std::abs(qBlue(pixel) - static_cast<int>((colour >> 16) & 0xFF)) < 12;
}
bool white(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }
// The purple of the selection box and its handles.
bool purple(QRgb pixel) { return qRed(pixel) > 90 && qBlue(pixel) > 90 && qGreen(pixel) < 60; }

struct SceneListWindow : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    views::InstallScenePartsBar();
    openFrame("zrz-listwin-", 1100, 760);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    settle();
    bar = views::FindScenePartsBar(view);
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    closeFrame();
    CStage::SetScenePartsBinder(nullptr);
    CMainFrame::SetScenePartsBarMaker(nullptr);
    ThreeDFrameTest::TearDown();
  }
  QImage viewShot(const char* name) {
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return shotOf(static_cast<QWidget*>(view->nativeWidget()), name);
  }

  views::C3DView* view = nullptr;
  views::C3DScenePartsBar* bar = nullptr;
};

// The scene list command shows the list with the carton under the scene's
// name; a click on the carton's item highlights the item and marks the
// carton in the view with its selection box.
TEST_F(SceneListWindow, AClickOnTheCartonInTheListMarksItInTheView) {
  ASSERT_TRUE(frame->OnCmdMsg(views::kSceneListCommand, CN_COMMAND, nullptr, nullptr));
  settle();
  ASSERT_TRUE(bar->IsVisible());
  views::C3DScenePartsTreeCtrl& tree = bar->GetControlWindow()->Tree();
  HTREEITEM root = tree.GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.GetItemText(root), "CARTON.X3Q");
  HTREEITEM carton = tree.ItemAt(1);
  ASSERT_NE(carton, nullptr);
  EXPECT_EQ(tree.GetParentItem(carton), root);

  const QImage before = viewShot("list_before");
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(countPixels(before, before.rect(), purple), 0);

  auto* treeWidget = static_cast<QWidget*>(tree.nativeWidget());
  ASSERT_NE(treeWidget, nullptr);
  QWidget* viewport = treeWidget->findChild<QWidget*>("qt_scrollarea_viewport");
  if (viewport == nullptr) viewport = treeWidget;
  RECT r{};
  ASSERT_TRUE(tree.GetItemRect(carton, &r, TRUE));
  const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
    settle(3);
  }
  EXPECT_TRUE(tree.IsItemSelected(carton));
  EXPECT_EQ(fold::sceneOf(view->GetWorkspace())->designs->state[fold::kStateSelection], fold::kMarkSelected);

  // The item is drawn in the highlight while the list has the focus.
  const QImage list = shotOf(viewport, "list_selected");
  const QRect text(r.left, r.top, r.right - r.left, r.bottom - r.top);
  const COLORREF highlight = pal::GetSysColor(pal::COLOR_HIGHLIGHT);
  EXPECT_GT(countPixels(list, text, [&](QRgb p) { return near(p, highlight); }), text.width() * text.height() / 3);

  const QImage after = viewShot("list_view_marked");
  EXPECT_GT(countPixels(after, after.rect(), purple), 100);
}

// View Options shows its panel with the drawing modes, switches and buttons;
// choosing wireframe and OK leaves the faces unfilled in the view.
TEST_F(SceneListWindow, ViewOptionsShowsItsControlsAndSwitchesToWireframe) {
  const QImage solid = viewShot("options_solid");
  ASSERT_FALSE(solid.isNull());
  const int filled = countPixels(solid, solid.rect(), [](QRgb p) { return !white(p); });
  ASSERT_GT(filled, solid.width() * solid.height() / 10);

  pal_test::ModalScript script;
  bool shown = false;
  script.expectDialog(views::CViewOptionsDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    dialog.ShowWindow(SW_SHOW);
    settle();
    auto& options = dynamic_cast<views::CViewOptionsDlg&>(dialog);
    views::C3DViewModeCtrl& panel = options.Panel();
    // Every drawing mode, the switches and the three buttons are on the
    // screen, inside the dialog.
    auto* dialogWidget = static_cast<QWidget*>(dialog.nativeWidget());
    const QImage picture = shotOf(dialogWidget, "options_dialog");
    shown = !picture.isNull();
    const QRect inside(dialogWidget->mapToGlobal(QPoint(0, 0)), dialogWidget->size());
    for (UINT id : {2426u, 2427u, 2428u, 2429u, 2430u, 2456u, 2457u, 2458u, 7129u, 6168u, 2460u}) {
      CWnd* control = panel.GetDlgItem(id);
      EXPECT_NE(control, nullptr) << id;
      if (control == nullptr) continue;
      auto* widget = static_cast<QWidget*>(control->nativeWidget());
      EXPECT_TRUE(widget->isVisible()) << id;
      const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
      EXPECT_TRUE(inside.contains(place)) << id;
      EXPECT_GT(place.width(), 8) << id;
    }
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), views::CViewOptionsDlg::kApply}) {
      CWnd* button = dialog.GetDlgItem(id);
      EXPECT_NE(button, nullptr) << id;
      if (button == nullptr) continue;
      EXPECT_TRUE(static_cast<QWidget*>(button->nativeWidget())->isVisible()) << id;
    }
    // The panel is drawn: its face is not the white of an empty window.
    const QRect face(QPoint(0, 0), picture.size());
    EXPECT_GT(countPixels(picture, face, [](QRgb p) { return !white(p); }), face.width() * face.height() / 2);
    panel.CheckDlgButton(views::C3DViewModeCtrl::kDrawingModeFirst, BST_UNCHECKED);
    panel.CheckDlgButton(views::C3DViewModeCtrl::kDrawingModeFirst + 4, BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, IDOK);
    return dialog.ended() ? dialog.result() : IDCANCEL;
  });
  ASSERT_TRUE(frame->OnCmdMsg(views::kViewOptionsCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_TRUE(shown);

  const QImage wire = viewShot("options_wireframe");
  const int lines = countPixels(wire, wire.rect(), [](QRgb p) { return !white(p); });
  EXPECT_LT(lines, filled / 4);
  EXPECT_GT(lines, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // The program runs on the X server: the application made here, before the
  // fixtures ask for one, keeps that platform.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  pal::ensureGuiApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
