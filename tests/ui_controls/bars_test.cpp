// The main frame's own bars: the fixed dialog bar (its fonts, and the keys
// it keeps in a keypad pane's edit fields), the menu bar's forced builds
// and the docking pane that docks no smaller than its minimum size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>

#include "fixture.h"
#include "pal/resources/resource_chain.h"
#include "ui/controls/dialog_bar.h"
#include "ui/controls/dockable_pane.h"
#include "ui/controls/menu_bar.h"

namespace ui_test {
namespace {
namespace bars_test {

constexpr UINT kCtrlQCommand = 32101;
constexpr UINT kPlainQCommand = 32102;

// A frame that counts the commands its accelerators give.
class KeyFrame : public HostFrame {
 public:
  void OnKeyCommand(UINT id) { commands.push_back(id); }
  std::vector<UINT> commands;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyFrame, HostFrame)
  ON_COMMAND_RANGE(kCtrlQCommand, kPlainQCommand, &KeyFrame::OnKeyCommand)
END_MESSAGE_MAP()

// The keypad host of a control pane, by its class name.
class CButtonWnd : public CWnd {
  DECLARE_DYNAMIC(CButtonWnd)
};
IMPLEMENT_DYNAMIC(CButtonWnd, CWnd)

struct Bars : Fixture {
  KeyFrame* keyFrame = nullptr;
  void SetUp() override {
    Fixture::SetUp();
    pal::res::DialogTemplate pane;
    pane.style = "DS_CONTROL | WS_CHILD";
    pal::res::resourceChain().program.dialogs[kControlsTemplateId] = pane;
    resourceTable().accelerators[100] = {{FVIRTKEY | FCONTROL, 'Q', kCtrlQCommand}, {FVIRTKEY, 'Q', kPlainQCommand},
                                        {FVIRTKEY, '7', kPlainQCommand}};
    keyFrame = new KeyFrame;
    ASSERT_TRUE(keyFrame->LoadFrame(100, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = keyFrame;
    keyFrame->ShowWindow(SW_SHOW);
    pal_test::pump();
  }
  void TearDown() override {
    pal::res::resourceChain().program.dialogs.erase(kControlsTemplateId);
    resourceTable().accelerators.erase(100);
    Fixture::TearDown();
  }
  // A key typed on the widget as the user types it.
  static void type(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
  }
};

TEST(FieldEditKeys, DigitsLettersAndDeleteBelongToTheField) {
  struct Case {
    UINT key;
    bool ctrl;
    bool field;
  } cases[] = {{'7', false, true},  {'Q', false, true},  {'Q', true, false}, {0x2E, true, true},
               {0x2E, false, true}, {0x70, false, false} /* F1 */, {0x25, false, false} /* left */};
  for (const Case& c : cases) EXPECT_EQ(IsFieldEditKey(c.key, c.ctrl), c.field) << c.key << " ctrl " << c.ctrl;
}

TEST_F(Bars, TheDialogBarIsFixedAndTakesThePanesFont) {
  CTrvxDialogBar bar;
  ASSERT_TRUE(bar.Create("Dialog Bar", keyFrame, CRect(0, 0, 200, 30), FALSE, kDialogBarId,
                         WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE));
  EXPECT_FALSE(bar.UserCanFloat());
  EXPECT_FALSE(bar.UserCanClose());
  auto* dock = static_cast<QDockWidget*>(bar.nativeWidget());
  EXPECT_EQ(dock->features(), QDockWidget::DockWidgetFeatures());
  ASSERT_NE(dock->titleBarWidget(), nullptr) << "no caption to drag or close it by";

  bar.InitFonts();
  ASSERT_NE(bar.FontPane(), nullptr);
  EXPECT_FALSE(bar.FontPane()->IsWindowVisible());
  ASSERT_TRUE(bar.GetFont());
  EXPECT_EQ(bar.GetFont(), bar.FontPane()->GetFont());
  ASSERT_TRUE(bar.SemiboldFont());
  EXPECT_EQ(bar.SemiboldFont()->logFont.lfWeight, FW_SEMIBOLD);
  EXPECT_EQ(bar.SemiboldFont()->logFont.lfHeight, bar.GetFont()->logFont.lfHeight);

  CDockablePane other;
  CMFCToolBar toolbar;
  EXPECT_TRUE(bar.CanAcceptPane(&other));
  EXPECT_FALSE(bar.CanAcceptPane(&toolbar)) << "only docking panes";
  EXPECT_FALSE(bar.CanAcceptPane(nullptr));
  bar.DestroyWindow();
}

TEST_F(Bars, AKeypadPaneKeepsDigitsAndLettersInItsFieldsButNotCtrlShortcuts) {
  CTrvxDialogBar bar;
  ASSERT_TRUE(bar.Create("Dialog Bar", keyFrame, CRect(0, 0, 200, 30), FALSE, kDialogBarId,
                         WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &bar, 301));
  auto* field = static_cast<QLineEdit*>(edit.nativeWidget());

  // Without a keypad host the frame's shortcuts take the keys.
  type(field, Qt::Key_Q, Qt::NoModifier, "q");
  EXPECT_EQ(keyFrame->commands, (std::vector<UINT>{kPlainQCommand}));
  EXPECT_EQ(field->text().toStdString(), "");

  CButtonWnd keypad;
  ASSERT_TRUE(keypad.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(90, 0, 120, 20), &bar, 302));
  keyFrame->commands.clear();
  type(field, Qt::Key_7, Qt::NoModifier, "7");
  type(field, Qt::Key_Q, Qt::NoModifier, "q");
  EXPECT_EQ(field->text().toStdString(), "7q");
  EXPECT_TRUE(keyFrame->commands.empty());
  type(field, Qt::Key_Q, Qt::ControlModifier, "\x11");
  EXPECT_EQ(keyFrame->commands, (std::vector<UINT>{kCtrlQCommand}));
  keypad.DestroyWindow();
  edit.DestroyWindow();
  bar.DestroyWindow();
}

TEST_F(Bars, AMarkedMenuIsBuiltAfreshOnceAndLosesTheWindowCommands) {
  CTrvxMenuBar bar;
  ASSERT_TRUE(bar.Create(keyFrame, AFX_DEFAULT_TOOLBAR_STYLE, 0xE80A));
  CMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  CMenu file;
  ASSERT_TRUE(file.CreatePopupMenu());
  file.AppendMenu(MF_STRING, 57601, "&Open");
  CMenu window;
  ASSERT_TRUE(window.CreatePopupMenu());
  window.AppendMenu(MF_STRING, kFirstWindowMenuCommand, "&New Window");
  window.AppendMenu(MF_STRING, 57650, "&Cascade");
  window.AppendMenu(MF_STRING, 27091, "Close &all");
  window.AppendMenu(MF_STRING, kLastWindowMenuCommand, "&9 Design");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()), "&Window");

  bar.MarkMenuForRebuild(menu.m_hMenu);
  bar.MarkMenuForRebuild(menu.m_hMenu);
  EXPECT_EQ(bar.MarkedMenus().size(), 1u) << "marked once";
  bar.CreateFromMenu(menu.m_hMenu, FALSE, FALSE);
  EXPECT_TRUE(bar.MarkedMenus().empty());
  CMenu* copy = bar.GetMenuCopy();
  ASSERT_NE(copy, nullptr);
  CMenu* copiedWindow = copy->GetSubMenu(1);
  ASSERT_NE(copiedWindow, nullptr);
  ASSERT_EQ(copiedWindow->GetMenuItemCount(), 1);
  EXPECT_EQ(copiedWindow->GetMenuItemID(0), 27091u);
  EXPECT_EQ(copy->GetSubMenu(0)->GetMenuItemCount(), 1) << "other drop-downs keep their items";
  CMenu* original = CMenu::FromHandle(menu.m_hMenu)->GetSubMenu(1);
  EXPECT_EQ(original->GetMenuItemCount(), 4) << "the menu itself keeps them";
  bar.DestroyWindow();
  menu.DestroyMenu();
}

TEST_F(Bars, APaneDocksNoSmallerThanItsMinimumSize) {
  CTrvxDockablePane pane;
  ASSERT_TRUE(pane.Create("Parts", keyFrame, CRect(0, 0, 200, 300), TRUE, 33001,
                          WS_CHILD | CBRS_LEFT, AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE));
  EXPECT_EQ(pane.GetCaptionIcon(), nullptr);
  auto* dock = static_cast<QDockWidget*>(pane.nativeWidget());
  EXPECT_EQ(dock->titleBarWidget(), nullptr) << "the platform's own caption";
  pane.SetMinSize(CSize(150, 120));
  ASSERT_TRUE(pane.FloatPane(CRect(10, 10, 60, 60), FALSE));
  const CRect tiny(0, 0, 50, 50);
  ASSERT_TRUE(pane.DockToFrameWindow(CBRS_ALIGN_RIGHT, &tiny));
  EXPECT_TRUE(pane.IsDocked());
  EXPECT_EQ(pane.dockBarId(), AFX_IDW_DOCKBAR_RIGHT);
  EXPECT_TRUE(pane.IsGripperEnabled());
  CRect rect;
  pane.GetWindowRect(&rect);
  EXPECT_GE(rect.Width(), 150);
  EXPECT_GE(rect.Height(), 120);
  pane.DestroyWindow();
}

}  // namespace bars_test
}  // namespace
}  // namespace ui_test
