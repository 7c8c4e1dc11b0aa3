// The option dialog of dragging tools on a test view and a fixed monitor
// (1600 x 1200 with its work area ending at 1160): where it shows, its life
// when the user closes it or the tool ends, and the arrow button's keys.
#include "ui/tools/option_dialog_tool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/resources/lingpak_loader.h"
#include "tests/ui/viewcore/fake_view.h"

namespace {
namespace option_dialog_tool_test {

// A tool that counts the closing notices of its dialog.
class OptionTool : public CToolWithOptDlg {
 public:
  int GetCommandId() override { return 25601; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  // Counts the notices, so that the tests can tell one closing from none or from a repeated one.
  void OnOptionDlgClosing() override { ++closings; }
  int closings = 0;
};

// A parent window that keeps the messages its children send.
class NotingParent : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Keeps only the arrow button's messages, 1182 to 1187 in the table below, since a window
    // receives many others. Everything is still passed on to the base class.
    if (message >= kArrowRightMessage && message <= kArrowUndoMessage) received.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT, WPARAM>> received;
};

// The monitor is set before the tool starts, so each dialog is placed against the same work area,
// which ends 40 pixels above the screen's bottom. TearDown goes the other way round: the tool ends
// while the monitor and the application are still there. One test has ended the tool by then, so
// End has to bear a second call.
class OptionDialog : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  void SetUp() override {
    pal_test::App::SetUp();
    pal::setTestMonitors({{RECT{0, 0, 1600, 1200}, RECT{0, 0, 1600, 1160}}});
    ASSERT_EQ(tool.Start(&view), 1);
  }
  void TearDown() override {
    tool.End();
    pal::setTestMonitors({});
    pal_test::App::TearDown();
  }
  static RECT rectOf(CWnd* window) {
    RECT r{};
    window->GetWindowRect(&r);
    return r;
  }

  FakeCadView view;
  OptionTool tool;
};

TEST_F(OptionDialog, NearTheBottomOfTheScreenTheDialogMovesUpAndKeepsItsSize) {
  tool.ShowOptionDlg(POINT{300, 200});
  CToolOptDlg* dialog = tool.GetOptionDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  const RECT first = rectOf(dialog);
  EXPECT_EQ(first.left, 300);
  EXPECT_EQ(first.top, 200);
  // The size is taken from the first showing, where the dialog has plenty of room, and serves as
  // the measure for the second.
  const LONG width = first.right - first.left, height = first.bottom - first.top;
  ASSERT_GT(height, 0);
  tool.ShowOptionDlg(POINT{100, 1150});
  EXPECT_EQ(tool.GetOptionDlg(), dialog) << "the same dialog shows again";
  const RECT low = rectOf(dialog);
  // From 1150 only 10 pixels are left above the work area's end at 1160. The dialog is shifted up
  // until its bottom is at 1160, not cut off there, and its left edge stays where it was asked
  // for.
  EXPECT_EQ(low.bottom, 1160);
  EXPECT_EQ(low.top, 1160 - height);
  EXPECT_EQ(low.left, 100);
  EXPECT_EQ(low.right - low.left, width);
}

TEST_F(OptionDialog, ClosedByTheUserTheDialogIsForgottenAndTheNextShowMakesANewOne) {
  tool.ShowOptionDlg(POINT{300, 200});
  CToolOptDlg* dialog = tool.GetOptionDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetOwningTool(), &tool);
  (void)dialog->SendMessage(WM_CLOSE);
  EXPECT_EQ(tool.closings, 1);
  // The tool drops its pointer when the window closes. The local pointer must not be used from
  // here on.
  EXPECT_EQ(tool.GetOptionDlg(), nullptr);
  tool.ShowOptionDlg(POINT{300, 200});
  // Only checked for not being null: a new dialog may get the address of the old one, so comparing
  // the pointers would prove nothing.
  ASSERT_NE(tool.GetOptionDlg(), nullptr);
  EXPECT_TRUE(tool.GetOptionDlg()->IsWindowVisible());
}

// Hiding sends the notice but keeps the dialog object, while End lets go of it. As the dialog is
// already hidden by then, End sends no second notice and the count stays at 1.
TEST_F(OptionDialog, HidingTellsTheToolButEndingAHiddenDialogDoesNot) {
  tool.ShowOptionDlg(POINT{300, 200});
  tool.HideOptionDlg();
  EXPECT_EQ(tool.closings, 1);
  ASSERT_NE(tool.GetOptionDlg(), nullptr);
  EXPECT_FALSE(tool.GetOptionDlg()->IsWindowVisible());
  tool.End();
  EXPECT_EQ(tool.GetOptionDlg(), nullptr);
  EXPECT_EQ(tool.closings, 1);
  tool.HideOptionDlg();  // nothing to hide
  EXPECT_EQ(tool.closings, 1);
}

TEST_F(OptionDialog, TheArrowButtonTurnsKeysIntoMessagesToItsParent) {
  NotingParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "options", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CArrowButton button;
  ASSERT_TRUE(button.Create("Nudge", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), &parent, 1201));
  // 5 combines the Windows flags for arrow keys (1) and for all keys (4). Without them a dialog
  // would use the arrows to move the focus and Escape to cancel, and the button would not see
  // them.
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), 5);
  // The key presses below name no window, so the button needs the focus to receive them.
  button.SetFocus();
  struct Case {
    UINT key;
    BYTE modifiers;
    UINT message;  // 0: none
  };
  // Z counts only together with Ctrl. Z alone and A must send the parent nothing.
  const Case cases[] = {
      {VK_RIGHT, 0, 1182}, {VK_LEFT, 0, 1183},    {VK_UP, 0, 1184}, {VK_DOWN, 0, 1185},
      {VK_ESCAPE, 0, 1186}, {'Z', FCONTROL, 1187}, {'Z', 0, 0},      {'A', 0, 0},
  };
  for (const Case& c : cases) {
    parent.received.clear();
    pal_test::pressKey(c.key, c.modifiers);
    if (c.message == 0) {
      EXPECT_TRUE(parent.received.empty()) << c.key;
    } else {
      ASSERT_EQ(parent.received.size(), 1u) << c.key;
      EXPECT_EQ(parent.received[0].first, c.message);
      // The message carries the control id given to Create, which lets a parent tell several such
      // buttons apart.
      EXPECT_EQ(parent.received[0].second, 1201u) << "the button's id";
    }
  }
  // The child window goes first, while its parent still exists.
  button.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace option_dialog_tool_test
}  // namespace
