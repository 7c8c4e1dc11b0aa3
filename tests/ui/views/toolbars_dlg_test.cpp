// The 3D view's toolbar dialog: its lines are the 3D toolbars of the main
// frame, and each change shows or hides a toolbar while the dialog is open.
#include "ui/views/toolbars_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/controls/stage_bar.h"
#include "ui/controls/toolbar_registry.h"

namespace {
namespace toolbars_dlg_test {

// Opens the main frame on a sample 3D scene and compares what the toolbar dialogs list with the
// toolbar registry and with the frame's live toolbars. The expected ids come from the registry;
// the dialog is answered by a script that has to be set up before the modal call, because that
// call comes back after the dialog has closed. The callbacks therefore run while the dialog is
// open, and checks placed after the call see the state it left behind. The palette test stands
// apart and needs no frame.
struct ToolbarsDialogTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-tbdlg-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    // The order matters as well as the content: the tests take ids[n] as the toolbar on line n of
    // the list.
    ids = frame->Toolbars()->GetToolBarIds(DOCKIND_3D, 0);
    // The click test uses both ids[0] and ids[1], so a shorter list would make it read past the
    // end.
    ASSERT_GE(ids.size(), 2u);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  // Runs the toolbars command (its button on the 3D view's toolbar) with
  // the 3D view active; the answer sees the dialog.
  void run(std::function<void(views::C3DToolbarsDlg&)> look) {
    pal_test::ModalScript script;
    script.expectDialog(356, [&](CDialog& dialog) {
      auto* toolbars = dynamic_cast<views::C3DToolbarsDlg*>(&dialog);
      EXPECT_NE(toolbars, nullptr);
      // On a wrong dialog type the failure is recorded and the callback skipped, but IDOK is still
      // returned, so the modal loop ends and the test does not hang.
      if (toolbars != nullptr) look(*toolbars);
      return IDOK;
    });
    EXPECT_TRUE(frame->OnCmdMsg(k3DToolbarsCommand, CN_COMMAND, nullptr, nullptr));
    // A dialog that never appeared would leave the script pending; without this check the
    // expectations inside the callback would be skipped in silence.
    EXPECT_EQ(script.pending(), 0u);
  }
  views::C3DView* view = nullptr;
  std::vector<UINT> ids;
};

TEST_F(ToolbarsDialogTest, ListsThe3DToolbarsWithTheirTitlesColoursAndState) {
  // An ASSERT inside the callback leaves the callback alone, not the test. The flag is set before
  // the first of them, so it tells that the dialog was reached, not that its checks passed.
  bool ran = false;
  run([&](views::C3DToolbarsDlg& dialog) {
    ran = true;
    CIconCheckList& list = dialog.List();
    // Fatal on purpose: the loop below indexes ids by line, and a list longer than ids would run
    // off its end.
    ASSERT_EQ(list.GetCount(), static_cast<int>(ids.size()));
    EXPECT_TRUE(list.GetCheckMode());
    for (int line = 0; line < list.GetCount(); ++line) {
      const UINT id = ids[line];
      std::string title;
      (void)LoadStringResource(id, title);
      EXPECT_EQ(list.GetToolbarId(line), id);
      EXPECT_EQ(list.GetText(line), title) << id;
      EXPECT_EQ(list.IsChecked(line), frame->IsToolbarVisible(id)) << id;
      // The cast gives null for a toolbar that is not a stage bar and also for one the frame
      // cannot find, so both are expected in normal weight.
      EXPECT_EQ(list.IsBold(line), dynamic_cast<CStageBar*>(frame->FindToolbar(id)) != nullptr) << id;
    }
  });
  EXPECT_TRUE(ran);
}

TEST_F(ToolbarsDialogTest, ChangesShowAndHideTheToolbarsWhileTheDialogIsOpen) {
  run([&](views::C3DToolbarsDlg& dialog) {
    CIconCheckList& list = dialog.List();
    // The all-off button hides every listed toolbar, stage bars included.
    (void)dialog.SendMessage(WM_COMMAND, views::CDesToolbarsDlg::kAllOff, 0);
    // Read from the frame rather than from the check marks, and before the callback returns, which
    // shows that the change does not wait for OK.
    for (UINT id : ids) EXPECT_FALSE(frame->IsToolbarVisible(id)) << id;
    (void)dialog.SendMessage(WM_COMMAND, views::CDesToolbarsDlg::kAllOn, 0);
    for (UINT id : ids) EXPECT_TRUE(frame->IsToolbarVisible(id)) << id;
    // A click on the second line's cell hides that toolbar only.
    (void)list.SetCurSel(1);
    // The list is rendered once before its cell is measured.
    list.impl()->client->grab();
    const CRect cell = list.GetIconRect(1);
    // The centre of an empty rectangle is no point on the icon, so a click there would say nothing
    // about the toggle.
    ASSERT_FALSE(cell.IsRectEmpty());
    // The centre goes unchanged into the mouse messages, so the cell rectangle has to be in the
    // list's client coordinates.
    const CPoint at = cell.CenterPoint();
    (void)list.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(at.x, at.y));
    (void)list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(list.IsChecked(1));
    EXPECT_FALSE(frame->IsToolbarVisible(ids[1]));
    EXPECT_TRUE(frame->IsToolbarVisible(ids[0]));
  });
  // Nothing is undone on closing.
  EXPECT_FALSE(frame->IsToolbarVisible(ids[1]));
}

TEST_F(ToolbarsDialogTest, TheListGrowsToShowEveryLineWithinTheWorkArea) {
  run([&](views::C3DToolbarsDlg& dialog) {
    CIconCheckList& list = dialog.List();
    CRect client;
    list.GetClientRect(&client);
    CRect window;
    dialog.GetWindowRect(&window);
    const int lineHeight = list.GetItemHeight(0);
    const int wanted = (list.GetCount() + 1) * lineHeight;
    // Either every line shows with one spare or the dialog reached its limit.
    pal::MONITORINFO info;
    // The Win32 call needs the structure's size filled in beforehand.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(
        pal::GetMonitorInfoW(pal::MonitorFromWindow(dialog.m_hWnd, pal::MONITOR_DEFAULTTONEAREST), &info));
    // The dialog has to stay 20 pixels short of the work area: a work area 1040 high gives a limit
    // of 1020.
    const int limit = static_cast<int>(info.rcWork.bottom - info.rcWork.top) - 20;
    // The maximum keeps the bound from going negative on a very low work area, and one pixel of
    // slack is allowed.
    EXPECT_LE(window.Height(), std::max(limit, 0) + 1);
    CRect listWindow;
    list.GetWindowRect(&listWindow);
    // A dialog that reached the limit may cut the list short, so the full height is demanded just
    // below it.
    if (window.Height() < limit) EXPECT_GE(listWindow.Height(), wanted);
    // The buttons stay below the list.
    CRect ok;
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    // Both rectangles come from GetWindowRect and are in screen coordinates, so they compare
    // directly.
    EXPECT_GE(ok.top, listWindow.bottom);
  });
}

TEST_F(ToolbarsDialogTest, ADesignViewListsTheDesignToolbarsWithTheStageBarInBold) {
  CDocument* doc = documents::OpenDocument(*app, write("BOX.XRQ", testkit::writeSampleCarton()));
  pal_test::pump();
  ASSERT_TRUE(doc != nullptr && !doc->views().empty());
  auto* design = dynamic_cast<views::CDesView*>(doc->views().front());
  ASSERT_NE(design, nullptr);
  const std::vector<UINT> wanted = frame->Toolbars()->GetToolBarIds(DOCKIND_DESIGN, 0);
  // Two empty lists would compare equal at the end and prove nothing.
  ASSERT_FALSE(wanted.empty());
  std::vector<UINT> listed;
  int bold = 0;
  pal_test::ModalScript script;
  script.expectDialogClass("CDesToolbarsDlg", [&](CDialog& dialog) {
    // Casting to a reference throws on a wrong type, where the pointer form would give null.
    CIconCheckList& list = dynamic_cast<views::CDesToolbarsDlg&>(dialog).List();
    for (int line = 0; line < list.GetCount(); ++line) {
      listed.push_back(list.GetToolbarId(line));
      if (list.IsBold(line)) {
        ++bold;
        EXPECT_NE(dynamic_cast<CStageBar*>(frame->FindToolbar(list.GetToolbarId(line))), nullptr);
      }
    }
    return IDOK;
  });
  (void)design->SendMessage(WM_COMMAND, kDesignToolbarsCommand, 0);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(listed, wanted);
  // Together with the cast above this means one bold line, and that line a stage bar.
  EXPECT_EQ(bold, 1);
}

// The frame's toolbars command goes to the dialog of the active view's
// kind, and the active view's kind picks the stage bar: the 3D bar for the
// 3D view, the canvas bar for a canvas, the design bar for a design.
TEST_F(ToolbarsDialogTest, TheFramesToolbarsCommandAndStageBarFollowTheActiveViewsKind) {
  frame->ShowStageBarFor(view, 12680);
  EXPECT_NE(dynamic_cast<C3DStageBar*>(frame->GetActiveStageBar()), nullptr);
  {
    // The block ends this script's life before the loop sets up its own for the same command.
    pal_test::ModalScript script;
    script.expectDialogClass("C3DToolbarsDlg", [](CDialog&) { return IDCANCEL; });
    EXPECT_TRUE(frame->OnCmdMsg(kToolbarsDialogCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(script.pending(), 0u);
  }
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;
    const char* dialog;
  };
  const Case cases[] = {
      {"design", "BOX.XRQ", testkit::writeSampleCarton(), "CDesToolbarsDlg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDocument* doc = documents::OpenDocument(*app, write(c.file, c.bytes));
    pal_test::pump();
    ASSERT_TRUE(doc != nullptr && !doc->views().empty());
    CView* opened = doc->views().front();
    // The command names no view, so the opened one must already be active for its kind of dialog
    // to come up.
    ASSERT_EQ(frame->GetActiveCadView(), opened);
    frame->ShowStageBarFor(opened, 12678);
    CStageBar* bar = frame->GetActiveStageBar();
    ASSERT_NE(bar, nullptr);
    // The design bar is recognised by exclusion: a stage bar that is neither the canvas nor the 3D
    // one.
    EXPECT_EQ(dynamic_cast<CCanvasStageBar*>(bar), nullptr);
    EXPECT_EQ(dynamic_cast<C3DStageBar*>(bar), nullptr);
    pal_test::ModalScript script;
    script.expectDialogClass(c.dialog, [](CDialog&) { return IDCANCEL; });
    EXPECT_TRUE(frame->OnCmdMsg(kToolbarsDialogCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(script.pending(), 0u);
  }
}

TEST(ToolbarColourPalette, HoldsTheFixedColoursInOrder) {
  const pal::HPALETTE palette = views::CreateToolbarColourPalette();
  ASSERT_NE(palette, nullptr);
  // Windows expects this version number in a logical palette.
  EXPECT_EQ(palette->palVersion, 0x300);
  // Fatal because the samples below index up to entry 47.
  ASSERT_EQ(palette->palPalEntry.size(), 48u);
  struct Case {
    size_t index;
    int r, g, b;
  };
  // The samples include both ends, 0 and 47, so a shifted table fails as well as a wrong colour.
  for (const Case& c :
       {Case{0, 102, 102, 102}, Case{6, 204, 51, 51}, Case{13, 255, 153, 0}, Case{22, 204, 255, 0},
        Case{28, 0, 102, 102}, Case{36, 102, 153, 204}, Case{42, 204, 204, 255}, Case{47, 153, 102, 153}}) {
    const pal::PALETTEENTRY& e = palette->palPalEntry[c.index];
    EXPECT_EQ(e.peRed, c.r) << c.index;
    EXPECT_EQ(e.peGreen, c.g) << c.index;
    EXPECT_EQ(e.peBlue, c.b) << c.index;
    EXPECT_EQ(e.peFlags, 0) << c.index;
  }
}

// The manufacturing kind's dialog: its own toolbars in the first list, the
// ones it shares with the design kind in the second, each list with its
// buttons.
TEST_F(ToolbarsDialogTest, TheManufacturingDialogListsItsOwnAndTheSharedToolbars) {
  CDocument* doc = documents::OpenDocument(*app, write("MFG.XRQ", testkit::writeSampleCarton()));
  pal_test::pump();
  ASSERT_TRUE(doc != nullptr && !doc->views().empty());
  auto* design = dynamic_cast<views::CDesView*>(doc->views().front());
  ASSERT_NE(design, nullptr);
  // The design kind is part of the first argument for the shared toolbars and stands in the second
  // for the own ones; that is what separates the two lists.
  const std::vector<UINT> shared = frame->Toolbars()->GetToolBarIds(DOCKIND_DESIGN | DOCKIND_MANUFACTURING, 0);
  const std::vector<UINT> own = frame->Toolbars()->GetToolBarIds(DOCKIND_MANUFACTURING, DOCKIND_DESIGN);
  std::vector<UINT> listedShared, listedOwn;
  pal_test::ModalScript script;
  script.expectDialog(951, [&](CDialog& dialog) {
    auto& mfg = dynamic_cast<views::CMfgToolbarsDlg&>(dialog);
    for (int line = 0; line < mfg.SharedList().GetCount(); ++line)
      listedShared.push_back(mfg.SharedList().GetToolbarId(line));
    for (int line = 0; line < mfg.OwnList().GetCount(); ++line) listedOwn.push_back(mfg.OwnList().GetToolbarId(line));
    EXPECT_TRUE(mfg.SharedList().GetCheckMode());
    EXPECT_TRUE(mfg.OwnList().GetCheckMode());
    // With no shared toolbars the button checks would loop over nothing; the comparison of the
    // lists after the dialog still applies.
    if (!shared.empty()) {
      (void)dialog.SendMessage(WM_COMMAND, views::CMfgToolbarsDlg::kSharedAllOff, 0);
      for (UINT id : shared) EXPECT_FALSE(frame->IsToolbarVisible(id)) << id;
      (void)dialog.SendMessage(WM_COMMAND, views::CMfgToolbarsDlg::kSharedAllOn, 0);
      for (UINT id : shared) EXPECT_TRUE(frame->IsToolbarVisible(id)) << id;
    }
    return IDOK;
  });
  // The dialog is built directly on the view instead of through the frame's command, and the
  // script above must already be waiting when DoModal starts.
  views::CMfgToolbarsDlg dialog(design);
  (void)dialog.DoModal();
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(listedShared, shared);
  EXPECT_EQ(listedOwn, own);
}

}  // namespace toolbars_dlg_test
}  // namespace
