// ENDMENu's run of a menu form with scripted keys: field moves, prompt
// fields, check boxes, help, messages, the ">" command line, an action
// started as a program level, and the handler on the engine's input loop.
#include "frontend/menu_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/parser/parser_state.h"
#include "engine/session/menu_entries.h"
#include "engine/session/menu_focus.h"
#include "engine/session/pull_down_menus.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_table.h"
#include "frontend/engine_window_layer.h"
#include "frontend/input_loop.h"
#include "frontend/menu_navigation.h"
#include "typed_commands_fixture.h"

namespace engine {
namespace {
namespace menu_run_test {

constexpr int32_t kNumberCell = 300;
constexpr int32_t kTextCell = 301;

class MenuRunTest : public TypedCommandsTest {
 protected:
  void SetUp() override {
    TypedCommandsTest::SetUp();
    g.interpreter = InterpreterState{};
    resetTextScreen(s);
    VariableStore& store = workspace.variables.store;
    ASSERT_TRUE(ensureCellPage(store, g.statusCode, kNumberCell));
    ASSERT_TRUE(ensureCellPage(store, g.statusCode, kTextCell));
    (void)setCurrentContext(&workspace, view.get());
    newForm();
  }
  void TearDown() override {
    (void)setCurrentContext(nullptr, nullptr);
    resetTextScreen(s);
    g.interpreter = InterpreterState{};
    TypedCommandsTest::TearDown();
  }
  MenuForm& form() { return *currentForm(s); }
  // A new, empty form on the screen.
  void newForm() {
    resetTextScreen(s);
    ASSERT_TRUE(pushMenuForm(g));
    form().entryCount = 0;
    form().displayed = 1;
  }
  // Level 1 runs a command-text program of these lines (checks and actions
  // are positions in it).
  void programLines(std::vector<std::string> lines) {
    ProgramText& t = g.interpreter.calls.programTexts[1];
    t = ProgramText{};
    t.name = "FORM";
    t.lines = std::move(lines);
    t.users = 1;
    g.interpreter.calls.executionLevel = 1;
    g.interpreter.calls.levelRecords[1].fileCode = kFirstTextProgramCode + 1;
    g.interpreter.calls.levelRecords[1].callType = kCallExecute;
  }
  MenuEntry& add(int32_t kind, int row, int column, int length, int32_t cell = 0, int32_t valueType = 2) {
    const int i = ++form().entryCount;
    form().entries[static_cast<size_t>(i)] = std::make_unique<MenuEntry>();
    MenuEntry& e = *form().entries[static_cast<size_t>(i)];
    e.kind = kind;
    e.row = static_cast<int16_t>(row);
    e.column = static_cast<int16_t>(column);
    e.textLength = static_cast<int16_t>(length);
    e.cell = cell;
    e.valueType = valueType;
    e.enabled = 1;
    return e;
  }
  // A prompt field with its input area on its own row.
  MenuEntry& prompt(int row, int32_t cell, int32_t valueType) {
    MenuEntry& e = add(kEntryPrompt, row, 1, 6, cell, valueType);
    e.code = static_cast<int16_t>(row);
    e.fieldColumn = 10;
    e.width = 5;
    return e;
  }
  std::string messageLine() const {
    const ScreenRow* r = screenRow(s, s.messageRow);
    if (!r) return "";
    std::string line(r->newChars.data(), static_cast<size_t>(r->length));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    return line;
  }
  // Runs the menu with the keys; the message line is noted before each key
  // is taken, and the reader runs dry at the end.
  MenuExitState runKeys(std::string keys) {
    queue = std::move(keys);
    seen.clear();
    cancelled = false;
    const EditorKeyReader reader = [this]() -> uint8_t {
      seen.push_back(messageLine());
      if (queue.empty()) {
        cancelled = true;
        return 9;
      }
      const auto k = static_cast<uint8_t>(queue.front());
      queue.erase(0, 1);
      return k;
    };
    window.text.clear();
    const MenuExitState state = runMenuScreen(g, &workspace, view.get(), reader, cancelled);
    flushTextOutput(engineGlobals().output);
    printed = window.text;
    return state;
  }
  float number(int32_t cell) const { return getCellNumber(workspace.variables.store, cell); }
  bool noted(const std::string& message) const {
    for (const std::string& m : seen) {
      if (m == message) return true;
    }
    return false;
  }
  EngineGlobals& g = engineGlobals();
  TextScreen& s = textScreen();
  std::string queue;
  std::vector<std::string> seen;
  bool cancelled = false;
};

TEST_F(MenuRunTest, KeysFillAPromptToggleACheckBoxAndAButtonLeavesTheMenu) {
  setCellNumber(workspace.variables.store, kNumberCell, 4.0f);
  prompt(3, kNumberCell, 0);                       // 1
  MenuEntry& box = add(kEntryCheckBox, 4, 1, 7);  // 2
  add(kEntryButton, 6, 1, 4);                      // 3
  // 7 and Enter store 7 and pass the cursor to the button; up reaches the
  // check box, Enter sets it; down and Enter on the button leave.
  EXPECT_EQ(runKeys("7\x03\x1f\x03\x0a\x03"), kMenuStays);
  EXPECT_EQ(number(kNumberCell), 7.0f);
  EXPECT_EQ(box.choice, 1);
  EXPECT_EQ(s.formLevel, 0) << "the button closed the menu level";
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
}

TEST_F(MenuRunTest, TheCurrentFieldIsDrawnInTheMenusAttributes) {
  prompt(3, kNumberCell, 0);
  add(kEntryButton, 5, 1, 4);
  add(kEntryButton, 5, 20, 6);
  // Only the reader looks: the first key sees the prompt current.
  std::vector<std::array<uint8_t, 4>> attributes;
  queue = "\x0a\x1c";
  cancelled = false;
  const EditorKeyReader reader = [&]() -> uint8_t {
    attributes.push_back({screenRow(s, 3)->newAttributes[0], screenRow(s, 3)->newAttributes[9],
                          screenRow(s, 5)->newAttributes[0], screenRow(s, 5)->newAttributes[19]});
    if (queue.empty()) return cancelled = true, 9;
    const auto k = static_cast<uint8_t>(queue.front());
    queue.erase(0, 1);
    return k;
  };
  (void)runMenuScreen(g, &workspace, view.get(), reader, cancelled);
  ASSERT_EQ(attributes.size(), 3u);
  // Prompt current: label 129, input area 157; buttons resting 158.
  EXPECT_EQ(attributes[0], (std::array<uint8_t, 4>{129, 157, 158, 158}));
  // Down: the first button current; the prompt's label 128, input 134.
  EXPECT_EQ(attributes[1], (std::array<uint8_t, 4>{128, 134, 157, 158}));
  // Right: the second button.
  EXPECT_EQ(attributes[2], (std::array<uint8_t, 4>{128, 134, 158, 157}));
}

TEST_F(MenuRunTest, HelpAndInvalidKeysShowTheirMessages) {
  add(kEntryButton, 4, 1, 4);
  // Two "?" on a field without help action, then a key the menu has no use
  // for, then the End key, which does nothing.
  runKeys("??x\x16");
  EXPECT_TRUE(noted("Sorry, no help available on this option"));
  EXPECT_TRUE(noted("Sorry, no more help available"));
  EXPECT_TRUE(noted("Invalid key stroke"));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1], "Sorry, no help available on this option");
  EXPECT_EQ(seen[2], "Sorry, no more help available");
  EXPECT_EQ(seen[3], "Invalid key stroke");
  EXPECT_EQ(seen[4], "") << "the End key clears the message and shows none";
  // A menu with a column offset writes its messages flush with the right
  // edge of the screen (80 columns here).
  newForm();
  add(kEntryButton, 4, 30, 4);
  form().leftColumn = 20;
  runKeys("x");
  const std::string right = seen[1];
  EXPECT_EQ(right.size(), 80u);
  EXPECT_EQ(right.substr(80 - 18), "Invalid key stroke");
}

TEST_F(MenuRunTest, AValueBelowTheMinimumIsRefusedAndTheFieldKeepsItsValue) {
  programLines({"1, 10"});
  setCellNumber(workspace.variables.store, kNumberCell, 4.0f);
  prompt(3, kNumberCell, 0).checkPosition = 1 * 256 + 1;
  add(kEntryButton, 6, 1, 4);
  runKeys("0\x03");
  EXPECT_TRUE(noted("Value too small"));
  EXPECT_EQ(number(kNumberCell), 4.0f);
  // A value inside the range is taken.
  newForm();
  prompt(3, kNumberCell, 0).checkPosition = 1 * 256 + 1;
  add(kEntryButton, 6, 1, 4);
  runKeys("9\x03\x03");
  EXPECT_EQ(number(kNumberCell), 9.0f);
  EXPECT_FALSE(noted("Value too small"));
}

TEST_F(MenuRunTest, TheCommandLineRunsATypedCommand) {
  add(kEntryButton, 4, 1, 4);
  // ">" and Enter on the empty command line only redraw.
  runKeys(">\x03");
  EXPECT_TRUE(noted("Command:"));
  EXPECT_EQ(printed.find("Hit enter to continue:"), std::string::npos) << printed;
  // LV runs, then the pause before the menu is drawn again.
  newForm();
  add(kEntryButton, 4, 1, 4);
  runKeys(">LV\x03\x03");
  EXPECT_NE(printed.find("Hit enter to continue:"), std::string::npos) << printed;
  const size_t listing = printed.find("Warning: no variables selected");
  ASSERT_NE(listing, std::string::npos) << printed;
  EXPECT_LT(listing, printed.find("Hit enter to continue:"));
  // A command typed ahead is taken from the type-ahead buffer, and gets no
  // pause.
  newForm();
  add(kEntryButton, 4, 1, 4);
  ASSERT_TRUE(setRawLine(g, ">LV ZZQQQ", g.statusCode));
  g.rawPosition = 0;
  runKeys(">");
  EXPECT_NE(printed.find("Warning: no variables selected"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Hit enter to continue:"), std::string::npos) << printed;
  EXPECT_EQ(g.rawPosition, g.rawLength);
  // An unknown command word shows its message.
  newForm();
  add(kEntryButton, 4, 1, 4);
  runKeys(">QQQQ\x03");
  EXPECT_TRUE(noted("Expected a command name"));
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
}

TEST_F(MenuRunTest, AFieldsActionRunsAsAProgramLevel) {
  programLines({"MTITle", "ENDACTion", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuFinishedBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  add(kEntryButton, 4, 1, 4).actionPosition = 2 * 256 + 1;
  EXPECT_EQ(runKeys("\x03"), kMenuActionQueued);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  EXPECT_EQ(form().formState, kFormActionRuns);
  EXPECT_EQ(s.formLevel, 1) << "the menu stays while its action runs";
  popCallLevel(g, true);
  // A menu that is not on the screen starts the action without a key.
  form().displayed = 0;
  EXPECT_EQ(runKeys(""), kMenuActionQueued);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  popCallLevel(g, true);
}

TEST_F(MenuRunTest, TheHandlerReadsTheInputLoopAndADryInputClosesTheMenu) {
  setCellNumber(workspace.variables.store, kNumberCell, 1.0f);
  prompt(3, kNumberCell, 0);
  add(kEntryButton, 6, 1, 4);
  ScriptedInput input;
  input.text("42");
  input.press(kVkReturn);
  ScopedInput use(engineWindowLayer(), input);
  CommandCall call;
  call.workspace = &workspace;
  call.view = view.get();
  endMenuCommand(call);
  EXPECT_EQ(number(kNumberCell), 42.0f);
  EXPECT_EQ(s.formLevel, 0) << "the input ran dry: the menu was cancelled";
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
}

TEST_F(MenuRunTest, DragPromptShowsTheBandsQuantityInTheLastPromptField) {
  RubberBandState& band = engineWindowLayer().band;
  clearReadoutFields(band);
  add(kEntryButton, 2, 1, 4);
  EXPECT_EQ(run("DRAGPROMP DLENGTH"), "UIDMIS") << "the last field is a button";
  MenuEntry& field = prompt(3, kNumberCell, 0);
  field.decimals = 2;
  EXPECT_EQ(run("DRAGPROMP"), "UIDMIS") << "no quantity named";
  ASSERT_EQ(run("DRAGPROMP DLENGTH"), "");
  ASSERT_EQ(band.readouts.size(), 1u);
  const ReadoutField& r = band.readouts[0];
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.column, 10.0f);
  EXPECT_EQ(r.row, 3.0f);
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(r.decimals, 2);
  EXPECT_EQ(r.letter, 'Q');
  // The table holds 16; a 17th is not written.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(run("DRAGPROMP DCENX"), "");
  EXPECT_EQ(band.readouts.size(), 16u);
  EXPECT_EQ(band.readouts[15].kind, 9);
  clearReadoutFields(band);
}

TEST_F(MenuRunTest, AClickHitsTheFieldBarItemOrSideOfTheMenuUnderIt) {
  prompt(3, kNumberCell, 0);                     // 0: label 1..6, input 10..14
  add(kEntryCheckBox, 4, 1, 7);                  // 1: its marker at 1, span 2..7
  add(kEntryButton, 6, 1, 4).enabled = 0;        // 2: not selectable
  add(kEntryButton, 6, 30, 4).code = 201;        // 3
  std::vector<BarItem> items(2);
  items[1].text = "HELP";
  items[1].column = 70;
  const std::vector<MenuTarget> t = menuTargets(form());
  struct Case {
    int row, column;
    bool graphics;
    int result, target;
  };
  const Case cases[] = {
      {3, 2, false, kNavigationFieldChosen, 0}, {3, 11, false, kNavigationFieldChosen, 0},
      {4, 3, false, kNavigationValueSet, 1},    {4, 1, false, kNavigationMoveAgain, -1},
      {6, 2, false, kNavigationMoveAgain, 2},   {9, 5, true, kNavigationLeave, -1},
      {9, 5, false, kNavigationMoveAgain, -1},  {1, 69, false, kNavigationBarItem, -1},
      {1, 75, false, kNavigationMoveAgain, -1},
  };
  for (const Case& c : cases) {
    const MenuHit hit = hitTestMenu(form(), t, items, c.row, c.column, c.graphics);
    EXPECT_EQ(hit.result, c.result) << c.row << "," << c.column;
    EXPECT_EQ(hit.target, c.target) << c.row << "," << c.column;
  }
  items[1].enabled = false;
  EXPECT_EQ(hitTestMenu(form(), t, items, 1, 70, false).result, kNavigationMoveAgain);
  // Beside a menu with a column offset the button 201 is chosen.
  form().leftColumn = 20;
  const MenuHit beside = hitTestMenu(form(), t, items, 5, 10, false);
  EXPECT_EQ(beside.result, kNavigationButton201);
  EXPECT_EQ(beside.target, 3);
}

TEST_F(MenuRunTest, InMouseModeClicksChooseTheFields) {
  s.menuGraphicsCursor = 1;
  MenuEntry& box = add(kEntryCheckBox, 4, 1, 7);
  add(kEntryButton, 6, 1, 4);
  std::vector<ScreenEvent> clicks;
  auto click = [&](int row, int column) {
    ScreenEvent e;
    e.key = 3;
    e.event = 1;
    e.row = row;
    e.column = column;
    clicks.push_back(e);
  };
  click(4, 3);  // the check box
  // A pull-down entry chosen from the window's menus runs its command and
  // the menu comes back.
  PullDownItem entry;
  entry.commandText = "LV ZZQQQ";
  pullDownMenus().chosenItem = &entry;
  ScreenEvent chosen;
  chosen.key = 32;
  chosen.event = 1002;
  clicks.push_back(chosen);
  click(6, 2);  // the button: the menu is left
  size_t next = 0;
  const MenuEventReader events = [&]() -> ScreenEvent {
    if (next < clicks.size()) return clicks[next++];
    cancelled = true;
    ScreenEvent dry;
    dry.key = 9;
    dry.cancelled = true;
    return dry;
  };
  cancelled = false;
  const EditorKeyReader keys = []() -> uint8_t { return 9; };
  window.text.clear();
  EXPECT_EQ(runMenuScreen(g, &workspace, view.get(), keys, cancelled, events), kMenuStays);
  flushTextOutput(engineGlobals().output);
  pullDownMenus().chosenItem = nullptr;
  EXPECT_EQ(box.choice, 1);
  EXPECT_EQ(next, 3u);
  EXPECT_NE(window.text.find("Warning: no variables selected"), std::string::npos) << window.text;
  EXPECT_FALSE(cancelled) << "the button left the menu, not the dry input";
  EXPECT_EQ(s.formLevel, 0);
}

}  // namespace menu_run_test
}  // namespace
}  // namespace engine
