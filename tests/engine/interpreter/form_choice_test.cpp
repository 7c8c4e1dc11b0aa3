// Menu forms on the engine's side: field checks, typed input, cancel and
// reset, and an entry's action that runs as a level and returns to its form.
#include "engine/interpreter/form_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/context/current_context.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/session/menu_focus.h"
#include "engine/session/text_screen.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {

constexpr int32_t kNumberCell = 300;
constexpr int32_t kTextCell = 301;

struct FormChoiceTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  TextScreen& s = textScreen();
  testing::TreeWorkspace tree;
  VariableStore& store = tree.workspace.variables.store;

  FormChoiceTest() {
    clearCommandHandlers();
    installStatementServices();
    g.statusCode.clear();
    g.interpreter = InterpreterState{};
    resetTextScreen(s);
    pushCurrentContext(&tree.workspace, nullptr);
    EXPECT_TRUE(ensureCellPage(store, kNumberCell));
    EXPECT_TRUE(ensureCellPage(store, kTextCell));
    EXPECT_TRUE(openMenuForm(g));
    form().entryCount = 0;
  }
  ~FormChoiceTest() override {
    popCurrentContext();
    resetTextScreen(s);
    clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
  }
  MenuForm& form() { return *currentForm(s); }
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
  MenuEntry& add(int32_t kind, int32_t cell, int32_t valueType) {
    const int i = ++form().entryCount;
    form().entries[static_cast<size_t>(i)] = std::make_unique<MenuEntry>();
    MenuEntry& e = *form().entries[static_cast<size_t>(i)];
    e.kind = kind;
    e.cell = cell;
    e.valueType = valueType;
    e.enabled = 1;
    return e;
  }
  std::string exitCode() const { return std::string(s.exitCode.data(), 6); }
  std::string text(int32_t cell) {
    std::array<char, 100> out{};
    const int16_t n = getCellString(store, cell, out.data(), 100);
    return std::string(out.data(), static_cast<size_t>(n));
  }
};

TEST_F(FormChoiceTest, ChecksGiveTheirCodesAndKeepTheFocusOnTheField) {
  // Column 1 of each line: "line * 256 + column + 1".
  programLines({"0", "1", "0, 10"});
  struct Case {
    int line;
    float value;
    const char* code;
  };
  const Case cases[] = {{1, 5.0f, "VCHECK"}, {2, 5.0f, "      "},    {3, 10.00005f, "      "},
                        {3, 10.0002f, "VLARGE"}, {3, -0.0002f, "VSMALL"}};
  add(kEntryButton, 0, 2);
  MenuEntry& field = add(kEntryPrompt, kNumberCell, 0);
  for (const Case& c : cases) {
    s.exitCode.fill(' ');
    form().choiceIndex = 1;
    field.checkPosition = c.line * 256 + 1;
    setCellNumber(store, kNumberCell, c.value);
    bool hasCheck = false;
    const bool passed = checkFieldValue(g, 2, hasCheck);
    EXPECT_TRUE(hasCheck);
    EXPECT_EQ(exitCode(), c.code) << "line " << c.line << " value " << c.value;
    EXPECT_EQ(passed, c.code[0] == ' ');
    EXPECT_EQ(field.valid, passed ? 1 : 0);
    EXPECT_EQ(form().choiceIndex, passed ? 1 : 2);
    EXPECT_TRUE(g.statusCode.isBlank());
  }
}

TEST_F(FormChoiceTest, AShortTextAndAFailingCheckExpressionLandInTheExitCode) {
  programLines({"1/"});
  MenuEntry& name = add(kEntryPrompt, kTextCell, 1);
  name.minimumLength = 3;
  setCellString(store, kTextCell, "AB", 2);
  bool hasCheck = true;
  EXPECT_FALSE(checkFieldValue(g, 1, hasCheck));
  EXPECT_FALSE(hasCheck);
  EXPECT_EQ(exitCode(), "VSHORT");

  s.exitCode.fill(' ');
  setCellString(store, kTextCell, "ABC", 3);
  name.checkPosition = 1 * 256 + 1;
  EXPECT_FALSE(checkFieldValue(g, 1, hasCheck));
  EXPECT_NE(exitCode(), "      ");
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(FormChoiceTest, TypedInputIsStoredByTheFieldsRules) {
  MenuEntry& upper = add(kEntryPrompt, kTextCell, 1);
  upper.choice = 1;       // upper case
  upper.layoutFlag = 1;   // squeezed
  MenuEntry& number = add(kEntryPrompt, kNumberCell, 0);

  form().choiceIndex = 1;
  s.inputBuffer = "  ab   cd  ";
  storePromptInput(g);
  EXPECT_EQ(text(kTextCell), "AB CD");
  EXPECT_TRUE(s.inputBuffer.empty());

  upper.inputLength = 3;
  int16_t length = 6;
  bool failed = true;
  storeFieldText(g, "xyzuvw", length, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(text(kTextCell), "XYZ");

  (void)number;
  form().choiceIndex = 2;
  s.inputBuffer = "2*3";
  storePromptInput(g);
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 6.0f);
  s.inputBuffer = "2*";
  storePromptInput(g);
  EXPECT_NE(exitCode(), "      ");
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 6.0f);
}

TEST_F(FormChoiceTest, CancelAndResetPutTheKeptValuesBack) {
  add(kEntryPrompt, kNumberCell, 0);
  form().pendingValues.push_back(ChangeNode{kNumberCell, 0, 4.0f, {}});
  form().pendingValues.push_back(ChangeNode{kTextCell, 1, 0.0f, "OLD"});
  setCellNumber(store, kNumberCell, 9.0f);
  FormChoiceResult r = formChoice(g, false, 0, kKeyReset);
  EXPECT_FALSE(r.formDone);
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 4.0f);
  EXPECT_EQ(text(kTextCell), "OLD");

  setCellNumber(store, kNumberCell, 9.0f);
  r = formChoice(g, false, 0, kKeyCancel);
  EXPECT_TRUE(r.formDone);
  EXPECT_FALSE(r.stay);
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 4.0f);
}

TEST_F(FormChoiceTest, AcceptingStopsAtTheFirstFailingFieldWithoutAnAction) {
  programLines({"1", "0", "ENDACTion"});
  add(kEntryPrompt, kNumberCell, 0).checkPosition = 1 * 256 + 1;
  add(kEntryPrompt, kNumberCell, 0).checkPosition = 2 * 256 + 1;
  add(kEntryButton, 0, 2).code = kKeyAccept;
  form().okAction = 3 * 256 + 1;
  const FormChoiceResult r = formChoice(g, false, 3, kKeyAccept);
  EXPECT_FALSE(r.actionStarted);
  EXPECT_EQ(form().choiceIndex, 2);
  EXPECT_EQ(exitCode(), "VCHECK");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
  EXPECT_EQ(form().formState, kFormDone);
}

TEST_F(FormChoiceTest, AnEntrysActionRunsAsALevelAndTheFormResumesAfterIt) {
  programLines({"MTITle", "ENDACTion", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuFinishedBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  MenuEntry& button = add(kEntryButton, 0, 2);
  button.actionPosition = 2 * 256 + 1;
  add(kEntryButton, 0, 2).code = kKeyAccept;

  const FormChoiceResult r = formChoice(g, false, 1, 1);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  EXPECT_TRUE(r.actionStarted);
  EXPECT_FALSE(r.stay);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  EXPECT_EQ(g.interpreter.calls.levelRecords[2].callType, kCallAction);
  EXPECT_EQ(form().formState, kFormActionRuns);
  EXPECT_EQ(form().actionEntry, 1);
  EXPECT_EQ(s.choiceKind, 212);

  popCallLevel(g, true);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
  EXPECT_EQ(button.done, 1);
  EXPECT_EQ(button.valid, 1);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, kMenuShownBlock);

  // Chosen again, the entry was done before.
  (void)formChoice(g, false, 1, 1);
  EXPECT_EQ(s.choiceKind, 108);
  popCallLevel(g, true);
}

TEST_F(FormChoiceTest, LookUpsByCodeAndTheNextSelectableEntry) {
  add(kEntryCheckBox, kNumberCell, 0);
  add(kEntryPrompt, kNumberCell, 0);
  add(kEntryButton, 0, 2).code = kKeyAccept;
  add(kEntryButton, 0, 2).code = kKeyAccept;
  EXPECT_EQ(entryIndexOfCode(form(), kKeyAccept), 4);
  EXPECT_EQ(entryIndexOfCode(form(), 2), 2);
  EXPECT_EQ(entryIndexOfCode(form(), 150), 0);
  EXPECT_EQ(entryCode(form(), 3), kKeyAccept);
  EXPECT_EQ(nextSelectableEntry(form(), 0), 2);
  EXPECT_EQ(nextSelectableEntry(form(), 2), 3);
  EXPECT_FALSE(isSelectableEntry(form(), 1));
  EXPECT_TRUE(isSelectableEntry(form(), 205));
}

}  // namespace
}  // namespace engine
