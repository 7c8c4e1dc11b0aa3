// Rich tips show only the formatting of their text; the tool-tip button makes
// its tip at the first mouse movement; the cell-tip list shows the text of
// the cell under the mouse; the colour prompt helpers keep the old colour
// on cancel.
#include <gtest/gtest.h>

#include <QCursor>

#include "fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/colour_dialog.h"
#include "pal/qt_wnd/system_colors.h"
#include "ui/controls/colored_static.h"
#include "ui/controls/rich_tool_tip.h"
#include "ui/controls/tool_tip_controls.h"

namespace ui_test {
namespace {
namespace tip_controls_test {

// Drives the tip controls and colour helpers from outside and reads back what they would show. The
// rich tip conversion is a plain function from a text to markup, so its tests need no window. The
// button and list tests use a host window from the Tips fixture and send mouse movements to its
// children, then inspect the tip control each child holds. The colour helpers open a modal dialog,
// so a script that answers it is set up before each call.
TEST(RichTips, RtfFormattingIsKeptAndNothingElse) {
  struct Case {
    const char* tip;
    const char* present;
    const char* absent;
  } cases[] = {
      {"{\\rtf1\\ansi Plain {\\b bold} and \\i italic\\i0  end}", "<b>bold</b>", nullptr},
      {"{\\rtf1 \\b on\\b0  off}", "<b>on</b> off", nullptr},
      {"{\\rtf1 \\ul under\\ulnone  not}", "<u>under</u> not", nullptr},
      {"{\\rtf1 first\\par second}", "first</p><p align=\"left\" style=\"margin:0\">second", nullptr},
      {"{\\rtf1 \\pard\\qc centred\\par}", "align=\"center\" style=\"margin:0\">centred", nullptr},
      {"{\\rtf1 \\qr right}", "align=\"right\"", nullptr},
      {"{\\rtf1 a\\'e9b}", "a\xC3\xA9" "b", nullptr},
      {"{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x", "?"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255;} text}", "text", "Arial"},
      {"{\\rtf1 before{\\pict\\pngblip 89504e47}after}", "beforeafter", "89504e47"},
      {"{\\rtf1 x{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105}}y}", "xy", "Package"},
      {"{\\rtf1 {\\*\\unknowndest hidden}shown}", "shown", "hidden"},
      {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}tail}", "tail", "HYPERLINK"},
      {"{\\rtf1 <script>&}", "&lt;script&gt;&amp;", "<script>"},
      {"<b>not rtf</b>", "&lt;b&gt;not rtf&lt;/b&gt;", "<b>"},
  };
  for (const Case& c : cases) {
    const std::string markup = RichTipMarkup(c.tip, 0);
    // Only fragments are looked for, so the markup around them may change without breaking a case.
    EXPECT_NE(markup.find(c.present), std::string::npos) << c.tip << " -> " << markup;
    if (c.absent != nullptr) EXPECT_EQ(markup.find(c.absent), std::string::npos) << c.tip << " -> " << markup;
  }
}

TEST(RichTips, BrokenRtfEndsWithoutFault) {
  // Unclosed groups, a cut escape, deep nesting.
  std::string deep = "{\\rtf1 ";
  // The 5000 groups are opened and never closed, which tests both the nesting depth and the end of
  // the text inside a group.
  for (int i = 0; i < 5000; ++i) deep += "{\\b ";
  deep += "x";
  for (const std::string& tip : {std::string("{\\rtf1 {\\b open"), std::string("{\\rtf1 \\'"),
                                 std::string("{\\rtf1 \\u"), std::string("{\\rtf1 }}}}"), deep}) {
    const std::string markup = RichTipMarkup(tip, 100);
    // rfind from position 0 can match only at the very start, so this asks whether the markup
    // begins with the tag.
    EXPECT_EQ(markup.rfind("<qt>", 0), 0u);
  }
}

// Gives the control tests a visible parent window. A failed ASSERT in SetUp makes gtest skip the
// test body, so the tests can rely on the host. It is destroyed before the base TearDown, while
// the application still stands.
struct Tips : pal_test::App {
  CWnd host;
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    pal_test::App::TearDown();
  }
};

TEST_F(Tips, TheButtonMakesItsTipAtTheFirstMovementAndAddsAToolOnlyWithAText) {
  CToolTipButton empty;
  ASSERT_TRUE(empty.Create("A", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &host, 101));
  EXPECT_EQ(empty.ToolTip(), nullptr);
  empty.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_NE(empty.ToolTip(), nullptr) << "made even without a text";
  EXPECT_EQ(empty.ToolTip()->GetToolCount(), 0);
  EXPECT_EQ(empty.ToolTip()->GetDelayTime(), static_cast<UINT>(CToolTipButton::kInitialDelay));
  // A button whose SetToolTip was never called gets the plain tip class; passing true, as below,
  // gives the rich one.
  EXPECT_EQ(dynamic_cast<CRichToolTipCtrl*>(empty.ToolTip()), nullptr);

  CToolTipButton rich;
  ASSERT_TRUE(rich.Create("B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(50, 0, 90, 20), &host, 102));
  rich.SetToolTip("{\\rtf1 \\b Bold}", true);
  rich.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  auto* tip = dynamic_cast<CRichToolTipCtrl*>(rich.ToolTip());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetToolCount(), 1);
  // The control keeps the RTF source as its text.
  EXPECT_EQ(tip->GetText(&rich), "{\\rtf1 \\b Bold}");
  EXPECT_EQ(tip->GetShowTime(), CToolTipButton::kRichShowTime);
  EXPECT_EQ(tip->GetMaxTipWidth(), GetSystemMetrics(SM_CXSCREEN) / 2);
  // The widget shows the formatted text, not the source.
  rich.SetToolTip("{\\rtf1 \\b Bold}", true);
  // The pointer fetched after the first movement is used again here, so setting the text anew must
  // not replace the tip control.
  rich.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(tip->GetToolCount(), 1) << "one tool, re-registered";
}

// Answers the cell lookup with whatever cell the test has set, so the tip texts can be checked
// without a mouse position or row geometry.
class FixedCellList : public CTooltipListCtrl {
 public:
  int item = 0;
  int subItem = 0;
  void CellFromPoint(CPoint, int* i, int* s) const override {
    *i = item;
    *s = subItem;
  }
};

TEST_F(Tips, TheCellTipIsTheCellTextCutTo79Characters) {
  FixedCellList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 201));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
  list.InsertColumn(1, "Value", LVCFMT_LEFT, 60);
  list.InsertItem(0, std::string(100, 'n'));
  list.SetItemText(0, 1, "short");
  EXPECT_EQ(list.OnToolNeedText(), std::string(79, 'n'));
  list.subItem = 1;
  EXPECT_EQ(list.OnToolNeedText(), "short");
  list.item = -1;
  EXPECT_EQ(list.OnToolNeedText(), "") << "off the rows: no tip";
  // A cut never splits a character.
  list.item = 0;
  list.subItem = 0;
  // 78 letters and a two-byte character make 80 bytes before the zz. A cut at 79 would leave half
  // of that character, so the text has to stop at 78.
  list.SetItemText(0, 0, std::string(78, 'a') + "\xC3\xA9" + "zz");
  EXPECT_EQ(list.OnToolNeedText(), std::string(78, 'a'));
}

TEST_F(Tips, TheCellToolFollowsTheCellUnderTheMouse) {
  CTooltipListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 202));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Value", LVCFMT_LEFT, 100);
  list.InsertItem(0, "first row");
  list.SetItemText(0, 1, "first value");
  list.InsertItem(1, "second row");
  pal_test::pump();
  // Moves the real cursor as well as sending the message, so that code reading the screen position
  // and code reading the message's client coordinates see the same point.
  auto moveTo = [&](int x, int y) {
    CPoint at(x, y);
    list.ClientToScreen(&at);
    QCursor::setPos(at.x, at.y);
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  };
  // The first row lies under the header.
  int rowY = -1;
  // Probes downwards at x = 10 until row 0 answers, which avoids assuming a header height, and
  // then goes 2 pixels further in to be clear of the edge. If no row answers within 120 pixels,
  // rowY stays -1 and the ASSERT stops the test.
  for (int y = 0; y < 120 && rowY < 0; ++y) {
    LVHITTESTINFO hit;
    hit.pt = CPoint(10, y);
    if (list.SubItemHitTest(&hit) == 0) rowY = y + 2;
  }
  ASSERT_GE(rowY, 0);
  moveTo(10, rowY);
  EXPECT_EQ(list.LastItem(), 0);
  EXPECT_EQ(list.LastSubItem(), 0);
  EXPECT_EQ(list.ToolTip().GetText(&list), "first row") << "the first cell entered gets its tip";
  // Both columns are 100 wide, so x = 120 falls in the second one of the same row.
  moveTo(120, rowY);
  EXPECT_EQ(list.LastSubItem(), 1);
  EXPECT_EQ(list.ToolTip().GetText(&list), "first value");
  // y = 190 is still inside the list, which is 200 high, but below its two rows.
  moveTo(20, 190);
  EXPECT_EQ(list.LastItem(), -1);
  EXPECT_EQ(list.ToolTip().GetToolCount(), 0) << "below the last row the tool goes";
}

TEST_F(Tips, TheColourHelpersGiveTheChosenColourOrKeepTheOldOne) {
  // The scripted dialog changes its colour in both rounds, so the answer alone decides whether the
  // new colour reaches the caller.
  for (const INT_PTR answer : {IDCANCEL, IDOK}) {
    pal_test::ModalScript script;
    script.expectColorDialog([&](CColorDialog& prompt) -> INT_PTR {
      EXPECT_EQ(prompt.GetColor(), RGB(10, 20, 30));
      EXPECT_EQ(prompt.m_cc.Flags, CC_RGBINIT | CC_FULLOPEN);
      prompt.SetColor(RGB(200, 100, 50));
      return answer;
    });
    int red = 10, green = 20, blue = 30;
    // The three components are passed by pointer and serve as both the dialog's starting colour
    // and the result.
    EXPECT_EQ(ChooseColorComponents(&red, &green, &blue), answer == IDOK);
    EXPECT_EQ(RGB(red, green, blue), answer == IDOK ? RGB(200, 100, 50) : RGB(10, 20, 30));
  }
  pal_test::ModalScript script;
  script.expectColorDialog([](CColorDialog& prompt) -> INT_PTR {
    prompt.SetColor(RGB(1, 2, 3));
    return IDCANCEL;
  });
  COLORREF colour = RGB(9, 9, 9);
  // The single-value helper follows the same rule: the colour set in a cancelled dialog is
  // dropped.
  EXPECT_FALSE(ChooseColorValue(&colour));
  EXPECT_EQ(colour, RGB(9, 9, 9));
}

}  // namespace tip_controls_test
}  // namespace
}  // namespace ui_test
