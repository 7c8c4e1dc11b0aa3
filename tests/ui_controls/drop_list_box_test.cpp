// The drop-down multi-selection list: the read-out of the chosen lines, the
// "All" line, opening and closing, the mouse moving a single selection.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pal/qt_wnd/menu.h"
#include "ui/controls/drop_list_box.h"

namespace ui_test {
namespace {
namespace drop_list_box_test {

// The four lines have positions 0 to 3: "  Pen  " is padded so that trimming shows, and "All"
// comes last, at 3, because the box treats it differently from the other lines.
struct DropList : pal_test::App {
  CWnd host;
  CDropListBox box;
  void SetUp() override {
    pal_test::App::SetUp();
    pal_test::pressKey(VK_SHIFT);  // no modifier left held by earlier input
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    POINT at{10, 20};
    // The point goes in as the position and comes back holding the width and height passed, 150
    // and 22, so a caller must not reuse it as a position.
    ASSERT_TRUE(box.Create(at, &host, 1688, 500, 150, 22));
    EXPECT_EQ(at.x, 150);
    EXPECT_EQ(at.y, 22);
    for (const char* line : {"Plotter one", "  Pen  ", "Laser", "All"}) box.AddString(line);
  }
  void TearDown() override {
    // The child goes first, while its parent window still exists.
    box.DestroyWindow();
    host.DestroyWindow();
    pal_test::App::TearDown();
  }
  int height(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    return r.Height();
  }
};

TEST_F(DropList, TheControlIsBuiltOfEditButtonAndAOnePixelList) {
  EXPECT_EQ(box.Kind(), 1688);
  EXPECT_EQ(box.DropHeight(), 100);
  EXPECT_FALSE(box.IsDropped());
  EXPECT_EQ(box.Edit().GetDlgCtrlID(), 1651);
  EXPECT_EQ(box.Button().GetDlgCtrlID(), 1652);
  // The 22 pixels asked for plus the one pixel of the closed list.
  EXPECT_EQ(height(box), 23);
  EXPECT_EQ(height(box.List()), 1);
}

TEST_F(DropList, TheReadOutJoinsTheSelectedTextsAndAnswersTheirIndexes) {
  box.SelectLine(0);
  box.SelectLine(2);
  // Each index is followed by a space, the last one too.
  EXPECT_EQ(box.UpdateText(), "0 2 ");
  EXPECT_EQ(box.Edit().GetWindowText(), "Plotter one,Laser");
  EXPECT_EQ(box.UpdateShortText(), "0 2 ");
  // "Plotter one" is cut to its first five characters, while "Laser" has exactly five and stays
  // whole.
  EXPECT_EQ(box.Edit().GetWindowText(), "Plott,Laser");
  box.SelectLine(1);
  (void)box.UpdateShortText();
  EXPECT_EQ(box.Edit().GetWindowText(), "Plott,Pen,Laser") << "cut to five, then trimmed";
  int count = 0;
  EXPECT_EQ(box.GetSelection(&count), "0 1 2 ");
  EXPECT_EQ(count, 3);
  // Values 10 to 13 differ from the positions 0 to 3, so an answer built from indexes would be
  // noticed.
  for (int line = 0; line < 4; ++line) box.SetItemData(line, 10 + line);
  EXPECT_EQ(box.GetSelectedItemData(), "10 11 12 ");
  box.SelectLine(3);
  EXPECT_EQ(box.GetSelectedIndexes(), "") << "with All among them";
  EXPECT_EQ(box.GetSelectedItemData(), "");
  box.SelectNone();
  EXPECT_EQ(box.GetSelection(&count), "");
  EXPECT_EQ(count, 0);
  // "All" in the edit stands for no restriction, so reading the text back answers an empty string.
  EXPECT_EQ(box.Edit().GetWindowText(), "All");
  EXPECT_EQ(box.GetEditText(), "");
  box.SetEditText("Pen");
  EXPECT_EQ(box.GetEditText(), "Pen");
}

TEST_F(DropList, TheButtonOpensAndClosesTheListByTheDropHeight) {
  box.SetDropHeight(60);
  box.SendMessage(WM_COMMAND, MAKEWPARAM(1652, BN_CLICKED), reinterpret_cast<LPARAM>(box.Button().m_hWnd));
  EXPECT_TRUE(box.IsDropped());
  // Closed 23 plus the drop height 60 gives 83, and the list grows from 1 to 61 in the same way.
  EXPECT_EQ(height(box), 83);
  EXPECT_EQ(height(box.List()), 61);
  box.ToggleDrop();
  EXPECT_FALSE(box.IsDropped());
  EXPECT_EQ(height(box), 23);
  EXPECT_EQ(height(box.List()), 1);
}

TEST_F(DropList, AChoiceWithoutModifiersIsWrittenOutAndClosesTheList) {
  box.ToggleDrop();
  box.List().SetSel(2, TRUE);
  // SetSel on a list box does not notify the parent, so the test sends the selection change
  // itself.
  box.SendMessage(WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box.List().m_hWnd));
  EXPECT_FALSE(box.IsDropped());
  EXPECT_EQ(box.Edit().GetWindowText(), "Laser");
}

TEST_F(DropList, TheMouseMovesASingleSelectionButNotSeveral) {
  box.ToggleDrop();
  box.SelectLine(0);
  const int line = box.List().GetItemHeight(0);
  box.List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, line * 2 + 1));
  EXPECT_EQ(box.List().selectedItems(), (std::vector<int>{2}));
  box.List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, line * 40));
  EXPECT_EQ(box.List().selectedItems(), (std::vector<int>{3})) << "below the lines: the last line";
  box.List().SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(10, 1));
  EXPECT_EQ(box.List().selectedItems(), (std::vector<int>{3})) << "Shift held: nothing moves";
  box.SelectLine(1);
  box.List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 1));
  EXPECT_EQ(box.List().selectedItems(), (std::vector<int>{1, 3})) << "two selected: nothing moves";
  // Releasing Shift writes the selection out.
  box.List().SendMessage(WM_KEYUP, VK_SHIFT, 0);
  // The full read-out keeps the spaces around "Pen", unlike the short one.
  EXPECT_EQ(box.Edit().GetWindowText(), "  Pen  ,All");
  EXPECT_FALSE(box.IsDropped());
}

}  // namespace drop_list_box_test
}  // namespace
}  // namespace ui_test
