// The button control and modeless dialogs: clicks check automatic buttons,
// clear the rest of a radio group and reach the parent as BN_CLICKED; a
// modeless dialog is a child of its parent when its template says so. The
// combo box tells its parent when its open list closes.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include "pal/resources/resource_chain.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace controls_test {

// A window that notes the buttons clicked in it.
class ButtonHost : public CWnd {
 public:
  // Hears only ids 10 to 29, the range in the message map below, so a button with another id would
  // click without being noted.
  void OnButton(UINT id) { clicked.push_back(id); }
  std::vector<UINT> clicked;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonHost, CWnd)
  ON_COMMAND_RANGE(10, 29, &ButtonHost::OnButton)
END_MESSAGE_MAP()

struct Controls : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the window goes while the application fixture is still up.
    host.DestroyWindow();
    pal_test::App::TearDown();
  }
  // Makes a visible button in host and returns a pointer that stays good while more are added,
  // because the vector holds owning pointers, not the buttons themselves. Ids should lie in 10 to
  // 29 to be heard.
  CButton* add(UINT id, DWORD style) {
    buttons.push_back(std::make_unique<CButton>());
    EXPECT_TRUE(buttons.back()->Create("b" + std::to_string(id), style | WS_VISIBLE, CRect(0, 0, 40, 20), &host, id));
    return buttons.back().get();
  }
  ButtonHost host;
  // Declared after host, so the buttons are destroyed before it.
  std::vector<std::unique_ptr<CButton>> buttons;
};

TEST_F(Controls, AutomaticRadioButtonsCheckThemselvesAndClearOnlyTheirGroup) {
  // WS_GROUP starts a group that runs until the next button with that style: 10, 11 and 12 belong
  // together, and 13 begins another.
  CButton* a = add(10, BS_AUTORADIOBUTTON | WS_GROUP);
  CButton* b = add(11, BS_AUTORADIOBUTTON);
  CButton* plain = add(12, BS_RADIOBUTTON);
  CButton* other = add(13, BS_AUTORADIOBUTTON | WS_GROUP);
  other->SetCheck(BST_CHECKED);
  a->SendMessage(BM_CLICK);
  // Checked by hand before b is clicked, so that the click finds a checked button of its own group
  // that it must leave alone.
  plain->SetCheck(BST_CHECKED);
  b->SendMessage(BM_CLICK);
  EXPECT_EQ(a->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(b->GetCheck(), BST_CHECKED);
  EXPECT_EQ(plain->GetCheck(), BST_CHECKED) << "a plain radio button is the program's to clear";
  EXPECT_EQ(other->GetCheck(), BST_CHECKED) << "another group";
  plain->SendMessage(BM_CLICK);  // notifies without checking itself
  // SetCheck notifies nobody: 13 is missing, and 12 appears once, for its click.
  EXPECT_EQ(host.clicked, (std::vector<UINT>{10, 11, 12}));
  // The message reads the same state as GetCheck, and the click on plain has not cleared b.
  EXPECT_EQ(b->SendMessage(BM_GETCHECK), BST_CHECKED);
}

TEST_F(Controls, CheckBoxesToggleAndDisabledButtonsIgnoreClicks) {
  CButton* box = add(20, BS_AUTOCHECKBOX);
  CButton* push = add(21, BS_PUSHBUTTON);
  box->SendMessage(BM_CLICK);
  EXPECT_EQ(box->GetCheck(), BST_CHECKED);
  box->SendMessage(BM_CLICK);
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  push->EnableWindow(FALSE);
  push->SendMessage(BM_CLICK);
  // One entry for each toggle of the box; the disabled button 21 adds none.
  EXPECT_EQ(host.clicked, (std::vector<UINT>{20, 20}));
  // A click on the platform's widget takes the same road.
  push->EnableWindow(TRUE);
  static_cast<QAbstractButton*>(push->nativeWidget())->click();
  EXPECT_EQ(host.clicked.back(), 21u);
  // Two toggles left the box clear, so the widget's check can only come from this message.
  box->SendMessage(BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(static_cast<QAbstractButton*>(box->nativeWidget())->isChecked());
}

// A button class that follows the left button going down.
class PressButton : public CButton {
 public:
  // Does not pass the message on to CButton, which lets the test show that the click does not
  // depend on the handler doing so.
  void OnLButtonDown(UINT, CPoint point) { presses.push_back(point); }
  std::vector<CPoint> presses;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PressButton, CButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(Controls, AButtonClassThatHandlesThePressHearsOfItAndTheClickStillFollows) {
  PressButton press;
  ASSERT_TRUE(press.Create("p", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, 0, 40, 20), &host, 25));
  CButton* plain = add(26, BS_PUSHBUTTON);
  // Delivers one mouse event straight to the widget and returns once it is handled. The point (5,
  // 7) lies inside the 40 by 20 button, so a press and release there make a click.
  auto send = [](QWidget* widget, QEvent::Type type, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(5, 7), widget->mapToGlobal(QPointF(5, 7)), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  auto* widget = static_cast<QWidget*>(press.nativeWidget());
  send(widget, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(press.presses.empty()) << "the right button is not forwarded";
  send(widget, QEvent::MouseButtonPress, Qt::LeftButton);
  ASSERT_EQ(press.presses.size(), 1u);
  EXPECT_EQ(press.presses[0], CPoint(5, 7));
  send(widget, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(press.GetCheck(), BST_CHECKED) << "the platform's own click handling still runs";
  EXPECT_EQ(host.clicked, (std::vector<UINT>{25}));
  send(static_cast<QWidget*>(plain->nativeWidget()), QEvent::MouseButtonPress, Qt::LeftButton);
  send(static_cast<QWidget*>(plain->nativeWidget()), QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(host.clicked, (std::vector<UINT>{25, 26}));
  // The button is a local, so its window is destroyed before the object goes and before TearDown
  // destroys the host.
  press.DestroyWindow();
}

TEST_F(Controls, AModelessChildDialogLivesInsideItsParent) {
  // The resource chain is shared and outlives the test, so the templates added here are erased
  // again at the end.
  auto& program = pal::res::resourceChain().program;
  pal::res::DialogTemplate child;
  child.w = 40;
  child.h = 16;
  child.style = "DS_CONTROL | WS_CHILD | WS_VISIBLE";
  program.dialogs[31990] = child;
  pal::res::DialogTemplate popup = child;
  // Same size as the child template but without WS_VISIBLE, which is why the floating dialog is
  // expected to stay hidden after Create.
  popup.style = "WS_POPUP | WS_CAPTION";
  popup.caption = "Floating";
  program.dialogs[31991] = popup;

  struct Noting : CDialog {
    BOOL OnInitDialog() override {
      initialised = true;
      return TRUE;
    }
    bool initialised = false;
  };
  Noting pane;
  ASSERT_TRUE(pane.Create(31990, &host));
  // Create itself runs OnInitDialog; no message loop is needed in between.
  EXPECT_TRUE(pane.initialised);
  EXPECT_EQ(pane.GetParent(), &host);
  EXPECT_TRUE(pane.GetStyle() & WS_CHILD);
  EXPECT_TRUE(pane.IsWindowVisible());
  CRect rect;
  pane.GetClientRect(&rect);
  // Template sizes are in dialog units, which depend on the font. Mapping 40 by 16 through the
  // dialog gives the pixels to expect, where a fixed number would tie the test to one font.
  CRect expected(0, 0, 40, 16);
  pane.MapDialogRect(&expected);
  EXPECT_EQ(rect.Width(), expected.Width());
  EXPECT_FALSE(pane.Create(31990, &host)) << "already made";

  Noting floating;
  ASSERT_TRUE(floating.Create(31991, &host));
  EXPECT_FALSE(floating.GetStyle() & WS_CHILD);
  EXPECT_FALSE(floating.IsWindowVisible());
  EXPECT_EQ(floating.GetWindowText(), "Floating");

  Noting orphan;
  EXPECT_FALSE(orphan.Create(31990, nullptr)) << "a child needs a parent";
  EXPECT_FALSE(orphan.Create(31999, &host)) << "no such template";
  pane.DestroyWindow();
  floating.DestroyWindow();
  program.dialogs.erase(31990);
  program.dialogs.erase(31991);
}

// A window that notes the choice and close notifications of its combo box,
// with the box's selection at each.
class ComboHost : public CWnd {
 public:
  // The high word of wParam is the notification code and lParam the control's handle. Other codes
  // and other controls are not noted, but every command still goes on to CWnd. The selection is
  // read while the notification is being handled, which shows whether it had already changed by
  // then.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT code = HIWORD(wParam);
    const bool choice = code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP;
    if (box != nullptr && choice && reinterpret_cast<HWND>(lParam) == box->GetSafeHwnd())
      heard.emplace_back(code, box->GetCurSel());
    return CWnd::OnCommand(wParam, lParam);
  }
  // Not owned. While it is null nothing is noted, so the test sets it after creating the box and
  // clears it before destroying the windows.
  CComboBox* box = nullptr;
  std::vector<std::pair<UINT, int>> heard;
};

// The list's close comes after the choice made in it; a text that matches an
// entry when the edit is left selects it but closes no list.
TEST_F(Controls, ADialogWithoutASizingFrameStillTakesTheSizeItsProgramSets) {
  auto& program = pal::res::resourceChain().program;
  pal::res::DialogTemplate popup;
  popup.w = 40;
  popup.h = 16;
  popup.style = "WS_POPUP | WS_CAPTION";
  program.dialogs[31992] = popup;
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(31992, &host));
  CRect before, client;
  dialog.GetClientRect(&before);
  // The two flags make the call ignore the null window and the position 0, 0; only the size
  // applies, and it is that of the whole window with its frame.
  dialog.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  CRect window;
  dialog.GetWindowRect(&window);
  dialog.GetClientRect(&client);
  EXPECT_EQ(window.Width(), 300);
  EXPECT_EQ(window.Height(), 200);
  // Compared with the earlier client size, since the room taken by caption and border is the
  // platform's affair. It catches a window that grows while its contents keep the template's size.
  EXPECT_GT(client.Width(), before.Width());
  dialog.DestroyWindow();
  program.dialogs.erase(31992);
}

TEST_F(Controls, AComboBoxTellsOfItsListClosingAfterTheChoice) {
  ComboHost parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "combo", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CComboBox box;
  ASSERT_TRUE(box.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 120), &parent, 7));
  parent.box = &box;
  for (const char* entry : {"0", "45", "90"}) (void)box.AddString(entry);
  auto* widget = static_cast<QComboBox*>(box.nativeWidget());
  ASSERT_NE(widget, nullptr);
  widget->lineEdit()->setText("90");
  // Plays the user leaving the edit. "90" is the third entry, so index 2 is selected, and as no
  // list was open there is no CBN_CLOSEUP.
  emit widget->lineEdit()->editingFinished();
  pal_test::pump();
  EXPECT_EQ(parent.heard, (std::vector<std::pair<UINT, int>>{{CBN_SELCHANGE, 2}, {CBN_SELENDOK, 2}}));

  parent.heard.clear();
  box.ShowDropDown(TRUE);
  // The list closes before activated reports the choice, yet CBN_CLOSEUP is expected last and with
  // selection 1. The close therefore has to be held back until the choice has been told.
  box.ShowDropDown(FALSE);
  emit widget->activated(1);
  pal_test::pump();
  EXPECT_EQ(parent.heard,
            (std::vector<std::pair<UINT, int>>{{CBN_SELCHANGE, 1}, {CBN_SELENDOK, 1}, {CBN_CLOSEUP, 1}}));
  // Closed without a choice: the close alone.
  parent.heard.clear();
  box.ShowDropDown(TRUE);
  box.ShowDropDown(FALSE);
  pal_test::pump();
  // Selection 1 is left over from the step before.
  EXPECT_EQ(parent.heard, (std::vector<std::pair<UINT, int>>{{CBN_CLOSEUP, 1}}));
  parent.box = nullptr;
  box.DestroyWindow();
  parent.DestroyWindow();
}

TEST(DialogStyles, TemplateStyleTextGivesItsBits) {
  EXPECT_EQ(pal::dialogStyleBits("DS_CONTROL | WS_CHILD"), DS_CONTROL | WS_CHILD);
  // NOT removes a bit that an earlier term set, leaving WS_POPUP alone.
  EXPECT_EQ(pal::dialogStyleBits("WS_POPUP | WS_VISIBLE | NOT WS_VISIBLE"), WS_POPUP);
  EXPECT_EQ(pal::dialogStyleBits("DS_MODALFRAME | 0x10"), DS_MODALFRAME | 0x10u) << "numbers stand for themselves";
  EXPECT_EQ(pal::dialogStyleBits("WS_TABSTOP | XYZ_UNKNOWN"), WS_TABSTOP) << "names it does not know add nothing";
  // The second argument gives the starting bits: tab stop and group, less tab stop, leaves group.
  EXPECT_EQ(pal::dialogStyleBits("NOT WS_TABSTOP", WS_TABSTOP | WS_GROUP), WS_GROUP) << "NOT takes a default away";
}

}  // namespace controls_test
}  // namespace
}  // namespace wnd_test
