// Keys through the translator (accelerators, characters, dialog keys) and the
// focus and activation messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "pal/qt_test/modal_script.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace keys_focus_test {

using Keys = Fixture;

// The table hangs on the main frame while the view has the focus, so a key must be tried against
// the frame's table before it reaches the view. The three ids are handled in different places,
// which shows that an accelerator's command takes the full route and does not stop at the window
// that owns the table.
TEST_F(Keys, AcceleratorsBecomeCommandsAndOtherKeysReachTheFocusWindow) {
  TestDoc* doc = openDocument();
  TestView* view = viewOf(doc);
  const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_VIEW_ONLY)},
                         {FVIRTKEY, VK_F1 + 4, static_cast<WORD>(ID_FRAME_ONLY)},
                         {FVIRTKEY | FSHIFT | FCONTROL, 'S', static_cast<WORD>(ID_DOC_ONLY)}};
  frame->m_hAccelTable = CreateAcceleratorTable(table, 3);
  view->SetFocus();
  struct Case {
    UINT vk;
    BYTE mods;
    char32_t ch;
    std::vector<std::string> expected;
  };
  // Each expected list is the whole log. A matched key must therefore leave its command and no
  // keydown entry, and an unmatched one its keydown and no command. The numbers are virtual-key
  // codes: 83 is S, 79 is O and 27 is Escape. A char entry comes only where the case supplies a
  // character.
  const Case cases[] = {
      {'O', FCONTROL, 0, {"view:command"}},
      {VK_F1 + 4, 0, 0, {"frame:command"}},
      {'S', FCONTROL | FSHIFT, 0, {"doc:command"}},
      // Modifiers must match exactly: Ctrl+S alone is no accelerator.
      {'S', FCONTROL, 0, {"view:keydown 83"}},
      {'O', 0, U'o', {"view:keydown 79", "view:char o"}},
      {VK_ESCAPE, 0, 0, {"view:keydown 27"}},
  };
  for (const Case& c : cases) {
    log().clear();
    pal_test::pressKey(c.vk, c.mods, c.ch);
    EXPECT_EQ(log(), c.expected) << "key " << c.vk << " mods " << int(c.mods);
  }
  // The frame outlives this test body, so its handle is cleared along with the table and later
  // keys are not looked up in a destroyed one.
  DestroyAcceleratorTable(frame->m_hAccelTable);
  frame->m_hAccelTable = nullptr;
}

// Both tables bind F1, to different commands, so the log tells which one was asked first. A single
// entry also shows that the key is used up by the child's table and does not run the main frame's
// command as well.
TEST_F(Keys, ChildFrameAcceleratorsComeBeforeTheMainFrames) {
  TestDoc* doc = openDocument();
  viewOf(doc)->SetFocus();
  const ACCEL mainTable[] = {{FVIRTKEY, VK_F1, static_cast<WORD>(ID_FRAME_ONLY)}};
  const ACCEL childTable[] = {{FVIRTKEY, VK_F1, static_cast<WORD>(ID_VIEW_ONLY)}};
  frame->m_hAccelTable = CreateAcceleratorTable(mainTable, 1);
  CMDIChildWnd* child = frame->MDIGetActive();
  ASSERT_NE(child, nullptr);
  child->m_hAccelTable = CreateAcceleratorTable(childTable, 1);
  log().clear();
  pal_test::pressKey(VK_F1);
  EXPECT_EQ(log(), std::vector<std::string>{"view:command"});
  DestroyAcceleratorTable(child->m_hAccelTable);
  child->m_hAccelTable = nullptr;
  DestroyAcceleratorTable(frame->m_hAccelTable);
  frame->m_hAccelTable = nullptr;
}

// A window that records its focus messages and may move the focus on.
class FocusProbe : public CWnd {
 public:
  std::string name;
  // When set, the kill-focus handler moves the focus here after writing its note. That SetFocus
  // runs to its end inside the outer one, which has yet to send its own set-focus message.
  CWnd* redirectOnKill = nullptr;
  // The cast of a null pointer gives null, so the second test is needed to tell no window ("none")
  // from a window that is not a probe ("other").
  static std::string nameOf(CWnd* w) {
    auto* probe = dynamic_cast<FocusProbe*>(w);
    return probe ? probe->name : w ? "other" : "none";
  }
  void OnSetFocus(CWnd* old) { note(name + ":set from " + nameOf(old)); }
  void OnKillFocus(CWnd* next) {
    note(name + ":kill to " + nameOf(next));
    if (redirectOnKill != nullptr) redirectOnKill->SetFocus();
  }
  // Answers the dialog's question about which keys this window wants. With the flag off no bit is
  // set, and the dialog keeps Enter and Esc for itself.
  LRESULT OnGetDlgCode(WPARAM, LPARAM) { return wantsAllKeys ? 0x0004 : 0; }
  bool wantsAllKeys = false;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FocusProbe, CWnd)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_GETDLGCODE, &FocusProbe::OnGetDlgCode)
END_MESSAGE_MAP()

TEST_F(Keys, KillFocusGoesToTheOldWindowBeforeSetFocusToTheNew) {
  FocusProbe a, b, c;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  for (FocusProbe* p : {&a, &b, &c}) ASSERT_TRUE(p->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 1));
  // The focus starts at a known window before the log is cleared, so the entries below come from
  // the next move alone.
  a.SetFocus();
  log().clear();
  EXPECT_EQ(b.SetFocus(), &a);
  EXPECT_EQ(CWnd::GetFocus(), &b);
  EXPECT_EQ(log(), (std::vector<std::string>{"a:kill to b", "b:set from a"}));

  // A kill-focus handler that moves the focus cancels the set-focus it interrupted.
  b.redirectOnKill = &c;
  log().clear();
  // The focus is at b. Its handler notes "b:kill to a" and calls c.SetFocus(), which already finds
  // a as the focus window, hence "a:kill to c" and "c:set from a". Back in the outer call, a has
  // lost the focus again, so no "a:set from b" follows.
  a.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &c);
  EXPECT_EQ(log(), (std::vector<std::string>{"b:kill to a", "a:kill to c", "c:set from a"}));
  b.redirectOnKill = nullptr;

  // A disabled window does not take the focus; destroying the focus window leaves none.
  b.EnableWindow(FALSE);
  b.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &c);
  c.DestroyWindow();
  EXPECT_NE(CWnd::GetFocus(), &c);
}

class KeyDialog : public CDialog {
 public:
  KeyDialog() : CDialog(77) {}
  FocusProbe edit;
  BOOL OnInitDialog() override {
    edit.name = "edit";
    edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), this, 1001);
    edit.SetFocus();
    return TRUE;
  }
  // The base call is what ends the dialog with IDOK; without it Enter would only leave a note.
  void OnOK() override {
    note("dialog:ok");
    CDialog::OnOK();
  }
};

TEST_F(Keys, EnterAndEscEndADialogUnlessTheFocusWindowWantsEveryKey) {
  struct Case {
    UINT vk;
    bool wantsAll;
    INT_PTR result;  // what DoModal answers; 0 means the key did not end it
  };
  // Enter appears twice, with only the focus window's wish changed, so the third case shows that
  // the wish alone keeps the dialog open. The letter is the control case: an ordinary key ends
  // nothing.
  const Case cases[] = {{VK_RETURN, false, IDOK}, {VK_ESCAPE, false, IDCANCEL}, {VK_RETURN, true, 0}, {'A', false, 0}};
  for (const Case& c : cases) {
    pal_test::ModalScript script;
    script.expectDialog(77, [&](CDialog& d) -> INT_PTR {
      auto& dlg = static_cast<KeyDialog&>(d);
      dlg.edit.wantsAllKeys = c.wantsAll;
      pal_test::pressKey(c.vk, 0, 0);
      // The key is handled within pressKey, so the dialog's state can be read at once. Returning 0
      // lets DoModal come back in the cases where the key left the dialog running.
      return dlg.ended() ? dlg.result() : 0;
    });
    KeyDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result) << "key " << c.vk << " wants all " << c.wantsAll;
  }
}

TEST_F(Keys, ActivatingChildFramesActivatesTheirViewsAndTheViewTakesTheFocus) {
  TestDoc* first = openDocument();
  TestDoc* second = openDocument();
  CMDIChildWnd* active = frame->MDIGetActive();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetActiveView(), viewOf(second));
  EXPECT_EQ(CWnd::GetFocus(), viewOf(second));

  log().clear();
  static_cast<CMDIChildWnd*>(viewOf(first)->GetParentFrame())->MDIActivate();
  EXPECT_EQ(frame->MDIGetActive(), viewOf(first)->GetParentFrame());
  EXPECT_EQ(CWnd::GetFocus(), viewOf(first));
  // Focus messages are left out of this list, so the order of the four activation steps is checked
  // without fixing where the focus changes fall between them.
  std::vector<std::string> activation;
  for (const std::string& entry : log()) {
    if (entry.find("focus") == std::string::npos) activation.push_back(entry);
  }
  EXPECT_EQ(activation, (std::vector<std::string>{"child:deactivate", "view:inactive", "child:activate", "view:active"}));
  EXPECT_NE(std::find(log().begin(), log().end(), "view:setfocus from a window"), log().end());
  // The main frame's command routing follows the active child.
  log().clear();
  frame->SendMessage(WM_COMMAND, ID_DOC_ONLY, 0);
  EXPECT_EQ(log(), std::vector<std::string>{"doc:command"});
}

// The active child's state is passed on at each opening: the first is maximised, so the second
// opens maximised; the second is restored, so the third opens at normal size.
TEST_F(Keys, ANewChildOpensMaximisedOnlyWhileTheActiveOneIsMaximised) {
  TestDoc* first = openDocument();
  CMDIChildWnd* firstFrame = frame->MDIGetActive();
  EXPECT_FALSE(firstFrame->IsZoomed());
  firstFrame->MDIMaximize();
  BOOL maximized = FALSE;
  frame->MDIGetActive(&maximized);
  EXPECT_TRUE(maximized);
  openDocument();
  EXPECT_TRUE(frame->MDIGetActive()->IsZoomed());
  frame->MDIGetActive()->MDIRestore();
  openDocument();
  EXPECT_FALSE(frame->MDIGetActive()->IsZoomed());
  (void)first;
}

}  // namespace keys_focus_test
}  // namespace
}  // namespace wnd_test
