// Tab content layout of the visual manager.
#include <gtest/gtest.h>

#include "ui/controls/tab_content.h"

namespace {
namespace tab_content_test {

// Pins down LayoutTabContent, which turns a tab's rectangle, style and flags into the places,
// colour and text flags for drawing it. Each test starts from the same input, a 100 by 20 tab with
// 16 by 16 images, changes a few fields and reads the returned layout. No window is needed and the
// tests share no state.
TabContentInput tab() {
  TabContentInput in;
  in.tab = CRect(100, 0, 200, 20);
  in.imageSize = CSize(16, 16);
  return in;
}

TEST(TabContent, CloseButtonCutsTheActiveTab) {
  TabContentInput in = tab();
  in.closeButtonOnActiveTab = true;
  in.closeButton = CRect(180, 2, 196, 18);
  EXPECT_FALSE(LayoutTabContent(in).drawCloseButton);  // not active
  in.active = true;
  TabContentLayout out = LayoutTabContent(in);
  EXPECT_TRUE(out.drawCloseButton);
  // The tab now ends where the button begins, and the label follows the shortened tab instead of
  // the old right edge of 200.
  EXPECT_EQ(out.tab.right, 180);
  EXPECT_EQ(out.label.right, 180);
}

TEST(TabContent, FlatTabsOnlyCentreTheLabel) {
  TabContentInput in = tab();
  in.style = TabStyle::Flat;
  in.hasIcon = true;
  in.noPrefix = true;
  TabContentLayout out = LayoutTabContent(in);
  EXPECT_FALSE(out.drawIcon);
  EXPECT_EQ(out.label, in.tab);
  EXPECT_EQ(out.textFlags, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

TEST(TabContent, IconImageAndLabelPlaces) {
  TabContentInput in = tab();
  in.hasIcon = true;
  in.hasImageIndex = true;
  in.hasImageList = true;
  TabContentLayout out = LayoutTabContent(in);
  EXPECT_TRUE(out.drawIcon);
  EXPECT_FALSE(out.drawImage);  // the icon wins
  EXPECT_EQ(out.imageAt, CPoint(104, 3));
  // The icon starts 4 inside the tab and the label 2 after the icon: 100 + 4 + 16 + 2 = 122.
  EXPECT_EQ(out.label, CRect(122, 0, 200, 20));
  EXPECT_EQ(out.textFlags, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  in.hasIcon = false;
  in.style = TabStyle::OneNote;
  out = LayoutTabContent(in);
  EXPECT_TRUE(out.drawImage);
  EXPECT_TRUE(out.textFlags & DT_CENTER);
  // Without image or icon the image width counts as 0.
  in.hasImageIndex = false;
  // The same sum with no image is 100 + 4 + 0 + 2 = 106.
  EXPECT_EQ(LayoutTabContent(in).label.left, 106);
}

TEST(TabContent, NarrowLabelsAndNarrowTabs) {
  TabContentInput in = tab();
  in.hasIcon = true;
  in.tab = CRect(0, 0, 50, 20);  // label 28 wide < 2 x 16
  // A label this narrow gives up 3 at its right, 50 - 3 = 47; with rounded sides it keeps the full
  // 50.
  EXPECT_EQ(LayoutTabContent(in).label.right, 47);
  in.roundedSides = true;
  EXPECT_EQ(LayoutTabContent(in).label.right, 50);
  in.tab = CRect(0, 0, 23, 20);  // narrower than 16 + 2 x 4: nothing is drawn
  TabContentLayout out = LayoutTabContent(in);
  EXPECT_FALSE(out.drawLabel);
  EXPECT_FALSE(out.drawIcon);
}

TEST(TabContent, TextColourGivenThenManagers) {
  TabContentInput in = tab();
  in.managerTextColour = RGB(1, 2, 3);
  EXPECT_EQ(LayoutTabContent(in).textColour, RGB(1, 2, 3));
  in.textColour = RGB(9, 9, 9);
  EXPECT_EQ(LayoutTabContent(in).textColour, RGB(9, 9, 9));
}

}  // namespace tab_content_test
}  // namespace
