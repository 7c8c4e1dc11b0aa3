// The value fields: expressions evaluated by the view's engine, the scale,
// integer and sign-toggle fields, the owner's notifications, Escape, the
// tool and Tab variants; the calculator's key and variable insertion and
// the variable list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "frontend/app_entries.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "engine/context/engine_services.h"
#include "testkit/command_services.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/dialog_bar.h"
#include "ui/viewcore/keypad_dlg.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/value_edit.h"

namespace {
namespace value_edit_test {

// A window that keeps the value fields' messages and answers the commit
// notification with `commitAnswer`.
class Owner : public CWnd {
 public:
  std::vector<std::pair<UINT, LPARAM>> messages;
  // What the owner returns for kValueCommitted: 0 accepts the value, and the tests use 2 to refuse
  // it.
  LRESULT commitAnswer = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range test relies on the field's messages being numbered without a gap between these two
    // constants. They are recorded in order of arrival and do not reach CWnd; other messages take
    // the normal path.
    if (message >= kValueCommitted && message <= kValueFromKeypad) {
      messages.emplace_back(message, lParam);
      (void)wParam;
      return message == kValueCommitted ? commitAnswer : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Counts the recorded messages of one kind since the list was last cleared.
  int count(UINT message) const {
    int n = 0;
    for (const auto& [m, l] : messages) n += m == message ? 1 : 0;
    return n;
  }
};

// Stands in for a tool and keeps the values a tool field hands over, in order.
class Tool : public CEditQNTool {
 public:
  std::vector<float> values;
  void OnEditValue(float value) override { values.push_back(value); }
};

// Gives each test a workspace, an engine view, a fake view joined to both and a visible owner
// window for the fields.
class ValueFields : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  void SetUp() override {
    pal_test::App::SetUp();
    // Handlers left by an earlier test are cleared before the statement services start, and the
    // global status code is emptied so that an old error cannot show up in this test.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engine::engineGlobals().statusCode.clear();
    engine::constructWorkspace(&workspace);
    engine::initWorkspace(&workspace);
    plot.reset(engine::newEngineView());
    view.workspace = &workspace;
    view.plotContext = plot.get();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
  }
  void TearDown() override {
    // The window goes first, while the view and engine objects its fields may use still exist; the
    // engine view is then freed before its workspace is released.
    owner.DestroyWindow();
    plot.reset();
    engine::releaseWorkspace(&workspace);
    testkit::clearCommandHandlers();
    pal_test::App::TearDown();
  }
  // A field on the owner with the view, numbers shown with two decimals.
  void make(CValueEdit& field, int kind = 0, bool attach = false) {
    // A failed ASSERT returns from this helper but not from the test that called it, so the test
    // would go on with a field that has no view.
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &owner, 1001, true, kind, attach));
    field.SetView(&view);
    field.SetNumberFormat('D', 2);
  }
  // Types the text into the field as the user would, then Enter.
  static void typeAndEnter(CValueEdit& field, const std::string& text) {
    field.SetFocus();
    // Characters are sent with key code 0 and their text, while Enter carries VK_RETURN, so the
    // field tells a typed character from a command key.
    for (char c : text) pal_test::pressKey(0, 0, static_cast<char32_t>(c));
    pal_test::pressKey(VK_RETURN, 0, '\r');
  }

  // Members are destroyed in reverse order, so the workspace outlives the engine view and the fake
  // view that point to it.
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr plot;
  FakeCadView view;
  Owner owner;
};

// Enter evaluates 12/2, shows the result with two decimals and sends the owner one message with 6
// in lParam. The commit clears the changed mark, which is why the second Enter has nothing to do.
TEST_F(ValueFields, TypedExpressionIsEvaluatedShownAndReportedToTheOwner) {
  CValueEdit field;
  make(field);
  typeAndEnter(field, "12/2");
  EXPECT_EQ(field.GetWindowText(), "6.00");
  EXPECT_FLOAT_EQ(field.StoredValue(), 6.0f);
  ASSERT_EQ(owner.count(kValueCommitted), 1);
  for (const auto& [m, l] : owner.messages)
    if (m == kValueCommitted) EXPECT_EQ(l, 6);
  EXPECT_FALSE(field.IsChanged());
  // Enter again on the unchanged field evaluates and sends nothing.
  pal_test::pressKey(VK_RETURN, 0, '\r');
  EXPECT_EQ(owner.count(kValueCommitted), 1);
  field.DestroyWindow();
}

// With scale 10 the typed 2.5 is stored as 25 and still shown as 2.50. An integer field rounds
// halves upward, so 2.5 becomes 3 and -2.5 becomes -2. The notification carries a whole number
// with the fraction cut off: -3.5 arrives as -3.
TEST_F(ValueFields, ScaleIntegerAndToggleShapeTheCommittedValue) {
  struct Case {
    float scale;
    int kind;
    const char* typed;
    float stored;
    const char* shown;
    LPARAM notified;
  };
  const Case cases[] = {
      {10.0f, 0, "2.5", 25.0f, "2.50", 25},
      {1.0f, kFieldInteger, "2.5", 3.0f, "3.00", 3},
      {1.0f, kFieldInteger, "-2.5", -2.0f, "-2.00", -2},
      {1.0f, 0, "-7/2", -3.5f, "-3.50", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The owner outlives the field of each case, so its list is emptied to let the count of one
    // commit hold for every case.
    owner.messages.clear();
    CValueEdit field(c.scale);
    make(field, c.kind);
    field.SetNumberFormat('D', 2);
    field.SetWindowText(c.typed);
    // The text was set without keystrokes, so the test sets the changed mark that typing would
    // have set.
    field.SetChanged(true);
    EXPECT_TRUE(field.CommitValue());
    EXPECT_FLOAT_EQ(field.StoredValue(), c.stored);
    EXPECT_EQ(field.GetWindowText(), c.shown);
    ASSERT_EQ(owner.count(kValueCommitted), 1);
    EXPECT_EQ(owner.messages.back().second, c.notified);
    field.DestroyWindow();
  }
}

// The sign is held apart from the text: after -4 the field shows 4.00 with the toggle at 1, and
// GetValue joins the two to -4 again. The expression text puts brackets after the minus so that
// the sign applies to the whole content.
TEST_F(ValueFields, SignToggleShowsTheMagnitudeAndKeepsTheSign) {
  CValueEdit field;
  make(field, kFieldAngle, true);
  ASSERT_TRUE(field.HasToggle());
  field.SetWindowText("-4");
  field.SetChanged(true);
  (void)field.CommitValue();
  EXPECT_EQ(field.GetWindowText(), "4.00");
  EXPECT_EQ(field.GetToggle(), 1);
  int error = 0;
  EXPECT_FLOAT_EQ(field.GetValue(&error), -4.0f);
  EXPECT_EQ(field.GetExpressionText(&error), "-(4.00)");

  // Texts set by the program: the toggle takes a leading sign of a single
  // term or of a bracketed expression (A and B are not defined: the field
  // keeps the text it could not evaluate, quietly).
  field.SetQuiet(true);
  // In "-A+B" the minus belongs to A alone. Moving it to the toggle would turn the expression into
  // -(A+B), so the text stays whole and the toggle is 0.
  const std::pair<const char*, std::pair<const char*, int>> texts[] = {
      {"-(A+B)", {"A+B", 1}}, {"-A+B", {"-A+B", 0}}, {"-7", {"7.00", 1}}};
  for (const auto& [text, expected] : texts) {
    SCOPED_TRACE(text);
    field.SetText(text);
    EXPECT_EQ(field.GetWindowText(), expected.first);
    EXPECT_EQ(field.GetToggle(), expected.second);
  }
  field.DestroyWindow();
}

// The typed "2+" cannot be evaluated, so the stored value stays 0 and the owner hears nothing. The
// changed mark is cleared all the same.
TEST_F(ValueFields, FailedCommitShowsTheErrorKeepsTheTextAndTellsNobody) {
  pal_test::ModalScript script;
  script.expectMessageBox("", IDOK);
  CValueEdit field;
  make(field);
  typeAndEnter(field, "2+");
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(field.GetWindowText(), "2+");
  EXPECT_FLOAT_EQ(field.StoredValue(), 0.0f);
  EXPECT_FALSE(field.IsChanged());
  EXPECT_EQ(owner.count(kValueCommitted), 0);
  int start = -1, end = -1;
  // The whole text, positions 0 to 2 of "2+", is left selected, so the next typed character
  // replaces it.
  field.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  // The guard must be down again once the message box has closed.
  EXPECT_FALSE(valueEditErrorGuard().active);
  field.DestroyWindow();
}

// Escape rebuilds the text from the stored value, so the typed 9 gives way to 5.00 and the changed
// mark is cleared.
TEST_F(ValueFields, EscapeDropsTheTypedTextAndOwnerRefusalFailsTheCommit) {
  CValueEdit field;
  make(field);
  field.SetValue(5.0f);
  field.SetFocus();
  pal_test::pressKey(0, 0, '9');
  EXPECT_TRUE(field.IsChanged());
  pal_test::pressKey(VK_ESCAPE, 0, 0x1B);
  EXPECT_EQ(field.GetWindowText(), "5.00");
  EXPECT_FALSE(field.IsChanged());

  // A nonzero answer to the commit notification makes CommitValue return false, even though the
  // expression itself is valid.
  owner.commitAnswer = 2;
  field.SetWindowText("8");
  field.SetChanged(true);
  EXPECT_FALSE(field.CommitValue());
  field.DestroyWindow();
}

// The field acts on Enter and Tab when it is asked for its dialog code with the key in wParam, so
// the test sends that message directly. Enter commits first and is reported to the owner after the
// commit has succeeded.
TEST_F(ValueFields, TabFieldReportsEnterOnlyAfterASuccessfulCommit) {
  CValueTabEdit field;
  make(field);
  field.SetWindowText("1+1");
  field.SetChanged(true);
  (void)field.SendMessage(WM_GETDLGCODE, VK_RETURN, 0);
  EXPECT_EQ(owner.count(kValueEnter), 1);
  (void)field.SendMessage(WM_GETDLGCODE, VK_TAB, 0);
  EXPECT_EQ(owner.count(kValueTab), 1);
  owner.commitAnswer = 2;
  field.SetWindowText("3");
  field.SetChanged(true);
  (void)field.SendMessage(WM_GETDLGCODE, VK_RETURN, 0);
  // Still the one report from the first Enter: the refused commit of "3" added none.
  EXPECT_EQ(owner.count(kValueEnter), 1);
  EXPECT_TRUE(field.IsKindOf(RUNTIME_CLASS(CValueEdit)));
  field.DestroyWindow();
}

// With a tool set as the callback, the value goes to OnEditValue and the owner gets no commit
// message.
TEST_F(ValueFields, ToolFieldHandsValuesToItsToolAndRefusesReservedWords) {
  Tool tool;
  CToolQNEdit field;
  make(field);
  field.SetValueCallback(&tool, true, false);
  typeAndEnter(field, "3*4");
  ASSERT_EQ(tool.values.size(), 1u);
  EXPECT_FLOAT_EQ(tool.values[0], 12.0f);
  EXPECT_EQ(owner.count(kValueCommitted), 0);

  pal_test::ModalScript script;
  script.expectMessageBox("ARC", IDOK);
  field.SetWindowText("ARC+1");
  field.SetChanged(true);
  // CommitValue returns true although the reserved word was refused and the tool got no value, so
  // the result alone does not tell whether a value was delivered.
  EXPECT_TRUE(field.CommitValue());
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(tool.values.size(), 1u);
  field.DestroyWindow();
}

// The second field finds the first id taken and uses the next one.
TEST_F(ValueFields, KeypadButtonTakesTheFirstFreeIdFrom2783) {
  CValueEdit first, second;
  ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &owner, 1001, true, 0, true));
  ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), &owner, 1002, true, 0, true));
  EXPECT_EQ(first.Host().GetDlgCtrlID(), kFirstSeparateHostId);
  EXPECT_EQ(second.Host().GetDlgCtrlID(), kFirstSeparateHostId + 1);
  CRect edit, host;
  first.GetWindowRect(&edit);
  first.Host().GetWindowRect(&host);
  // The keypad button takes its 20 pixels from the field's own rectangle: of the 100 asked for,
  // the edit keeps 80 and the button stands directly at its right edge.
  EXPECT_EQ(edit.Width(), 100 - 20);
  EXPECT_EQ(host.left, edit.right);
  EXPECT_EQ(host.Width(), 20);
  first.DestroyWindow();
  second.DestroyWindow();
}

TEST_F(ValueFields, KeypadReturnsTheCalculatorsExpressionToTheField) {
  CValueEdit field;
  make(field, 0, true);
  field.SetWindowText("3");
  pal_test::ModalScript script;
  // The step must be queued before OpenKeypad, because it runs inside the modal dialog while that
  // call is still waiting.
  script.expectDialog(kKeypadTemplateId, [](CDialog& dialog) {
    auto& calculator = static_cast<CModalKeypadDlg&>(dialog);
    // The caret is set behind the 3 with nothing selected, so the key's text is added after the
    // digit and gives 3/4.
    calculator.Expression().SetSel(1, 1);
    calculator.SendMessage(WM_COMMAND, MAKEWPARAM(2104, BN_CLICKED), 0);  // "/4"
    EXPECT_EQ(calculator.Expression().GetWindowText(), "3/4");
    EXPECT_EQ(calculator.GetDlgItem(kKeypadDisplayId)->GetWindowText(), FormatLength(0.75, -1));
    calculator.OnOK();
    return IDOK;
  });
  EXPECT_TRUE(field.OpenKeypad());
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FLOAT_EQ(field.StoredValue(), 0.75f);
  EXPECT_EQ(owner.count(kValueFromKeypad), 1);
  field.DestroyWindow();
}

// A fraction key needs a number in front of it. After a digit, a letter or a closing bracket "/4"
// goes in as it stands; at the start or after an operator a 1 is added, so "2+" becomes "2+1/4".
TEST(KeypadInsertion, FractionSlashAndVariableKeys) {
  struct Case {
    const char* caption;
    const char* text;
    int caret;
    const char* inserted;
  };
  const Case keys[] = {
      {"/4", "3", 1, "/4"},  {"/4", "", 0, "1/4"},  {"/4", "2+", 2, "1/4"}, {"/16", "(A)", 3, "/16"},
      {"/", "", 0, "1/"},    {"/", "5", 1, "/"},    {"7", "", 0, "7"},      {"/64", "W", 1, "/64"},
  };
  for (const Case& c : keys) {
    SCOPED_TRACE(std::string(c.caption) + " after " + c.text);
    EXPECT_EQ(KeypadKeyInsertion(c.caption, c.text, c.caret), c.inserted);
  }
  // A picked variable gets a plus when the text before it ends in an operand or an opening
  // bracket, and none after an operator or at the start. Trailing blanks are skipped: "2 " gives
  // "+W" but "2- " gives "W". With the caret inside "12" the name goes in without a sign.
  const Case picks[] = {
      {"W", "2", 1, "+W"}, {"W", "2*", 2, "W"}, {"W", "2*(", 3, "+W"}, {"W", "", 0, "W"}, {"W", "2 ", 2, "+W"},
      {"W", "2- ", 3, "W"}, {"W", "12", 1, "W"},
  };
  for (const Case& c : picks) {
    SCOPED_TRACE(std::string("pick after ") + c.text);
    EXPECT_EQ(VariablePickInsertion(c.caption, c.text, c.caret), c.inserted);
  }
}

TEST_F(ValueFields, VariableListShowsTheDefinedStandardNames) {
  ASSERT_TRUE(engine::engineCreateVariable(&workspace, "L"));
  ASSERT_TRUE(engine::engineSetNumberVariable(&workspace, "L", 100.0f));
  ASSERT_TRUE(engine::engineCreateVariable(&workspace, "W"));
  ASSERT_TRUE(engine::engineSetNumberVariable(&workspace, "W", 50.0f));
  CVariableListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(0, 0, 100, 100), &owner, 2114));
  list.SetView(&view);
  EXPECT_GT(list.Fill(), 0);
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.NameFromLine(list.GetText(i)));
  // Comparing the whole list also shows that no other variable of the workspace is listed.
  // NameFromLine gets the name back from a line that holds the name, an equals sign and the value.
  EXPECT_EQ(names, (std::vector<std::string>{"L", "W"}));
  EXPECT_EQ(list.GetText(0), "L  =  " + FormatLength(100.0, -1));
  list.DestroyWindow();
}

// A pane with two buttons whose columns overlap and a hidden third.
class TipPane : public CControlsWindow {
 public:
  CButton first, second, hidden;
  int CreateControls() override {
    (void)first.Create("A", WS_CHILD | WS_VISIBLE, CRect(10, 2, 60, 22), this, 26124);
    (void)second.Create("B", WS_CHILD | WS_VISIBLE, CRect(40, 2, 100, 22), this, 22244);
    (void)hidden.Create("C", WS_CHILD, CRect(120, 2, 160, 22), this, 21466);
    // The order of these calls decides which tip wins where columns overlap, so 26124 comes before
    // 22244.
    AddTipControl(26124);
    AddTipControl(22244);
    AddTipControl(21466);
    // CreatePane hands this number on to its caller when the pane has a parent, as the test below
    // checks.
    return 200;
  }
};

TEST_F(ValueFields, PaneStaysOnEnterAndShowsTheTipOfTheFirstRegisteredControlUnderTheMouse) {
  TipPane pane;
  pane.SetOwner(&view);
  EXPECT_EQ(pane.CreatePane(nullptr, 0), 1);
  ASSERT_EQ(pane.CreatePane(&owner, 0), 200);
  pane.ShowWindow(SW_SHOW);
  // Enter and Esc never end a pane.
  pane.SendMessage(WM_COMMAND, IDOK, 0);
  pane.SendMessage(WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(IsWindow(pane.m_hWnd));
  EXPECT_TRUE(pane.IsWindowVisible());
  EXPECT_TRUE(pane.IsKindOf(RUNTIME_CLASS(CControlsWindowBase)));
  const std::pair<int, std::string> cases[] = {
      {50, LoadResourceString(26124)},  // both columns: the first registered
      {80, LoadResourceString(22244)},
      {130, ""},                         // the hidden control shows nothing
      {300, ""},
  };
  // The mouse is at y = 40, below the buttons that end at 22, so the column alone counts. At x =
  // 50 both 10 to 60 and 40 to 100 match, at 80 just the second, at 130 the hidden button and at
  // 300 none.
  for (const auto& [x, tip] : cases) {
    SCOPED_TRACE(x);
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 40));
    ASSERT_FALSE(view.statusTexts.empty());
    EXPECT_EQ(view.statusTexts.back().first, tip);
  }
  // Makes sure that the string exists; if it were missing, the comparison for x = 50 could pass
  // with an empty tip.
  EXPECT_FALSE(LoadResourceString(26124).empty());
  pane.DestroyWindow();
}

}  // namespace value_edit_test
}  // namespace
