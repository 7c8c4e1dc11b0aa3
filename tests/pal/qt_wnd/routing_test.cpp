// Command routing, update handlers, message-map entry kinds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QToolBar>

#include "test_classes.h"

namespace wnd_test {
namespace {
namespace routing_test {

using Routing = Fixture;

// Each id is sent to the main frame, and the log must hold exactly one entry, so routing stops at
// the first handler. ID_VIEW_AND_FRAME shows the order: the view's handler runs and the frame's
// does not. The range case passes the id itself to its handler, which notes the offset, here 3.
// SendMessage answers 1 when a handler ran and 0 when none did.
TEST_F(Routing, CommandsReachViewThenDocumentThenFramesThenApplication) {
  TestDoc* doc = openDocument();
  ASSERT_NE(doc, nullptr);
  struct Case {
    UINT id;
    const char* ran;
  };
  const Case cases[] = {
      {ID_VIEW_ONLY, "view:command"},       {ID_DOC_ONLY, "doc:command"},
      {ID_CHILD_ONLY, "child:command"},     {ID_FRAME_ONLY, "frame:command"},
      {ID_APP_ONLY, "app:command"},         {ID_VIEW_AND_FRAME, "view:shared"},
      {ID_RANGE_FIRST + 3, "view:range 3"},
  };
  for (const Case& c : cases) {
    log().clear();
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, c.id, 0), 1) << c.id;
    EXPECT_EQ(log(), std::vector<std::string>{c.ran}) << c.id;
  }
  log().clear();
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_NO_HANDLER, 0), 0);
  EXPECT_TRUE(log().empty());
}

// The document's handler runs but declines, so routing goes on as if it had not been there and
// reaches the frame. Both entries are expected, in that order.
TEST_F(Routing, CommandExThatDeclinesPassesTheCommandOn) {
  openDocument();
  log().clear();
  frame->SendMessage(WM_COMMAND, ID_EX_DECLINES, 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"doc:ex declines", "frame:ex"}));
}

TEST_F(Routing, WithoutADocumentFrameCommandsStillRouteAndViewCommandsFindNoHandler) {
  // No document is open, so the route holds neither view nor document. The view's command is then
  // dropped without an entry, while the frame's still finds its handler.
  log().clear();
  frame->SendMessage(WM_COMMAND, ID_FRAME_ONLY, 0);
  frame->SendMessage(WM_COMMAND, ID_VIEW_ONLY, 0);
  EXPECT_EQ(log(), std::vector<std::string>{"frame:command"});
}

TEST_F(Routing, PopupItemsTakeTheirUpdateHandlersStateOrTheirCommandHandlersPresence) {
  openDocument();
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  const UINT ids[] = {ID_VIEW_ONLY, ID_NO_HANDLER, ID_UPDATE_DISABLES, ID_UPDATE_CHECKS, ID_UPDATE_TEXT};
  for (UINT id : ids) popup.AppendMenu(MF_STRING, id, "item " + std::to_string(id));
  popup.AppendMenu(MF_SEPARATOR);
  // The message a menu sends before it opens makes the frame update the items, so their states can
  // be read without showing the popup. Until then they keep the state they were appended with.
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);

  EXPECT_EQ(popup.GetMenuState(ID_VIEW_ONLY, MF_BYCOMMAND) & MF_GRAYED, 0u);      // command handler in the view
  EXPECT_NE(popup.GetMenuState(ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED, 0u);     // nothing handles it
  EXPECT_NE(popup.GetMenuState(ID_UPDATE_DISABLES, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(popup.GetMenuState(ID_UPDATE_CHECKS, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // An update handler that leaves the enabled state alone does not count as a
  // command handler: without one the item is disabled.
  EXPECT_NE(popup.GetMenuState(ID_UPDATE_CHECKS, MF_BYCOMMAND) & MF_GRAYED, 0u);
  std::string text;
  popup.GetMenuString(ID_UPDATE_TEXT, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "Renamed");
  // Five items with ids and one separator make six: the update changes items in place and neither
  // adds nor removes any.
  EXPECT_EQ(popup.GetMenuItemCount(), 6);
}

// The program's own loop (CWinApp::Run) does the idle updates whenever it
// is about to wait, as the test pump does after each round.
TEST_F(Routing, TheRunningLoopUpdatesToolbarButtonsBeforeItWaits) {
  openDocument();
  pal_test::pump();
  CMFCToolBar& bar = frame->m_wndToolBar;
  const int index = bar.CommandToIndex(ID_UPDATE_DISABLES);
  // The pump above has already disabled the button. The bit is cleared by hand so that only an
  // update made by Run itself can set it again.
  bar.SetButtonStyle(index, bar.GetButtonStyle(index) & ~TBBS_DISABLED);
  // exit, not quit: quitting would close the windows first.
  QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
  // Blocks until the timer's exit. The loop has nothing to do before that, so it must reach the
  // point of waiting, and with it the idle update.
  app->Run();
  EXPECT_NE(bar.GetButtonStyle(index) & TBBS_DISABLED, 0u);
}

TEST_F(Routing, IdleUpdatesSetToolbarButtonsAndStatusPanes) {
  openDocument();
  pal_test::pump();
  CMFCToolBar& bar = frame->m_wndToolBar;
  // The count is asserted first because the lines below turn commands into indexes and use these
  // without checking them.
  ASSERT_EQ(bar.GetCount(), 5);
  EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(ID_VIEW_ONLY)) & TBBS_DISABLED, 0u);
  EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(ID_NO_HANDLER)) & TBBS_DISABLED, 0u);
  EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(ID_UPDATE_DISABLES)) & TBBS_DISABLED, 0u);
  EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(ID_UPDATE_CHECKS)) & TBBS_CHECKED, 0u);

  CMFCStatusBar& status = frame->m_wndStatusBar;
  EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_PANE_TEXT)), "pane says hi");
  EXPECT_NE(status.GetPaneStyle(status.CommandToIndex(ID_PANE_OFF)) & SBPS_DISABLED, 0u);
  // The indicator's first width is its string's.
  EXPECT_EQ(status.GetPaneWidth(2), status.textWidth("OFF"));
}

// The command must wait in the queue: a handler that ran within the click could change or remove
// the bar while the button is still being handled.
TEST_F(Routing, ToolbarButtonPostsItsCommandToTheFrame) {
  openDocument();
  log().clear();
  frame->m_wndToolBar.clickButton(frame->m_wndToolBar.CommandToIndex(ID_VIEW_ONLY));
  EXPECT_TRUE(log().empty()) << "posted, not sent";
  pal_test::pump();
  EXPECT_EQ(log(), std::vector<std::string>{"view:command"});
}

// The bar's own buttons: states set by idle updates show on them, and a
// button pressed after others were taken out still posts its own command.
TEST_F(Routing, BarButtonsKeepTheirStatesAndCommandsAsButtonsGo) {
  openDocument();
  pal_test::pump();
  CMFCToolBar& bar = frame->m_wndToolBar;
  auto* qtBar = static_cast<QToolBar*>(bar.nativeWidget());
  ASSERT_NE(qtBar, nullptr);
  // The index is looked up at every call, so the helper stays right after buttons go. It relies on
  // the Qt bar holding one action per button, separators included, in the same order; the size
  // checks guard that.
  const auto action = [&](UINT id) { return qtBar->actions().at(bar.CommandToIndex(id)); };
  ASSERT_EQ(qtBar->actions().size(), bar.GetCount());
  EXPECT_FALSE(action(ID_NO_HANDLER)->isEnabled());
  EXPECT_TRUE(action(ID_UPDATE_CHECKS)->isChecked());
  EXPECT_TRUE(action(ID_VIEW_ONLY)->isEnabled());

  // A button before it and one after it go.
  ASSERT_TRUE(bar.SetButtons({ID_NO_HANDLER, ID_SEPARATOR, ID_VIEW_ONLY, ID_UPDATE_CHECKS}));
  // The later button goes first so that the earlier one's index still holds. No handler,
  // separator, view, checks becomes no handler, separator, view, and then separator, view, which
  // puts the view's button at index 1.
  ASSERT_TRUE(bar.RemoveButton(3));
  ASSERT_TRUE(bar.RemoveButton(0));
  ASSERT_EQ(bar.CommandToIndex(ID_VIEW_ONLY), 1);
  ASSERT_EQ(qtBar->actions().size(), bar.GetCount());
  // Comparing the separators position by position shows that the two lists still line up, which
  // equal sizes alone would not.
  for (int i = 0; i < bar.GetCount(); ++i) EXPECT_EQ(qtBar->actions().at(i)->isSeparator(), bar.GetItemID(i) == ID_SEPARATOR);
  log().clear();
  action(ID_VIEW_ONLY)->trigger();
  pal_test::pump();
  EXPECT_EQ(log(), std::vector<std::string>{"view:command"});
}

// A button's new text or state goes onto its own action, as a rebuild of
// the bar would show it; the bar keeps its other actions, and the button
// still posts its command.
TEST_F(Routing, ButtonTextAndStyleChangeOnlyTheButtonsAction) {
  openDocument();
  pal_test::pump();
  CMFCToolBar& bar = frame->m_wndToolBar;
  auto* qtBar = static_cast<QToolBar*>(bar.nativeWidget());
  ASSERT_NE(qtBar, nullptr);
  const int index = bar.CommandToIndex(ID_VIEW_ONLY);
  // The list holds pointers, so comparing it later shows whether the bar kept the very same action
  // objects or made new ones.
  const QList<QAction*> before = qtBar->actions();
  QAction* own = before.at(index);
  ASSERT_TRUE(bar.SetButtonText(index, "Only the view"));
  // The style is replaced as a whole and not added to. Checked without disabled therefore also
  // means enabled, and the disabled style set further down clears the check mark.
  bar.SetButtonStyle(index, TBBS_CHECKED);
  EXPECT_EQ(qtBar->actions(), before);
  EXPECT_EQ(own->text(), "Only the view");
  EXPECT_TRUE(own->isCheckable());
  EXPECT_TRUE(own->isChecked());
  EXPECT_TRUE(own->isEnabled());
  log().clear();
  own->trigger();
  pal_test::pump();
  EXPECT_EQ(log(), std::vector<std::string>{"view:command"});

  // No pump may come between this and the checks below: the view handles the command, so an idle
  // update would enable the button again.
  bar.SetButtonStyle(index, TBBS_DISABLED);
  EXPECT_FALSE(own->isEnabled());
  EXPECT_FALSE(own->isChecked());
  // The texts are copied out before the rebuild, because the old action may not be used after it.
  // The new one is then fetched by its index.
  const QString text = own->text(), tip = own->toolTip(), prompt = own->statusTip();
  bar.EnableTextLabels(FALSE);  // makes every action again
  QAction* made = qtBar->actions().at(index);
  EXPECT_EQ(made->text(), text);
  EXPECT_EQ(made->toolTip(), tip);
  EXPECT_EQ(made->statusTip(), prompt);
  EXPECT_FALSE(made->isEnabled());
  EXPECT_FALSE(made->isChecked());
}

// The check mark is worked out when the popup is about to open, so the message is sent again after
// the command has hidden the bar. The same command id names the bar and switches its visibility.
TEST_F(Routing, BarMenuItemsFollowTheBarsVisibility) {
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 0xE810, "Toolbar");
  popup.AppendMenu(MF_STRING, 0xE8F0, "No such bar");
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
  EXPECT_NE(popup.GetMenuState(0xE810, MF_BYCOMMAND) & MF_CHECKED, 0u);
  frame->SendMessage(WM_COMMAND, 0xE810, 0);
  EXPECT_FALSE(frame->m_wndToolBar.IsVisible());
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
  EXPECT_EQ(popup.GetMenuState(0xE810, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

// The values 42 and 7 come from the handlers and must pass through the message map unchanged. A
// registered message has no fixed number; asking for the same name again gives the same one, which
// is how sender and handler agree on it.
TEST_F(Routing, UserAndRegisteredMessagesReturnTheirHandlersResult) {
  log().clear();
  EXPECT_EQ(frame->SendMessage(WM_TEST_USER, 3, 4), 42);
  EXPECT_EQ(frame->SendMessage(RegisterWindowMessage("Test Registered")), 7);
  EXPECT_EQ(RegisterWindowMessage("Test Registered"), RegisterWindowMessage("Test Registered"));
  EXPECT_EQ(log(), (std::vector<std::string>{"frame:user 3,4", "frame:registered"}));
}

TEST_F(Routing, RunTimeClassesAnswerKindAndCreateObjects) {
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)));
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(frame->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_STREQ(frame->GetRuntimeClass()->m_lpszClassName, "MainFrame");
  // The checked cast answers null for an object of another kind, so callers can test the result
  // and need not ask IsKindOf first.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CView, frame), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(MainFrame)->CreateObject(), nullptr);  // not dynamically creatable
  // Creation by class works only for classes declared as dynamically creatable; others give null,
  // as above. The new object belongs to the caller, and since no template or application knows
  // this document, it is deleted here.
  CObject* doc = RUNTIME_CLASS(TestDoc)->CreateObject();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CDocument)));
  delete doc;
}

}  // namespace routing_test
}  // namespace
}  // namespace wnd_test
