// The editor controls of typed default values on Qt's offscreen platform:
// what each type makes, with its ids and places; loading and saving the
// values (lengths through the unit scale); the change notices; the browse
// button's file dialog.
#include "ui/viewcore/default_value_controls.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "frontend/app_entries.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "platform/strings.h"
#include "testkit/command_services.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/defaults_page_metrics.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/value_edit.h"

namespace {
namespace default_value_controls_test {

using namespace defaults;
using Rect = std::array<int, 4>;

// An array can be compared and printed as a whole, so one expectation covers all four edges.
Rect of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
// Converts the window's screen rectangle to the page's client coordinates, so that it can be
// compared with the metrics wherever the page stands on the screen.
Rect placeOf(CWnd& window, CWnd& page) {
  CRect r;
  window.GetWindowRect(&r);
  page.ScreenToClient(&r);
  return of(r);
}

// The page: keeps the change notices (the expression edits' committed
// values come as the same message, with the value as second parameter).
class Page : public CWnd {
 public:
  std::vector<WPARAM> notices;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DEFAULT_CHANGED) {
      // A zero second parameter marks a plain change notice, whose first parameter is the id of
      // the control. Committed values are swallowed, so they can't disturb the lists of ids the
      // tests expect.
      if (lParam == 0) notices.push_back(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A group with one value of each kind the page shows, and a list.
class Group : public CDefaultData {
 public:
  // The order of the Add calls fixes the control ids and the places on the page, because makeAll
  // walks the children in this order: flag 0, title 1 and 2, gutter 3 and 4, count 5 to 7, choice
  // 8 to 11, file 12 to 14. A value inserted here shifts the ids after it.
  Group() : CDefaultData(nullptr, u"Group") {
    flag = &Add<CBooleanDefault>(u"Flag", true, "", 0);
    flag->displayName = u"Snap to grid";
    title = &Add<CTextDefault>(u"Title", u"Box");
    title->displayName = u"Title";
    // Exactly one inch in millimetres, so a unit scale of 25.4 shows it as 1.
    gutter = &Add<CLengthDefault>(u"Gutter", 25.4f);
    gutter->displayName = u"Gutter";
    // Larger than 16 bits can hold, to show what the spin makes of it: 70000 - 65536 = 4464.
    count = &Add<CIntegerDefault>(u"Count", 70000);
    count->displayName = u"Count";
    choice = &Add<CRadioButtonDefault>(u"Choice", 0);
    choice->displayName = u"Side";
    // The same text three times is enough, as the tests tell the options apart by position and id.
    for (int id : {22101, 22101, 22101}) choice->AddChoice(id);
    file = &Add<CFileDefault>(u"SetFile", u"sets\\Board.ZIP");
    file->displayName = u"Set file";
    list = &Add<CStringArrayDefault>(u"Recent", 0);
  }
  CBooleanDefault* flag;
  CTextDefault* title;
  CLengthDefault* gutter;
  CIntegerDefault* count;
  CRadioButtonDefault* choice;
  CFileDefault* file;
  CStringArrayDefault* list;
};

// Builds the engine workspace and view that the expression edits need, and a page window to hold
// the controls. Each test makes its own Group and CDefaultValueControls as locals, so those are
// gone before TearDown destroys the page.
class ValueControls : public pal_test::App {
 protected:
  // The captions and file types are resource strings, so the library has to be loaded before any
  // test runs; once for the suite is enough.
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  void SetUp() override {
    pal_test::App::SetUp();
    // Command handlers and the status code below are shared by the whole process; clearing them
    // keeps an earlier test's leftovers out of this one.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engine::engineGlobals().statusCode.clear();
    // The workspace is constructed, then initialised, and only then handed to the view along with
    // the plot context.
    engine::constructWorkspace(&workspace);
    engine::initWorkspace(&workspace);
    plot.reset(engine::newEngineView());
    view.workspace = &workspace;
    view.plotContext = plot.get();
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 600), nullptr, 0));
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the page goes before the plot context and the
    // workspace its edits reach through the view.
    page.DestroyWindow();
    plot.reset();
    engine::releaseWorkspace(&workspace);
    testkit::clearCommandHandlers();
    pal_test::App::TearDown();
  }
  // Makes every value's controls from the page's top-left corner, id 0 on.
  void makeAll(CDefaultValueControls& controls, Group& group) {
    CPoint position(0, 0);
    UINT id = 0;
    for (auto& child : group.children) {
      auto& value = static_cast<CCADDefault&>(*child);
      // CreateControl advances both position and id, so each value continues where the one before
      // it stopped.
      const bool made = controls.CreateControl(value, position, &page, id);
      // The list is the one value that gets no controls; CreateControl answers false for it and
      // uses up no id.
      EXPECT_EQ(made, &value != group.list) << U(value.key);
      // Only the expression edits take a view. It is set here, before any test loads or reads
      // their text.
      if (auto* edit = dynamic_cast<CValueEdit*>(static_cast<CWnd*>(value.editorControl))) edit->SetView(&view);
    }
    // One for the flag, two each for title and gutter, three for the count, four for the choice
    // and three for the file: 15.
    EXPECT_EQ(id, 15u) << "ids 0 to 14 given";
  }
  static std::string U(const WText& text) { return platform::wstringToUtf8(text); }

  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr plot;
  FakeCadView view;
  Page page;
};

TEST_F(ValueControls, EachTypeMakesItsControlsWithConsecutiveIdsBelowOneAnother) {
  Group group;
  CDefaultValueControls controls;
  makeAll(controls, group);
  // The scale is that of the running process, so the expected places are computed from the same
  // metrics functions instead of being written as numbers.
  const double scale = GenericDefaultsPageScale();
  const DefaultsPageMetrics m = MakeDefaultsPageMetrics(scale);
  const int gap = ScaleByDpi(scale, 7);
  // Each value's area starts where the one above ended: its control
  // rectangle's height and the gap lower.
  int y = 0;
  // Returns the top of the current value's area and moves y past it. At scale 1 the tops are 0 for
  // the flag, 36 for the title (29 + 7), 66 for the gutter and 96 for the count (23 + 7 each), 126
  // for the choice and 207 for the file (74 + 7).
  auto next = [&](const RECT& control) {
    const int top = y;
    y += control.bottom - control.top + gap;
    return top;
  };
  const int flagTop = next(m.checkBox);
  const int titleTop = next(m.textEditor);
  const int gutterTop = next(m.numberEditor);
  const int countTop = next(m.numberEditor);
  // The frame depends on the number of options, so the table's optionFrame can't be used for the
  // step to the next value.
  const RECT radioFrame = OptionFrameRect(m, scale, 3);
  EXPECT_EQ(radioFrame.bottom - radioFrame.top,
            (m.optionButton.bottom - m.optionButton.top) * 4 + ScaleByDpi(scale, 2));
  const int choiceTop = next(radioFrame);
  // The file is the last value with controls, so only its top is needed.
  const int fileTop = y;

  const auto* flag = controls.ControlsOf(*group.flag);
  ASSERT_NE(flag, nullptr);
  CButton& box = *flag->buttons.front();
  EXPECT_EQ(box.GetDlgCtrlID(), 0u);
  EXPECT_EQ(box.GetWindowText(), "Snap to grid");
  EXPECT_TRUE(box.IsCheckBox());
  EXPECT_EQ(placeOf(box, page), (Rect{m.checkBox.left, m.checkBox.top + flagTop, m.checkBox.right,
                                      m.checkBox.bottom + flagTop}));
  // editorControl points at the control that carries the value: here the check box, for a radio
  // choice the first option.
  EXPECT_EQ(group.flag->editorControl, &box);

  const auto* title = controls.ControlsOf(*group.title);
  EXPECT_EQ(title->label->GetDlgCtrlID(), 1u);
  EXPECT_EQ(title->label->GetWindowText(), "Title:");
  EXPECT_NE(title->label->GetStyle() & SS_RIGHT, 0u);
  EXPECT_EQ(placeOf(*title->label, page), (Rect{m.textLabel.left, m.textLabel.top + titleTop, m.textLabel.right,
                                                m.textLabel.bottom + titleTop}));
  EXPECT_EQ(title->edit->GetDlgCtrlID(), 2u);
  EXPECT_TRUE(title->edit->IsKindOf(RUNTIME_CLASS(CCADDefaultEdit)));
  EXPECT_EQ(placeOf(*title->edit, page), (Rect{m.textEditor.left, m.textEditor.top + titleTop, m.textEditor.right,
                                               m.textEditor.bottom + titleTop}));

  const auto* gutter = controls.ControlsOf(*group.gutter);
  EXPECT_EQ(gutter->label->GetDlgCtrlID(), 3u);
  EXPECT_EQ(gutter->edit->GetDlgCtrlID(), 4u);
  // A length gets an expression edit, where the text value above has a plain CCADDefaultEdit.
  EXPECT_TRUE(gutter->edit->IsKindOf(RUNTIME_CLASS(CValueEdit)));
  EXPECT_EQ(placeOf(*gutter->label, page), (Rect{m.numberLabel.left, m.numberLabel.top + gutterTop,
                                                 m.numberLabel.right, m.numberLabel.bottom + gutterTop}));

  const auto* count = controls.ControlsOf(*group.count);
  EXPECT_EQ(count->edit->GetDlgCtrlID(), 6u);
  ASSERT_NE(count->spin, nullptr);
  EXPECT_EQ(count->spin->GetDlgCtrlID(), 7u);
  EXPECT_EQ(count->spin->GetBuddy(), count->edit.get());
  // The spin, aligned right, takes the edit's rightmost 12 pixels.
  EXPECT_EQ(placeOf(*count->edit, page), (Rect{m.numberEditor.left, m.numberEditor.top + countTop,
                                               m.numberEditor.right - 12, m.numberEditor.bottom + countTop}));
  EXPECT_EQ(placeOf(*count->spin, page)[2], m.numberEditor.right);

  const auto* choice = controls.ControlsOf(*group.choice);
  EXPECT_EQ(choice->frame->GetDlgCtrlID(), 8u);
  EXPECT_EQ(choice->frame->GetWindowText(), "Side");
  ASSERT_EQ(choice->buttons.size(), 3u);
  const int optionHeight = m.optionButton.bottom - m.optionButton.top;
  for (int i = 0; i < 3; ++i) {
    CButton& option = *choice->buttons[i];
    EXPECT_EQ(option.GetDlgCtrlID(), 9u + i);
    EXPECT_TRUE(option.IsRadio());
    // WS_GROUP opens a radio group that runs to the next control with that style. On the first
    // option alone, it makes the three exclude one another.
    EXPECT_EQ((option.GetStyle() & WS_GROUP) != 0, i == 0);
    EXPECT_EQ(option.GetWindowText(), LoadResourceString(22101));
    // The options stand directly below one another, one button height apart and without the gap
    // used between values.
    EXPECT_EQ(placeOf(option, page)[1], m.optionButton.top + choiceTop + i * optionHeight);
  }
  EXPECT_EQ(group.choice->editorControl, choice->buttons.front().get());

  const auto* file = controls.ControlsOf(*group.file);
  EXPECT_EQ(file->frame->GetDlgCtrlID(), 12u);
  EXPECT_EQ(file->edit->GetDlgCtrlID(), 13u);
  EXPECT_EQ(file->browse->GetDlgCtrlID(), 14u);
  EXPECT_EQ(file->browse->GetWindowText(), "...");
  // The extension of the default, .ZIP, is matched without regard to case.
  EXPECT_EQ(file->browse->ExtensionId(), 20508u);
  EXPECT_TRUE(group.file->layoutDone);
  // Making the file controls refits the process-wide metrics to the real height of the edit. The
  // local m was made fresh from the table and doesn't show this, so the file's places are checked
  // against the fitted set.
  const DefaultsPageMetrics& fitted = GenericDefaultsPageMetrics();
  const int h = fitted.filePathEditor.bottom - fitted.filePathEditor.top;
  EXPECT_EQ(of(fitted.fileBrowseButton)[2] - of(fitted.fileBrowseButton)[0], h) << "a square as high as the edit";
  EXPECT_EQ(fitted.fileFrame.bottom, fitted.filePathEditor.bottom + ScaleByDpi(scale, 12));
  EXPECT_EQ(placeOf(*file->frame, page)[1], fitted.fileFrame.top + fileTop);
  EXPECT_EQ(placeOf(*file->edit, page)[1], fitted.filePathEditor.top + fileTop);
  EXPECT_EQ(group.list->editorControl, nullptr);
}

TEST_F(ValueControls, ValuesLoadIntoTheirControlsAndComeBackWithTheChange) {
  Group group;
  group.choice->valueWord = 0;
  CDefaultValueControls controls;
  makeAll(controls, group);
  // False loads the value into its control, true saves it back and answers whether it changed. The
  // scale matters to the length only; the calls for other types leave it out.
  for (auto& child : group.children) controls.ExchangeControl(static_cast<CCADDefault&>(*child), false, 25.4f);

  CButton& box = *controls.ControlsOf(*group.flag)->buttons.front();
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  // Saving straight after loading finds no difference, so the page wouldn't be told of a change.
  EXPECT_FALSE(controls.ExchangeControl(*group.flag, true));
  box.SetCheck(BST_UNCHECKED);
  EXPECT_TRUE(controls.ExchangeControl(*group.flag, true));
  EXPECT_EQ(group.flag->valueWord, 0u);

  CEdit& title = *controls.ControlsOf(*group.title)->edit;
  EXPECT_EQ(title.GetWindowText(), "Box");
  EXPECT_FALSE(controls.ExchangeControl(*group.title, true));
  title.SetWindowText("box");
  EXPECT_TRUE(controls.ExchangeControl(*group.title, true)) << "case counts";
  EXPECT_EQ(group.title->valueText, u"box");

  // 25.4 mm shown in inches; an edit showing 1 stores 25.4; a change under
  // 0.005 after scaling does not count.
  auto& gutter = static_cast<CValueEdit&>(*controls.ControlsOf(*group.gutter)->edit);
  EXPECT_FLOAT_EQ(gutter.StoredValue(), 1.0f);
  gutter.SetText("1");
  EXPECT_FALSE(controls.ExchangeControl(*group.gutter, true, 25.4f));
  // 1.0001 x 25.4 = 25.40254, which is 0.00254 away from the stored 25.4.
  gutter.SetText("1.0001");
  EXPECT_FALSE(controls.ExchangeControl(*group.gutter, true, 25.4f));
  gutter.SetText("2");
  EXPECT_TRUE(controls.ExchangeControl(*group.gutter, true, 25.4f));
  EXPECT_FLOAT_EQ(group.gutter->GetFloat(), 50.8f);

  // The spin runs 0 to 32767 and starts at the value's low 16 bits.
  const auto* count = controls.ControlsOf(*group.count);
  int lower = 0, upper = 0;
  count->spin->GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 32767);
  // 70000 & 0xFFFF = 4464, which lies inside the spin's range.
  EXPECT_EQ(count->edit->GetWindowText(), std::to_string(70000 & 0xFFFF));
  (void)count->spin->SetPos(12);
  EXPECT_TRUE(controls.ExchangeControl(*group.count, true));
  // The whole value is replaced. Had only its low 16 bits been, 65536 + 12 = 65548 would remain.
  EXPECT_EQ(group.count->valueWord, 12u);

  // Value 0 checks no option; loading 2 checks the second; the first checked
  // option is saved; none checked keeps the value.
  const auto& options = controls.ControlsOf(*group.choice)->buttons;
  for (const auto& option : options) EXPECT_EQ(option->GetCheck(), BST_UNCHECKED);
  EXPECT_FALSE(controls.ExchangeControl(*group.choice, true));
  EXPECT_EQ(group.choice->valueWord, 0u);
  // The value counts options from 1 while the buttons count from 0, so 2 stands for options[1].
  group.choice->valueWord = 2;
  controls.ExchangeControl(*group.choice, false);
  EXPECT_EQ(options[1]->GetCheck(), BST_CHECKED);
  EXPECT_EQ(options[0]->GetCheck(), BST_UNCHECKED);
  // The second option is cleared explicitly: with both checked, the first of them would win and 2
  // would be saved again.
  options[1]->SetCheck(BST_UNCHECKED);
  options[2]->SetCheck(BST_CHECKED);
  EXPECT_TRUE(controls.ExchangeControl(*group.choice, true));
  EXPECT_EQ(group.choice->valueWord, 3u);

  // A control whose window is gone exchanges nothing.
  title.DestroyWindow();
  // The value now differs from the text last shown. It has to survive both directions: loading has
  // no window to fill, and saving must not overwrite it with an empty or old text.
  group.title->valueText = u"kept";
  EXPECT_FALSE(controls.ExchangeControl(*group.title, false));
  EXPECT_FALSE(controls.ExchangeControl(*group.title, true));
  EXPECT_EQ(group.title->valueText, u"kept");
  EXPECT_FALSE(controls.ExchangeControl(*group.list, true)) << "a list has no controls";
}

TEST_F(ValueControls, EditsAndPressesNotifyThePage) {
  Group group;
  CDefaultValueControls controls;
  makeAll(controls, group);
  CEdit& title = *controls.ControlsOf(*group.title)->edit;
  title.SetFocus();
  // The characters go to the edit as messages, so each passes its own handling. Only a and b count
  // as changes, and each reports the edit's id, 2.
  for (char32_t c : {U'a', U'\t', U'\r', U'\x1b', U'b'}) (void)title.SendMessage(WM_CHAR, c, 0);
  EXPECT_EQ(page.notices, (std::vector<WPARAM>{2, 2})) << "no notice for tab, carriage return or Esc";
  page.notices.clear();
  (void)controls.ControlsOf(*group.choice)->buttons[1]->SendMessage(WM_LBUTTONDOWN, 0, 0);
  (void)controls.ControlsOf(*group.flag)->buttons[0]->SendMessage(WM_LBUTTONDOWN, 0, 0);
  // The mouse button going down is enough to notify. The second option has id 9 + 1 = 10 and the
  // check box id 0, in the order they were pressed.
  EXPECT_EQ(page.notices, (std::vector<WPARAM>{10, 0}));
}

TEST_F(ValueControls, TheBrowseButtonProposesTheEditsFileNameAndTakesTheChosenPath) {
  // Upper case is matched too, as x.WS shows, and a name without an extension gets the same id as
  // q.xrq.
  struct Case {
    const char16_t* defaultText;
    UINT extensionId;
  } cases[] = {{u"a\\b.adf", 26815}, {u"x.WS", 26757}, {u"p.zip", 20508}, {u"q.xrq", 22298}, {u"none", 22298}};
  for (const Case& c : cases) {
    CFileDefault value(nullptr, u"F", c.defaultText);
    EXPECT_EQ(FileDefaultExtensionId(value), c.extensionId) << platform::wstringToUtf8(c.defaultText);
  }
  Group group;
  CDefaultValueControls controls;
  makeAll(controls, group);
  const auto* file = controls.ControlsOf(*group.file);
  // Differs from the stored default, Board.ZIP, to show that the dialog starts from what the edit
  // holds now.
  file->edit->SetWindowText("C:\\sets\\Press.zip");
  std::vector<std::pair<std::string, std::string>> filter;
  std::string name, extension, title;
  DWORD flags = 0;
  BOOL open = FALSE;
  // Answers the dialog in place of a user; otherwise the press would wait for input. The handler
  // holds references to the locals above, so the previous one is put back before they go out of
  // scope.
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind != pal::ModalKind::FileDialog) return IDCANCEL;
    open = request.fileDialog->openFileDialog;
    filter = request.fileDialog->FilterEntries();
    name = request.fileDialog->fileName;
    extension = request.fileDialog->defaultExtension;
    title = request.fileDialog->title;
    flags = request.fileDialog->flags;
    // The chosen path goes into the request, and IDOK tells the button to take it over.
    request.fileDialog->paths = {"/chosen/Other.zip"};
    return IDOK;
  });
  (void)file->browse->SendMessage(WM_LBUTTONDOWN, 0, 0);
  pal::setModalHandler(previous);
  EXPECT_TRUE(open);
  // The folder is stripped, leaving the file name alone.
  EXPECT_EQ(name, "Press.zip");
  EXPECT_EQ(extension, LoadResourceString(20508));
  EXPECT_EQ(title, LoadResourceString(18145));
  // The type's own filter comes first, then the one for all files.
  ASSERT_EQ(filter.size(), 2u);
  EXPECT_EQ(filter[0].second, "*.zip");
  EXPECT_EQ(filter[1].second, "*.*");
  EXPECT_EQ(flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  EXPECT_EQ(file->edit->GetWindowText(), "/chosen/Other.zip");
}

}  // namespace default_value_controls_test
}  // namespace
