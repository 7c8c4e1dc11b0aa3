// Drop-down toolbar buttons over the registry's frame: a quick click runs
// the button's command, pressing and holding drops the toolbar down beside
// the button, and the buttons come back after the toolbar was reset.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pal/qt_test/test_clock.h"
#include "ui/controls/drop_down_toolbar.h"

namespace ui_test {
namespace {
namespace drop_down_toolbar_test {

struct DropDown : Fixture {
  std::unique_ptr<CFrameToolbarDockHost> host;
  std::unique_ptr<CToolbarRegistry> registry;
  CTrevalnixToolBar* bar = nullptr;
  void SetUp() override {
    Fixture::SetUp();
    makeFrame(true);
    resourceTable().toolbars[701] = {5, 0, 6};
    resourceTable().toolbars[710] = {11, 12};
    host = std::make_unique<CFrameToolbarDockHost>(frame);
    registry = std::make_unique<CToolbarRegistry>(host.get());
    bar = registry->CreateToolBar(701, DOCKIND_DESIGN, true);
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    registry.reset();
    Fixture::TearDown();
  }
  // The bar docked at the top (horizontal) or the left (vertical) and shown.
  void place(UINT dockBar) {
    frame->DockPane(bar, dockBar);
    bar->ShowPane(TRUE, FALSE, FALSE);
    pal_test::pump();
  }
  CTrevalnixDropDownToolbarButton* button(int index) {
    return dynamic_cast<CTrevalnixDropDownToolbarButton*>(bar->GetButton(index));
  }
};

TEST_F(DropDown, ARegistryMakesLockedHiddenDropDownsAndRefusesMissingResources) {
  CMFCDropDownToolBarOverride* dropDown = registry->CreateDropDownToolBar(710);
  ASSERT_NE(dropDown, nullptr);
  EXPECT_TRUE(dropDown->m_bLocked);
  EXPECT_EQ(dropDown->GetCount(), 2);
  EXPECT_EQ(dropDown->GetDlgCtrlID(), 710u);
  EXPECT_FALSE(dropDown->IsVisible());
  EXPECT_EQ(registry->CreateDropDownToolBar(799), nullptr);
  bar->AddDropDown(dropDown, 6);
  EXPECT_NE(button(2), nullptr);
  EXPECT_EQ(button(0), nullptr);
  bar->AddDropDown(nullptr, 5);  // nothing to attach
  EXPECT_EQ(button(0), nullptr);
}

TEST_F(DropDown, AQuickClickRunsTheCommandAndShowsNothing) {
  place(AFX_IDW_DOCKBAR_TOP);
  bar->AddDropDown(registry->CreateDropDownToolBar(710), 6);
  CTrevalnixDropDownToolbarButton* b = button(2);
  ASSERT_NE(b, nullptr);
  pal_test::TestClock clock;
  EXPECT_FALSE(b->OnClick(bar, TRUE));
  EXPECT_EQ(CTrevalnixDropDownToolbarButton::PendingButton(), b);
  clock.advanceAndPump(CMFCDropDownToolbarButton::kShowBarDelay / 2);
  EXPECT_EQ(b->m_pPopupMenu, nullptr);
  EXPECT_FALSE(b->OnClickUp());  // the toolbar runs the command
  EXPECT_EQ(CTrevalnixDropDownToolbarButton::PendingButton(), nullptr);
  clock.advanceAndPump(CMFCDropDownToolbarButton::kShowBarDelay * 2);
  EXPECT_EQ(b->m_pPopupMenu, nullptr);
  EXPECT_TRUE(b->OnClickUp());  // idle: nothing to run
}

TEST_F(DropDown, HoldingDropsTheToolbarBelowAHorizontalBarAndBesideAVerticalOne) {
  struct Case {
    UINT dockBar;
    bool droppedVertical;
  };
  for (const Case& c : {Case{AFX_IDW_DOCKBAR_TOP, true}, Case{AFX_IDW_DOCKBAR_LEFT, false}}) {
    place(c.dockBar);
    bar->AddDropDown(registry->CreateDropDownToolBar(710), 6);
    CTrevalnixDropDownToolbarButton* b = button(2);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(bar->IsHorizontal(), c.droppedVertical);
    pal_test::TestClock clock;
    bar->pressButton(2);
    clock.advanceAndPump(CMFCDropDownToolbarButton::kShowBarDelay + 10);
    ASSERT_NE(b->m_pPopupMenu, nullptr) << c.dockBar;
    CMFCDropDownFrame* dropped = b->m_pPopupMenu;
    EXPECT_EQ(dropped->m_wndToolBar.GetCount(), 2);
    EXPECT_EQ(dropped->m_wndToolBar.GetItemID(0), 11u);
    EXPECT_EQ(dropped->m_wndToolBar.GetDlgCtrlID(), CTrevalnixMFCDropDownFrame::kToolBarId);
    EXPECT_EQ(dropped->m_wndToolBar.GetPaneStyle() & CBRS_GRIPPER, 0u);
    EXPECT_EQ(static_cast<bool>(dropped->m_wndToolBar.IsHorizontal()), !c.droppedVertical);
    const CRect rect = b->Rect();
    EXPECT_GT(rect.Width(), 0);
    CPoint expected = c.droppedVertical ? CPoint(rect.left - 1, rect.bottom) : CPoint(rect.right + 1, rect.top);
    bar->ClientToScreen(&expected);
    CRect placed;
    dropped->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), expected) << c.dockBar;
    // The release closes the dropped toolbar and runs nothing.
    EXPECT_TRUE(b->OnClickUp());
    EXPECT_EQ(b->m_pPopupMenu, nullptr);
    pal_test::pump();
  }
}

TEST_F(DropDown, ButtonsComeBackAfterTheToolbarWasReset) {
  bar->AddDropDown(registry->CreateDropDownToolBar(710), 6);
  bar->AddDropDown(registry->CreateDropDownToolBar(710), 5);
  ASSERT_TRUE(bar->LoadToolBar(701));  // the framework's reset: plain buttons
  EXPECT_EQ(button(0), nullptr);
  EXPECT_EQ(button(2), nullptr);
  bar->RestoreDropDownButtons();
  ASSERT_NE(button(0), nullptr);
  ASSERT_NE(button(2), nullptr);
  EXPECT_EQ(button(2)->m_nID, 6u);
  EXPECT_NE(button(0)->m_pToolBar, button(2)->m_pToolBar);
}

// The main frame's drop-downs are made when their button first drops them
// down: until then the button carries none, and a reset keeps it so.
TEST_F(DropDown, ADropDownMadeOnFirstUseIsMadeWhenItsButtonFirstDropsIt) {
  place(AFX_IDW_DOCKBAR_TOP);
  bar->AddDropDownOnFirstUse(registry.get(), 799, 5);  // no such resource: no button
  EXPECT_EQ(button(0), nullptr);
  bar->AddDropDownOnFirstUse(registry.get(), 710, 6);
  ASSERT_NE(button(2), nullptr);
  EXPECT_EQ(button(2)->m_pToolBar, nullptr);
  ASSERT_TRUE(bar->LoadToolBar(701));
  bar->RestoreDropDownButtons();
  CTrevalnixDropDownToolbarButton* b = button(2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_pToolBar, nullptr);
  pal_test::TestClock clock;
  bar->pressButton(2);
  clock.advanceAndPump(CMFCDropDownToolbarButton::kShowBarDelay + 10);
  ASSERT_NE(b->m_pPopupMenu, nullptr);
  ASSERT_NE(b->m_pToolBar, nullptr);
  auto* made = dynamic_cast<CMFCDropDownToolBarOverride*>(b->m_pToolBar);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->m_bLocked);
  EXPECT_EQ(made->GetDlgCtrlID(), 710u);
  EXPECT_EQ(b->m_pPopupMenu->m_wndToolBar.GetCount(), 2);
  EXPECT_EQ(b->m_pPopupMenu->m_wndToolBar.GetItemID(0), 11u);
  EXPECT_TRUE(b->OnClickUp());
  pal_test::pump();
  // Made once: the bar hands out the same toolbar afterwards.
  EXPECT_EQ(bar->DropDownFor(6), made);
  bar->RestoreDropDownButtons();
  EXPECT_EQ(button(2)->m_pToolBar, made);
}

TEST_F(DropDown, ALabelledToolbarGivesTheButtonItsCommandText) {
  resourceTable().strings[6] = "Tip\nShapes";
  bar->AddDropDown(registry->CreateDropDownToolBar(710), 6);
  button(2)->OnDraw();
  EXPECT_EQ(button(2)->m_strText, "");  // without labels the text stays
  bar->SetTextLabels(true);
  button(2)->OnDraw();
  EXPECT_EQ(button(2)->m_strText, "Shapes");
}

}  // namespace drop_down_toolbar_test
}  // namespace
}  // namespace ui_test
