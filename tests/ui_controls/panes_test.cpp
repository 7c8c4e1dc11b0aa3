// The splitter's drag limits and its one message on release; the warning box's layout for its text and the
// Enter-reporting edit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "ui/controls/check_box_warning.h"
#include "ui/controls/dialog_bar.h"

namespace {
namespace panes_test {

// A parent that keeps the private messages of its children.
class Parent : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> released, enterKeys;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kSplitterReleased) released.emplace_back(wParam, lParam);
    if (message == kEnterEditKey) enterKeys.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct Panes : pal_test::App {
  Parent parent;
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr, 0));
  }
  void TearDown() override {
    parent.DestroyWindow();
    pal_test::App::TearDown();
  }
};

TEST_F(Panes, SplitterStopsAtItsLimitsAndReportsOnceOnRelease) {
  CVerSplitter splitter;
  ASSERT_TRUE(splitter.Create("", WS_CHILD | WS_VISIBLE, CRect(200, 0, 206, 300), &parent, 77));
  splitter.SetLimits(120, 40);
  // Press at x 3 of the splitter (centre 203), drag 500 to the right: the
  // centre stops at 500 - 40.
  splitter.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 5));
  EXPECT_TRUE(splitter.Dragging());
  splitter.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(503, 5));
  EXPECT_EQ(splitter.Feedback().left + splitter.Feedback().Width() / 2, 460);
  EXPECT_TRUE(parent.released.empty());
  splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(503, 5));
  ASSERT_EQ(parent.released.size(), 1u);
  EXPECT_EQ(parent.released[0].first, 460u);
  EXPECT_EQ(parent.released[0].second, 77);
  EXPECT_FALSE(splitter.FeedbackShown());

  // Left of the smallest centre 120 it cannot go.
  splitter.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 5));
  splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(-200)), 5));
  ASSERT_EQ(parent.released.size(), 2u);
  EXPECT_EQ(parent.released[1].first, 120u);
  EXPECT_TRUE(splitter.SendMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) != 0);
  splitter.DestroyWindow();
}

TEST(CheckBoxWarningLayout, LongSingleLineWrapsTo350OnFourLines) {
  const CheckBoxWarningLayout wide =
      LayoutCheckBoxWarning(CPoint(10, 10), 1, 1000, 13, 150, 16, CSize(75, 23), false);
  EXPECT_EQ(wide.text, CRect(10, 10, 360, 10 + 4 * 13));
  EXPECT_EQ(wide.checkBox, CRect(10, 72, 190, 88));
  // Content 350 decides: width 390, buttons centred at (350 + 14 - 150) / 2.
  EXPECT_EQ(wide.dialogWidth, 390);
  EXPECT_EQ(wide.yes, CRect(107, 98, 182, 121));
  EXPECT_EQ(wide.no.left, 188);
  EXPECT_EQ(wide.dialogHeight, 88 + 23 + 60);

  // A short text in OK-only mode is sized by its one button.
  const CheckBoxWarningLayout narrow =
      LayoutCheckBoxWarning(CPoint(10, 10), 2, 30, 13, 20, 16, CSize(75, 23), true);
  EXPECT_EQ(narrow.text.Height(), 26);
  EXPECT_EQ(narrow.dialogWidth, 75 + 46);
  EXPECT_EQ(narrow.yes.left, 10);
}

TEST_F(Panes, EnterEditReportsEnterAndTabToItsParent) {
  CEnterEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &parent, 55));
  EXPECT_NE(edit.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  edit.SetFocus();
  pal_test::pressKey(VK_TAB, 0, '\t');
  pal_test::pressKey(VK_RETURN, 0, '\r');
  pal_test::pressKey(0, 0, 'x');
  ASSERT_EQ(parent.enterKeys.size(), 2u);
  EXPECT_EQ(parent.enterKeys[0], (std::pair<WPARAM, LPARAM>{55, 1}));
  EXPECT_EQ(parent.enterKeys[1], (std::pair<WPARAM, LPARAM>{55, 0}));
  EXPECT_EQ(edit.GetWindowText(), "x");
  EXPECT_EQ(CWnd::GetFocus(), &edit);
  edit.DestroyWindow();
}

}  // namespace panes_test
}  // namespace
