// The stage bar's own button tips, and the tips the toolbar gives its
// buttons from them.
#include <gtest/gtest.h>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/resource_table.h"
#include "ui/controls/stage_bar.h"

namespace ui_test {
namespace {
namespace stage_bar_tips_test {

using pal::resourceTable;

// Checks the tips of stage bar buttons against strings and accelerators planted in the shared
// resource table. The fixture adds three strings once the application is up and erases them,
// together with accelerator table 12678, before it goes down, so these entries do not outlive a
// test. A test either builds a bar, sets its buttons by command id and asks for tips by button
// index, or calls the accelerator lookup directly.
struct StageBarTips : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    resourceTable().strings[20768] = "V-groove with the blade facing down";
    resourceTable().strings[20769] = "V-groove with the blade facing up";
    resourceTable().strings[26748] = "Dynamic drawing aids";
  }
  void TearDown() override {
    for (UINT id : {20768u, 20769u, 26748u}) resourceTable().strings.erase(id);
    resourceTable().accelerators.erase(12678);
    pal_test::App::TearDown();
  }
};

TEST_F(StageBarTips, TheBladeAndDrawingAidButtonsHaveTipsOfTheirOwn) {
  CStageBar bar(DOCKIND_DESIGN, true);
  ASSERT_TRUE(bar.SetButtons({13042, 28354, 224, 13043}));
  EXPECT_EQ(bar.GetButtonToolTip(0), "V-groove with the blade facing down");
  EXPECT_EQ(bar.GetButtonToolTip(1), "Dynamic drawing aids") << "no shortcut: the text alone";
  EXPECT_EQ(bar.GetButtonToolTip(2), "") << "other buttons keep their command's tip";
  EXPECT_EQ(bar.GetButtonToolTip(3), "V-groove with the blade facing up");
  // With a shortcut in the main accelerators it follows in brackets.
  resourceTable().accelerators[12678] = {{FVIRTKEY | FCONTROL, 'Q', 28354}};
  // The accelerators were added after the buttons were set and after this tip was read once, so a
  // text kept from the first call would fail here.
  EXPECT_EQ(bar.GetButtonToolTip(1), "Dynamic drawing aids (Ctrl+Q)");
}

TEST_F(StageBarTips, AcceleratorTextsNameTheModifiersAndTheKey) {
  // Each row is flags, key, command. 0x75 is F6, 0x0D Enter and 0x2E Delete; the last row lacks
  // FVIRTKEY, so its key is a character and keeps its lower case.
  resourceTable().accelerators[12678] = {{FVIRTKEY | FCONTROL | FSHIFT, 'D', 1},
                                         {FVIRTKEY, 0x75, 2},
                                         {FVIRTKEY | FALT, 0x0D, 3},
                                         {FVIRTKEY | FCONTROL, 0x2E, 4},
                                         {0, 'x', 5}};
  const struct {
    UINT command;
    const char* text;
  } cases[] = {{1, "Ctrl+Shift+D"}, {2, "F6"}, {3, "Alt+Enter"}, {4, "Ctrl+Delete"}, {5, "x"}, {6, ""}};
  // Command 6 has no row in the table and must give an empty text.
  for (const auto& c : cases) EXPECT_EQ(pal::GetAcceleratorText(12678, c.command), c.text) << c.command;
  EXPECT_EQ(pal::GetAcceleratorText(999, 1), "") << "no such table";
}

}  // namespace stage_bar_tips_test
}  // namespace
}  // namespace ui_test
