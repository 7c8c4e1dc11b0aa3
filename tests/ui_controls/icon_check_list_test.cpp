// The toolbar check list: lines, cells that act as check boxes, the
// notifications to the parent, and the owner-drawn painting through Qt.
#include "ui/controls/icon_check_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/system_colors.h"

namespace {
namespace icon_check_list_test {

// Keeps both notifications of the list in the order they arrive, with their lParam, so the tests
// can check how many came as well as what they carried.
class Parent : public CWnd {
 public:
  std::vector<std::pair<UINT, LPARAM>> heard;
  LRESULT OnAllSet(WPARAM, LPARAM lParam) {
    heard.emplace_back(kIconCheckListAllSet, lParam);
    return 0;
  }
  LRESULT OnFlipped(WPARAM, LPARAM lParam) {
    heard.emplace_back(kIconCheckListFlipped, lParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// The list's private messages reach the two handlers only through these entries; without them
// nothing would be recorded.
BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_MESSAGE(kIconCheckListAllSet, &Parent::OnAllSet)
ON_MESSAGE(kIconCheckListFlipped, &Parent::OnFlipped)
END_MESSAGE_MAP()

constexpr COLORREF kRed = RGB(204, 51, 51);
// Differs from the first colour in every channel, so one pixel tells which line was painted.
constexpr COLORREF kTeal = RGB(0, 153, 153);

struct IconCheckListTest : pal_test::App {
  Parent parent;
  CIconCheckList list;
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 240), nullptr, 0));
    // The variable owner-draw style lets each line have its own height, and LBS_HASSTRINGS makes
    // the list keep the texts that GetText reads.
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_VISIBLE,
                            CRect(0, 0, 220, 200), &parent, 2001));
    list.SetCheckMode(true);
    list.AddItem("Standard", 25401, kRed, true, false);
    list.AddItem("Stage", 25402, kTeal, false, true);
    list.AddItem("Off line", 25403, kRed, true, false);
    list.SetEnabled(2, false);
    pal_test::pump();
  }
  void TearDown() override {
    list.DestroyWindow();
    parent.DestroyWindow();
    pal_test::App::TearDown();
  }
  // Qt paints the list (each line through DrawItem); the picture.
  QImage paint() {
    // The grab renders the client widget at once, without waiting for a paint event. Its origin is
    // the client origin, so the rectangles the list answers can index the picture directly.
    QWidget* viewport = list.impl()->client;
    return viewport->grab().toImage();
  }
  // Takes separate points for press and release, so a test can let go outside the cell it pressed.
  void click(CPoint down, CPoint up) {
    (void)list.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(down.x, down.y));
    (void)list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  }
  // QRgb holds red in the high colour byte and COLORREF holds it in the lowest, so the channels
  // are taken apart and put together again; comparing the raw values would swap red and blue.
  static COLORREF pixel(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
};

TEST_F(IconCheckListTest, LinesKeepTheirStateAndSwitchingOffUnchecks) {
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetText(1), "Stage");
  EXPECT_EQ(list.GetToolbarId(1), 25402u);
  EXPECT_EQ(list.GetItemData(2), 2u);
  EXPECT_TRUE(list.IsChecked(0));
  EXPECT_FALSE(list.IsChecked(1));
  EXPECT_TRUE(list.IsBold(1));
  // The switched-off line was checked when added.
  EXPECT_FALSE(list.IsEnabled(2));
  EXPECT_FALSE(list.IsChecked(2));
}

TEST_F(IconCheckListTest, SetAllCheckedSkipsSwitchedOffLinesAndTellsTheParent) {
  list.SetAllChecked(true);
  EXPECT_TRUE(list.IsChecked(0));
  EXPECT_TRUE(list.IsChecked(1));
  EXPECT_FALSE(list.IsChecked(2));
  list.SetAllChecked(false);
  EXPECT_FALSE(list.IsChecked(0));
  ASSERT_EQ(parent.heard.size(), 2u);
  // The message number is written out, so a changed constant fails here. The lParam is the state
  // that was set: 1 for all checked, 0 for all unchecked. Each call sends one message, not one per
  // line.
  EXPECT_EQ(parent.heard[0], std::make_pair(0x4C4u, LPARAM{1}));
  EXPECT_EQ(parent.heard[1], std::make_pair(0x4C4u, LPARAM{0}));
}

TEST_F(IconCheckListTest, LinesAreMeasuredForTheCellAndLongNamesStayBelow256Pixels) {
  // A short name: the cell's height and its border.
  EXPECT_EQ(list.GetItemHeight(0), list.IconHeight() + 4);
  std::string longName;
  // 60 times 8 characters makes 480, far too wide for a list of 220 pixels.
  for (int i = 0; i < 60; ++i) longName += "Toolbar ";
  const int line = list.AddItem(longName, 25404, kRed, false, false);
  const int height = list.GetItemHeight(line);
  EXPECT_GT(height, list.IconHeight() + 4);
  // A list box line cannot be higher than 255 pixels, so the measured height has to be capped for
  // such a name.
  EXPECT_LE(height, 255);
  // Still drawn on one line: its text rectangle is one text line high.
  (void)paint();
  const CRect text = list.GetTextRect(line);
  EXPECT_GT(text.Width(), 0);
  EXPECT_EQ(text.Height(), pal::FontLineHeight(list.GetFont()));
}

TEST_F(IconCheckListTest, CellsArePaintedInTheLineColourSunkenWhenChecked) {
  const QImage image = paint();
  const CRect shown = list.GetIconRect(0);
  const CRect hidden = list.GetIconRect(1);
  ASSERT_FALSE(shown.IsRectEmpty());
  ASSERT_FALSE(hidden.IsRectEmpty());
  // The cell spans from 4 pixels in to the icon size plus the 4-pixel border.
  EXPECT_EQ(shown.left, 4);
  EXPECT_EQ(shown.Width(), list.IconWidth() + 4);
  EXPECT_EQ(shown.Height(), list.IconHeight() + 4);
  EXPECT_EQ(pixel(image, shown.CenterPoint().x, shown.CenterPoint().y), kRed);
  EXPECT_EQ(pixel(image, hidden.CenterPoint().x, hidden.CenterPoint().y), kTeal);
  // The bottom-right corner of the cell: light when sunken, dark when raised.
  EXPECT_EQ(pixel(image, shown.right - 2, shown.bottom - 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pixel(image, hidden.right - 2, hidden.bottom - 2), RGB(64, 64, 64));
}

TEST_F(IconCheckListTest, AClickInsideTheCellFlipsTheLineAndOutsideNothing) {
  (void)paint();
  const CRect cell = list.GetIconRect(1);
  click(cell.CenterPoint(), cell.CenterPoint());
  EXPECT_TRUE(list.IsChecked(1));
  ASSERT_EQ(parent.heard.size(), 1u);
  EXPECT_EQ(parent.heard[0], std::make_pair(0x4C5u, LPARAM{0}));
  // Pressed on the cell, let go beside it.
  click(cell.CenterPoint(), CPoint(cell.right + 40, cell.CenterPoint().y));
  EXPECT_TRUE(list.IsChecked(1));
  // The text of a line is no check box.
  click(CPoint(cell.right + 40, cell.CenterPoint().y), CPoint(cell.right + 40, cell.CenterPoint().y));
  EXPECT_TRUE(list.IsChecked(1));
  // A switched-off line's cell takes no click.
  const CRect off = list.GetIconRect(2);
  click(off.CenterPoint(), off.CenterPoint());
  EXPECT_FALSE(list.IsChecked(2));
  // Still the one message from the first click: the three refused clicks told the parent nothing.
  EXPECT_EQ(parent.heard.size(), 1u);
}

TEST_F(IconCheckListTest, TheSpaceBarFlipsTheSelectedLineOnReleaseEvenWhenSwitchedOff) {
  (void)list.SetCurSel(2);
  (void)list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_FALSE(list.IsChecked(2));
  (void)list.SendMessage(WM_KEYUP, VK_SPACE, 0);
  // The key flips even a switched-off line, which the mouse and SetAllChecked leave alone.
  EXPECT_TRUE(list.IsChecked(2));
  EXPECT_EQ(parent.heard.size(), 1u);
  // Without check mode keys are ignored.
  list.SetCheckMode(false);
  (void)list.SendMessage(WM_KEYUP, VK_SPACE, 0);
  // A handled key would have unchecked the line again.
  EXPECT_TRUE(list.IsChecked(2));
}

TEST_F(IconCheckListTest, PageDownSelectsTheLastLineThatFitsBelowTheSelection) {
  // With the three from the setup this makes 33 lines, all with short names and so of one height.
  for (int i = 0; i < 30; ++i) list.AddItem("Line " + std::to_string(i), 26000 + i, kRed, false, false);
  CRect client;
  list.GetClientRect(&client);
  const int height = list.GetItemHeight(0);
  ASSERT_GT(height, 0);
  // Only whole lines count. With a client height of 200 and lines of 24, for example, 8 fit: the
  // first Page Down goes from 0 to 7, the second to 14.
  const int perPage = client.Height() / height;
  ASSERT_GE(perPage, 2);
  // Keeps both steps inside the list: half of 33 is 16, so at most 15 lines fit a page and the
  // second step ends at 28 or earlier, before the last line, 32.
  ASSERT_LT(perPage, list.GetCount() / 2);
  (void)list.SetCurSel(0);
  (void)list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(list.GetCurSel(), perPage - 1);
  const int first = list.GetCurSel();
  (void)list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(list.GetCurSel(), first + perPage - 1);
  // The line selected before the second step is now the top one, so pages overlap by one line.
  EXPECT_EQ(list.GetTopIndex(), first);
}

TEST_F(IconCheckListTest, BoldFontCharacterSetFollowsTheCodePage) {
  // Japanese, Hebrew and Arabic code pages have character sets of their own; Western and UTF-8
  // both fall to 1, DEFAULT_CHARSET.
  const std::pair<UINT, BYTE> cases[] = {{932, 128}, {1255, 177}, {1256, 178}, {1252, 1}, {65001, 1}};
  for (const auto& [page, charSet] : cases) EXPECT_EQ(IconCheckListCharSet(page), charSet) << page;
}

}  // namespace icon_check_list_test
}  // namespace
