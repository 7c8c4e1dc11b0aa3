// Menu forms on the engine's side: field checks, typed input, cancel and
// reset, and an entry's action that runs as a level and returns to its form.
#include "engine/base/engine_status.h"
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
#include "engine/session/menu_buttons.h"
#include "engine/session/menu_focus.h"
#include "engine/session/menu_values.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"
#include "engine/session/text_screen.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace form_choice_test {

// Drives menu forms directly through engine calls and checks what they leave in the shared engine
// globals, the shared text screen and the variable cells. A test adds entries to the form pushed
// by the fixture, usually loads a small command-text program whose positions serve as checks or
// actions, and then calls the function under test. A failing check or typed value is expected in
// the screen's exit code with the engine status blank, while a refused definition or display is
// expected in the engine status. An action started by a choice is only a new call level, so a test
// ends it with popCallLevel and then looks at how the form went on.
constexpr int32_t kNumberCell = 300;
constexpr int32_t kTextCell = 301;

// Both g and s refer to state that outlives one test, so the constructor and destructor each clear
// it. Nothing here resets g.parsed or g.commandCode.
struct FormChoiceTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  TextScreen& s = textScreen();
  testing::TreeWorkspace tree;
  // Must stay declared after tree: members are initialised in declaration order and this reference
  // reaches into it.
  VariableStore& store = tree.workspace.variables.store;

  FormChoiceTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.interpreter = InterpreterState{};
    resetTextScreen(s);
    // Paired with the pop in the destructor. The pointer into tree is still valid there, because
    // members are destroyed after the destructor body has run.
    pushCurrentContext(&tree.workspace, nullptr);
    EXPECT_TRUE(ensureCellPage(store, engine::engineStatus().statusCode, kNumberCell));
    EXPECT_TRUE(ensureCellPage(store, engine::engineStatus().statusCode, kTextCell));
    EXPECT_TRUE(pushMenuForm(g));
    // add() increments before it stores, so starting from 0 makes the first entry number 1.
    form().entryCount = 0;
  }
  ~FormChoiceTest() override {
    popCurrentContext();
    resetTextScreen(s);
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
  }
  // Dereferences without a check, so it may be used only while a form is open. The OK action test
  // closes its form and does not call this afterwards.
  MenuForm& form() { return *currentForm(s); }
  // Level 1 runs a command-text program of these lines (checks and actions
  // are positions in it).
  void programLines(std::vector<std::string> lines) {
    // Slot 1 and the file code kFirstTextProgramCode + 1 set below belong together: the level
    // finds its text through that code.
    ProgramText& t = g.interpreter.calls.programTexts[1];
    t = ProgramText{};
    t.name = "FORM";
    t.lines = std::move(lines);
    t.users = 1;
    g.interpreter.calls.executionLevel = 1;
    g.interpreter.calls.levelRecords[1].fileCode = kFirstTextProgramCode + 1;
    g.interpreter.calls.levelRecords[1].callType = kCallExecute;
  }
  // Appends an entry at the next 1-based index. Each entry sits in its own allocation, so a
  // returned reference stays good when more entries are added. The caller keeps the count within
  // the form's slots.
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
  // The code is six characters padded with blanks, which is why tests compare a clear code with
  // six spaces and not with an empty string.
  std::string exitCode() const { return std::string(s.exitCode.data(), 6); }
  // The returned length decides how much of the buffer is used; no terminator is relied on.
  std::string text(int32_t cell) {
    std::array<char, 100> out{};
    const int16_t n = getCellString(store, cell, out.data(), 100);
    return std::string(out.data(), static_cast<size_t>(n));
  }
};

// A check that yields one value is a condition, where 0 fails with VCHECK. Two values are a lower
// and an upper bound, compared with a small tolerance: against 0 to 10, 10.00005 still passes,
// while 10.0002 is VLARGE and -0.0002 is VSMALL.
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
  // The button takes index 1 so that the prompt is entry 2, and a focus moved by a failing check
  // can be told from one left alone.
  add(kEntryButton, 0, 2);
  MenuEntry& field = add(kEntryPrompt, kNumberCell, 0);
  for (const Case& c : cases) {
    s.exitCode.fill(' ');
    // Set again in every round, since a failing case leaves the focus on entry 2.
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

TEST_F(FormChoiceTest, ACheckIsTheStatementReadAtItsPositionByTheFilesRules) {
  programLines({"SET X 1; 0, 10", "0*&", "5", "CHECK", "0", "0, 10, 20"});
  struct Case {
    int32_t position;
    float value;
    const char* code;
  };
  const Case cases[] = {
      {1 * 256 + 9, 10.0002f, "VLARGE"},  // the statement after the ";"
      {1 * 256 + 9, 5.0f, "      "},
      {2 * 256 + 1, 5.0f, "VCHECK"},      // "0*5": the continuation joined
      {4 * 256 + 255, 5.0f, "VCHECK"},    // past its line: the next line's "0"
      {6 * 256 + 1, 5.0f, "UIDSUR"},      // a third value
      {9 * 256 + 1, 5.0f, "UIFEOF"},      // beyond the file
  };
  MenuEntry& field = add(kEntryPrompt, kNumberCell, 0);
  // A copy, not a reference: the checks run against the same program text, and the comparison at
  // the end needs the reader's place from before them.
  const ProgramText before = g.interpreter.calls.programTexts[1];
  for (const Case& c : cases) {
    s.exitCode.fill(' ');
    field.checkPosition = c.position;
    setCellNumber(store, kNumberCell, c.value);
    bool hasCheck = false;
    (void)checkFieldValue(g, 1, hasCheck);
    EXPECT_EQ(exitCode(), c.code) << "position " << c.position;
    EXPECT_TRUE(g.statusCode.isBlank());
  }
  // The level's own reader has not moved.
  const ProgramText& after = g.interpreter.calls.programTexts[1];
  EXPECT_EQ(after.linesRead, before.linesRead);
  EXPECT_EQ(after.rawPosition, before.rawPosition);
}

// The kind comes from the command code, the options from the keywords marked present, and the
// variable from the screen's entry fields, provided a name was given.
TEST_F(FormChoiceTest, AnEntryTakesItsKindVariableAndFlagsFromTheStatement) {
  g.commandCode = kEntryPrompt;
  g.parsed.present.reset();
  g.parsed.present.set(281);  // UPPercase
  g.parsed.present.set(21);   // BWZ
  g.parsed.present.set(184);  // OPTional
  g.interpreter.names.nameSlotCount = 1;
  s.entryCell = kTextCell;
  s.entryValueType = 1;
  s.entriesEnabled = 1;
  // The blanks and the tab behind the colon are cut off before the text is stored.
  ASSERT_TRUE(addMenuEntry(g, s, "Name:  \t", 1));
  const MenuEntry& prompt = *form().entries[1];
  EXPECT_EQ(prompt.kind, kEntryPrompt);
  EXPECT_EQ(prompt.text, "Name:");
  EXPECT_EQ(prompt.cell, kTextCell);
  EXPECT_EQ(prompt.valueType, 1);
  EXPECT_EQ(caseMode(prompt), 1);
  EXPECT_EQ(prompt.blankWhenZero, 1);
  EXPECT_EQ(prompt.layoutFlag, 1);  // packed: no NOPACK
  EXPECT_EQ(prompt.optional, 1);
  EXPECT_EQ(prompt.enabled, 1);
  EXPECT_EQ(std::string(prompt.helpCode.data(), 6), "NOHELP");

  g.commandCode = kEntryCheckBox;
  g.parsed.present.reset();
  g.parsed.present.set(287);  // VERtical
  // The screen still holds kTextCell and type 1 from the prompt. With no name in the statement the
  // check box ignores them and gets cell 0 and type 2.
  g.interpreter.names.nameSlotCount = 0;
  ASSERT_TRUE(addMenuEntry(g, s, "Box", 2));
  // The same field means packed for a prompt and vertical for a check box, so its value can be
  // read only together with the kind.
  EXPECT_EQ(form().entries[2]->layoutFlag, 1);
  EXPECT_EQ(form().entries[2]->valueType, 2);
  EXPECT_EQ(form().entries[2]->cell, 0);
  // kMenuEntrySlots is the last usable index; one above it is refused.
  EXPECT_FALSE(addMenuEntry(g, s, "Too many", kMenuEntrySlots + 1));
  EXPECT_EQ(g.statusCode.str(), "VFMNUM");
  g.statusCode.clear();
  // The fixture does not reset the parsed keywords or the command code, so they are cleared here
  // to keep them out of later tests.
  g.parsed.present.reset();
  g.commandCode = kNoCommand;
}

// Buttons go one row above the button row, here 20 - 1 = 19. Each starts 8 columns after the one
// before it, six letters and two blanks, which gives columns 41, 49 and 57.
TEST_F(FormChoiceTest, KeyCodesBecomeNamedButtonsAboveTheButtonRow) {
  form().displayed = 1;
  form().buttonRow = 20;
  form().rightColumn = 79;
  add(kEntryPrompt, kNumberCell, 0);
  g.parsed.numberCount = 3;
  g.parsed.numbers[1] = 201.0f;
  // Cutting off the fraction would give 201 and a second ACCEPT, so this value tells rounding from
  // truncation.
  g.parsed.numbers[2] = 201.6f;  // rounded: 202
  g.parsed.numbers[3] = 208.0f;
  addKeyButtons(g, s);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  // The codes are used up by the call, so the later calls in this test have to set the count
  // again.
  EXPECT_EQ(g.parsed.numberCount, 0);
  ASSERT_EQ(form().entryCount, 4);
  const char* names[] = {"ACCEPT", "CANCEL", "ASSIST"};
  const int16_t codes[] = {201, 202, 208};
  for (int i = 0; i < 3; ++i) {
    // The prompt is entry 1, so the three buttons are entries 2 to 4.
    const MenuEntry& b = *form().entries[static_cast<size_t>(i + 2)];
    EXPECT_EQ(b.kind, kEntryButton);
    EXPECT_EQ(b.code, codes[i]);
    EXPECT_EQ(b.text, names[i]);
    EXPECT_EQ(b.enabled, 1);
    EXPECT_EQ(b.row, 19);
    EXPECT_EQ(b.column, 41 + 8 * i);
    EXPECT_EQ(b.textLength, 6);
  }
  const ScreenRow* row = screenRow(s, 19);
  ASSERT_NE(row, nullptr);
  // Row arrays count from 0, so column 41 is index 40. The length is three names of 6 and two gaps
  // of 2, 22 in all.
  EXPECT_EQ(std::string(&row->newChars[40], 22), "ACCEPT  CANCEL  ASSIST");
  // Index 40 is the first letter of ACCEPT and index 46 the blank after its last one: the
  // highlight covers the name and not the gap.
  EXPECT_EQ(row->newAttributes[40], 158);
  EXPECT_EQ(row->newAttributes[46], 128);
  EXPECT_EQ(entryIndexOfCode(form(), kKeyCancel), 3);

  // No room left of the right column; too many entries.
  form().rightColumn = 10;
  g.parsed.numberCount = 3;
  addKeyButtons(g, s);
  EXPECT_EQ(g.statusCode.str(), "UIDROW");
  // A refused row leaves the count as it was, with no button added.
  EXPECT_EQ(form().entryCount, 4);
  g.statusCode.clear();
  form().displayed = 0;
  // One slot is left and two codes are asked for, so the second would not fit.
  form().entryCount = kMenuEntrySlots - 1;
  g.parsed.numberCount = 2;
  addKeyButtons(g, s);
  EXPECT_EQ(g.statusCode.str(), "VFMNUM");
  // The raised count covers slots that add() never filled; it goes back to 4 before the fixture
  // clears the screen.
  form().entryCount = 4;
}

TEST_F(FormChoiceTest, AShortTextAndAFailingCheckExpressionLandInTheExitCode) {
  programLines({"1/"});
  MenuEntry& name = add(kEntryPrompt, kTextCell, 1);
  name.minimumLength = 3;
  setCellString(store, kTextCell, "AB", 2);
  // Starts as true so that the false expected below shows the call wrote it: a text that is too
  // short fails even though the field has no check of its own.
  bool hasCheck = true;
  EXPECT_FALSE(checkFieldValue(g, 1, hasCheck));
  EXPECT_FALSE(hasCheck);
  EXPECT_EQ(exitCode(), "VSHORT");

  s.exitCode.fill(' ');
  setCellString(store, kTextCell, "ABC", 3);
  // "ABC" now meets the minimum of 3, so the check "1/" is reached. It cannot be evaluated, which
  // counts as a failed field, and the error moves from the status to the exit code.
  name.checkPosition = 1 * 256 + 1;
  EXPECT_FALSE(checkFieldValue(g, 1, hasCheck));
  EXPECT_NE(exitCode(), "      ");
  EXPECT_TRUE(g.statusCode.isBlank());
}

// The input goes to the field named by choiceIndex. A text field applies its case, squeezing and
// length rules, while a numeric field evaluates what was typed as an expression.
TEST_F(FormChoiceTest, TypedInputIsStoredByTheFieldsRules) {
  MenuEntry& upper = add(kEntryPrompt, kTextCell, 1);
  upper.choice = 1;       // upper case
  upper.layoutFlag = 1;   // squeezed
  MenuEntry& number = add(kEntryPrompt, kNumberCell, 0);

  form().choiceIndex = 1;
  // The outer blanks go, the three inner ones become one and the letters are raised, leaving "AB
  // CD".
  s.inputBuffer = "  ab   cd  ";
  storePromptInput(g);
  EXPECT_EQ(text(kTextCell), "AB CD");
  EXPECT_TRUE(s.inputBuffer.empty());

  // With a limit of 3, "xyzuvw" is cut to "xyz" before it is stored in upper case.
  upper.inputLength = 3;
  int16_t length = 6;
  // Preset to true, so that false afterwards proves the call reported success.
  bool failed = true;
  storeFieldText(g, "xyzuvw", length, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(text(kTextCell), "XYZ");

  (void)number;
  form().choiceIndex = 2;
  s.inputBuffer = "2*3";
  storePromptInput(g);
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 6.0f);
  // An expression that breaks off must not touch the variable: the cell keeps 6 from the input
  // before it.
  s.inputBuffer = "2*";
  storePromptInput(g);
  EXPECT_NE(exitCode(), "      ");
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 6.0f);
}

// Both keys write the kept values back to their cells. They differ in the result: reset leaves the
// form open, cancel ends it.
TEST_F(FormChoiceTest, CancelAndResetPutTheKeptValuesBack) {
  add(kEntryPrompt, kNumberCell, 0);
  form().pendingValues.push_back(ChangeNode{kNumberCell, 0, 4.0f, {}});
  // No entry of this form uses kTextCell, yet it is restored too: the kept list decides which
  // cells are written, not the entries.
  form().pendingValues.push_back(ChangeNode{kTextCell, 1, 0.0f, "OLD"});
  setCellNumber(store, kNumberCell, 9.0f);
  FormChoiceResult r = formChoice(g, false, 0, kKeyReset);
  EXPECT_FALSE(r.formDone);
  EXPECT_FLOAT_EQ(getCellNumber(store, kNumberCell), 4.0f);
  EXPECT_EQ(text(kTextCell), "OLD");

  // Reset did not use up the kept values, so the 9 stored here is put back to 4 again by cancel.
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
  // An OK action is present, so the execution level staying at 1 shows that the failed check held
  // it back.
  form().okAction = 3 * 256 + 1;
  // The third argument is the entry's index and the fourth its code; for an entry without a code,
  // other tests pass the index twice.
  const FormChoiceResult r = formChoice(g, false, 3, kKeyAccept);
  EXPECT_FALSE(r.actionStarted);
  EXPECT_EQ(form().choiceIndex, 2);
  EXPECT_EQ(exitCode(), "VCHECK");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
  EXPECT_EQ(form().formState, kFormDone);
}

// Choosing an entry opens call level 2 for its action. Popping that level marks the entry done and
// valid and turns the menu's control block into a shown menu.
TEST_F(FormChoiceTest, AnEntrysActionRunsAsALevelAndTheFormResumesAfterIt) {
  programLines({"MTITle", "ENDACTion", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuFinishedBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  MenuEntry& button = add(kEntryButton, 0, 2);
  // The action starts directly on ENDACTion at 2 * 256 + 1 = 513, so its body is empty and only
  // the change of levels matters.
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
  // This value marks a first choice of the entry; once the entry is done, the same choice gives
  // 108.
  EXPECT_EQ(s.choiceKind, 212);

  popCallLevel(g, true);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
  EXPECT_EQ(button.done, 1);
  EXPECT_EQ(button.valid, 1);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, kMenuShownBlock);

  // Chosen again, the entry was done before.
  (void)formChoice(g, false, 1, 1);
  EXPECT_EQ(s.choiceKind, 108);
  // Ends the level that the second choice opened.
  popCallLevel(g, true);
}

// Accepting with no failing field starts the form's OK action on level 2. When that returns, the
// form level and the menu's control block are both closed.
TEST_F(FormChoiceTest, TheOkActionRunsAfterTheChecksAndItsReturnEndsTheForm) {
  programLines({"MTITle", "ENDACTion", "ENDMENu", "SET X 1"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuFinishedBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  // The ENDMENu line. Reading resumes behind it, which is why linesRead is 3 at the end and "SET X
  // 1" would come next.
  g.interpreter.control.controlLevels[1].end = 3 * 256;
  add(kEntryPrompt, kNumberCell, 0);
  add(kEntryButton, 0, 2).code = kKeyAccept;
  form().okAction = 2 * 256 + 1;
  // Handed over to reshow when the OK action starts.
  form().okActionState = 7;
  form().displayed = 1;
  const FormChoiceResult r = formChoice(g, false, 2, kKeyAccept);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  EXPECT_TRUE(r.actionStarted);
  EXPECT_FALSE(r.stay);
  EXPECT_EQ(form().formState, kFormOkActionRuns);
  EXPECT_EQ(form().reshow, 7);
  // The ACCEPT button is entry 2, and it counts as the entry whose action is running.
  EXPECT_EQ(form().actionEntry, 2);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);

  // The OK action returns at the outermost form: the menu is finished and
  // reading goes on after its ENDMENu.
  popCallLevel(g, true);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
  EXPECT_EQ(s.formLevel, 0);
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
  EXPECT_EQ(g.interpreter.calls.programTexts[1].linesRead, 3);
}

// Fields of one group are worked through in order. Choosing a later one starts the first that is
// not done, and the end of each action starts the next field's.
TEST_F(FormChoiceTest, AutoAdvanceRunsTheNextFieldsActionWhenOneEnds) {
  programLines({"MTITle", "ENDACTion", "ENDACTion", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuFinishedBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  form().autoAdvance = 1;
  MenuEntry& first = add(kEntryPrompt, kNumberCell, 0);
  // The group number ties both prompts together; the ACCEPT button is given none.
  first.group = 1;
  first.actionPosition = 2 * 256 + 1;
  MenuEntry& second = add(kEntryPrompt, kNumberCell, 0);
  second.group = 1;
  second.actionPosition = 3 * 256 + 1;
  add(kEntryButton, 0, 2).code = kKeyAccept;

  // The second field cannot be chosen before the first is done.
  FormChoiceResult r = formChoice(g, false, 2, 2);
  EXPECT_TRUE(r.actionStarted);
  EXPECT_EQ(form().actionEntry, 1);
  // Entry 2 was chosen but entry 1 runs, so the choice does not count as the entry's own.
  EXPECT_EQ(s.choiceWasEntry, 0);
  ASSERT_EQ(g.interpreter.calls.executionLevel, 2);

  // One call does two things: it ends the first action and opens the second, so the level is 2
  // again when it returns.
  popCallLevel(g, true);
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);  // the second field's action
  EXPECT_EQ(form().actionEntry, 2);
  EXPECT_EQ(form().choiceIndex, 2);
  popCallLevel(g, true);
  EXPECT_EQ(second.done, 1);
  // No field of the group is left to do, so this time the form's own level is current again.
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);
}

TEST_F(FormChoiceTest, ReinitStartsTheFormsReinitialisationAsAnAction) {
  programLines({"MTITle", "ENDACTion", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kMenuShownBlock;
  add(kEntryButton, 0, 2).code = kKeyAccept;
  // Filled in beforehand so that the blanks expected further down show the reinitialisation
  // clearing it.
  s.exitCode = {'V', 'C', 'H', 'E', 'C', 'K'};

  // Without a reinitialisation action the form only waits again.
  FormChoiceResult r = formChoice(g, false, 0, kKeyReinit);
  EXPECT_FALSE(r.actionStarted);
  EXPECT_TRUE(r.stay);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 1);

  form().reinitAction = 2 * 256 + 1;
  // Set to 1 to make the change to 0 visible: a reinitialisation belongs to no entry.
  form().actionEntry = 1;
  r = formChoice(g, false, 0, kKeyReinit);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  EXPECT_TRUE(r.actionStarted);
  EXPECT_FALSE(r.stay);
  EXPECT_EQ(exitCode(), "      ");
  EXPECT_EQ(form().formState, kFormActionRuns);
  EXPECT_EQ(form().reshow, 1);
  EXPECT_EQ(form().actionEntry, 0);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, 0);  // an ACTion block
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  EXPECT_EQ(g.interpreter.calls.levelRecords[2].callType, kCallAction);
  // Closes the action level so that the test ends on the form's own level.
  popCallLevel(g, true);
}

TEST_F(FormChoiceTest, AReadBlockRunsTheCommandItPutAsideAtItsEnd) {
  programLines({"MTITle", "ENDMENu"});
  g.interpreter.control.controlLevelCount = 1;
  g.interpreter.control.controlLevels[1].kind = kReadBlock;
  g.interpreter.control.controlLevels[1].start = 1 * 256;
  // ENDMENU is set after this line, yet the SET is what runMenuReadChoice runs; X being 5
  // afterwards proves it.
  setCommandLine("SET X=5");
  (void)setCommandLineText("ENDMENU");
  // Starts as 1, so 0 afterwards shows that the call wrote it.
  uint8_t stop = 1;
  EXPECT_TRUE(runMenuReadChoice(g, stop));
  EXPECT_EQ(stop, 0);
  float x = 0.0f;
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "X", x), 1);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, kMenuShownBlock);

  // A command that fails leaves its status in the exit code.
  g.interpreter.control.controlLevels[1].kind = kReadBlock;
  setCommandLine("SET X=1/");
  (void)setCommandLineText("ENDMENU");
  EXPECT_FALSE(runMenuReadChoice(g, stop));
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_NE(exitCode(), "      ");
  // The block becomes a shown menu even when the command fails, so the read block is not run a
  // second time.
  EXPECT_EQ(g.interpreter.control.controlLevels[1].kind, kMenuShownBlock);
}

// Showing a value can also correct it: check boxes and radio groups write a usable choice back to
// their cell, while prompts only format theirs into the field.
TEST_F(FormChoiceTest, FieldsShowTheirVariablesValues) {
  constexpr int32_t kBoxCell = 302;
  constexpr int32_t kRadioCell = 303;
  ASSERT_TRUE(ensureCellPage(store, engine::engineStatus().statusCode, kBoxCell));
  ASSERT_TRUE(ensureCellPage(store, engine::engineStatus().statusCode, kRadioCell));
  form().displayed = 1;
  MenuEntry& box = add(kEntryCheckBox, kBoxCell, 0);
  box.row = 5;
  box.column = 3;
  box.textLength = 4;
  MenuEntry& radio = add(kEntryRadioGroup, kRadioCell, 0);
  for (int i = 0; i < 4; ++i) {
    auto m = std::make_unique<MenuMember>();
    // The row is in the low 16 bits and the column above them. The members are in row 6 at columns
    // 3, 13, 23 and 33.
    m->position = 6 | ((3 + 10 * i) << 16);
    m->length = 5;
    m->enabled = 1;
    radio.members.push_back(std::move(m));
  }
  MenuEntry& optional = add(kEntryPrompt, kTextCell, 1);
  optional.optional = 1;
  optional.code = 8;  // the field's row
  optional.fieldColumn = 20;
  optional.width = 5;
  MenuEntry& zero = add(kEntryPrompt, kNumberCell, 0);
  zero.blankWhenZero = 1;
  zero.code = 9;
  zero.fieldColumn = 20;
  zero.width = 4;
  zero.decimals = 1;
  // Any value other than 0 would do for a ticked box; 3 is reduced to 1 both on the form and in
  // the cell.
  setCellNumber(store, kBoxCell, 3.0f);
  // 0 names none of the four members, so the first is taken and 1 is written back.
  setCellNumber(store, kRadioCell, 0.0f);
  setCellString(store, kTextCell, "", 0);
  setCellNumber(store, kNumberCell, 0.0f);

  showAllEntryValues(g, s, store);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.str();
  // Takes 1-based columns, as the entries do, and turns them into the row's 0-based index.
  const auto cell = [&](int row, int column) { return screenRow(s, row)->newChars[static_cast<size_t>(column - 1)]; };
  const auto attribute = [&](int row, int column) {
    return screenRow(s, row)->newAttributes[static_cast<size_t>(column - 1)];
  };
  EXPECT_EQ(box.choice, 1);
  EXPECT_FLOAT_EQ(getCellNumber(store, kBoxCell), 1.0f);  // written back
  EXPECT_EQ(cell(5, 3), '*');
  EXPECT_EQ(attribute(5, 3), 5);
  EXPECT_EQ(attribute(5, 4), 158);
  EXPECT_EQ(radio.choice, 1);
  EXPECT_FLOAT_EQ(getCellNumber(store, kRadioCell), 1.0f);
  EXPECT_EQ(cell(6, 3), '*');
  EXPECT_EQ(attribute(6, 3), 4);
  // An empty optional field is drawn as dots over its whole width of 5, while a blank-when-zero
  // number shows spaces.
  EXPECT_EQ(std::string(&screenRow(s, 8)->newChars[19], 5), ".....");
  EXPECT_EQ(attribute(8, 20), 158);
  EXPECT_EQ(std::string(&screenRow(s, 9)->newChars[19], 4), "    ");
  EXPECT_EQ(attribute(9, 20), kValueFieldAttribute);

  // A new choice moves the radio group's mark; values are recorded for
  // cancelling; a field past the screen's width is refused.
  setCellNumber(store, kRadioCell, 3.4f);
  showEntryValue(g, s, store, 2, true, true);
  // 3.4 rounds to the third member, at column 3 + 10 * 2 = 23. The star at column 3 has to be
  // erased as well.
  EXPECT_EQ(radio.choice, 3);
  EXPECT_EQ(cell(6, 3), ' ');
  EXPECT_EQ(cell(6, 23), '*');
  ASSERT_EQ(form().changeList.size(), 1u);
  EXPECT_EQ(form().changeList[0]->cell, kRadioCell);
  // The list keeps the number as the cell held it, not the rounded choice.
  EXPECT_FLOAT_EQ(form().changeList[0]->number, 3.4f);
  setCellNumber(store, kNumberCell, 12.5f);
  // Four characters from column 78 would reach column 81.
  zero.fieldColumn = 78;
  showEntryValue(g, s, store, 4, false, true);
  EXPECT_EQ(g.statusCode.str(), "UIDROW");
  g.statusCode.clear();
  zero.fieldColumn = 20;
  showEntryValue(g, s, store, 4, false, true);
  EXPECT_EQ(std::string(&screenRow(s, 9)->newChars[19], 4), "12.5");
  // A value wider than its field shows stars; a disabled field is dimmed.
  setCellString(store, kTextCell, "TOOLONG", 7);
  // Seven letters do not fit a width of 5, so the whole field is filled with stars and no cut-off
  // text is shown.
  showEntryValue(g, s, store, 3, false, true);
  EXPECT_EQ(std::string(&screenRow(s, 8)->newChars[19], 5), "*****");
  EXPECT_EQ(attribute(8, 20), kValueFieldAttribute);
  optional.enabled = 0;
  showEntryValue(g, s, store, 3, false, true);
  EXPECT_EQ(attribute(8, 20), 128);
}

TEST_F(FormChoiceTest, TheFocusWhenAFormStarts) {
  // Only disabled check boxes and no key button: nothing can take the focus.
  add(kEntryCheckBox, kNumberCell, 0).enabled = 0;
  add(kEntryCheckBox, kNumberCell, 0).enabled = 0;
  form().displayed = 1;
  EXPECT_FALSE(chooseFocusEntry(s, form(), g.statusCode));
  EXPECT_EQ(g.statusCode.str(), "NOSEED");
  g.statusCode.clear();

  // These three become entries 3, 4 and 5, the numbers the table expects as index.
  add(kEntryPrompt, kNumberCell, 0);
  add(kEntryButton, 0, 2).code = kKeyCancel;
  add(kEntryButton, 0, 2).code = kKeyAccept;
  struct Case {
    uint8_t displayed, newForm, complete;
    int16_t pending;
    int16_t index, code;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 3, 3},                  // the first field
      {0, 0, 0, 0, 5, kKeyAccept},         // shown again: the ACCEPT key
      {1, 0, 1, 0, 5, kKeyAccept},         // complete: the ACCEPT key
      {1, 0, 0, kKeyCancel, 4, kKeyCancel},  // chosen ahead
      {1, 1, 0, kKeyCancel, 5, kKeyAccept},  // a fresh form forgets it
      {1, 0, 0, 150, 3, 3},                // a code naming nothing
  };
  // The flags, the pending choice and choiceMade are set to the opposite of what is expected, so
  // each round shows that the call changed them.
  for (const Case& c : cases) {
    form().displayed = c.displayed;
    form().newForm = c.newForm;
    form().complete = c.complete;
    form().choiceFlags = 7;
    s.pendingChoice = c.pending;
    s.choiceMade = 0;
    EXPECT_TRUE(chooseFocusEntry(s, form(), g.statusCode));
    EXPECT_EQ(form().choiceIndex, c.index) << int(c.displayed) << int(c.newForm) << int(c.complete) << c.pending;
    // The prompt has no code of its own, so its index 3 stands in as its code.
    EXPECT_EQ(form().choiceCode, c.code);
    // The choice made ahead is used up in every case, even when its code names nothing.
    EXPECT_EQ(s.pendingChoice, 0);
    EXPECT_EQ(s.choiceMade, 1);
    EXPECT_EQ(form().choiceFlags, 0);
    EXPECT_TRUE(g.statusCode.isBlank());
  }
}

TEST_F(FormChoiceTest, AssistRecordsAndRecycledRecords) {
  s.formLevel = 1;
  ASSERT_NE(s.assistRecords[0], nullptr);
  EXPECT_FALSE(isAssistAvailable(s, 1));
  // This one state is what turns the answer from false to true.
  s.assistRecords[0]->levelState[1] = 1;
  EXPECT_TRUE(isAssistAvailable(s, 1));
  form().leftColumn = 4;  // a form with a left margin has none
  EXPECT_FALSE(isAssistAvailable(s, 1));
  form().leftColumn = 0;
  EXPECT_FALSE(isAssistAvailable(s, 2));
  EXPECT_FALSE(isAssistAvailable(s, kPulldownSlots + 1));

  // Items of kinds 2 and 3 go back to the free list, the others stay in order.
  for (int16_t kind : {1, 2, 3, 4}) {
    std::unique_ptr<VariableListItem> item = newVariableListItem(s.menuPools);
    item->kind = kind;
    s.variableItems.push_back(std::move(item));
  }
  releaseItemsOfKind(s.menuPools, s.variableItems);
  ASSERT_EQ(s.variableItems.size(), 2u);
  EXPECT_EQ(s.variableItems[0]->kind, 1);
  EXPECT_EQ(s.variableItems[1]->kind, 4);
  // The free list gives out its last item first, so this is the address the next request must
  // return.
  const VariableListItem* recycled = s.menuPools.items.back().get();
  std::unique_ptr<VariableListItem> again = newVariableListItem(s.menuPools);
  EXPECT_EQ(again.get(), recycled);
  EXPECT_EQ(again->kind, 0);  // cleared
  releaseAllItems(s.menuPools, s.variableItems);
  EXPECT_TRUE(s.variableItems.empty());
  // Two items were freed, one was taken out again and is still held, and two more came back: 2 - 1
  // + 2 = 3.
  EXPECT_EQ(s.menuPools.items.size(), 3u);

  // Freed entries come back cleared, with the form's default flag.
  MenuEntry& radio = add(kEntryRadioGroup, kNumberCell, 0);
  radio.members.push_back(newMemberNode(s.menuPools));
  // Kept only to compare addresses. From the next line on the entry belongs to the pool and no
  // longer to the form.
  const MenuEntry* freed = &radio;
  freeFormEntries(s.menuPools, form());
  EXPECT_EQ(form().entryCount, 0);
  // Members go to a pool of their own, so the freed entry comes back with an empty list.
  EXPECT_EQ(s.menuPools.members.size(), 1u);
  form().defaultFlag = 1;
  std::unique_ptr<MenuEntry> entry = newMenuEntry(s.menuPools, form());
  EXPECT_EQ(entry.get(), freed);
  EXPECT_EQ(entry->kind, 0);
  EXPECT_TRUE(entry->members.empty());
  EXPECT_EQ(entry->defaultFlag, 1);

  s.entryGroup = 3;
  s.groupCount = 2;
  s.pendingGroupFlag = 0;
  resetGroupState(s);
  resetEntryCommand(s);
  EXPECT_EQ(s.entryGroup, 0);
  EXPECT_EQ(s.groupCount, 0);
  EXPECT_EQ(s.entryCommand, kNoCommand);
  EXPECT_EQ(s.pendingGroupCommand, kNoCommand);
  // This flag rests at 1, unlike the counters around it, which go back to 0.
  EXPECT_EQ(s.pendingGroupFlag, 1);
}

TEST_F(FormChoiceTest, LookUpsByCodeAndTheNextSelectableEntry) {
  add(kEntryCheckBox, kNumberCell, 0);
  add(kEntryPrompt, kNumberCell, 0);
  add(kEntryButton, 0, 2).code = kKeyAccept;
  add(kEntryButton, 0, 2).code = kKeyAccept;
  // Two buttons share the code and the later one, entry 4, is found.
  EXPECT_EQ(entryIndexOfCode(form(), kKeyAccept), 4);
  // No entry carries code 2, so the number is taken as an index. 150 is neither a code in use nor
  // an index and gives 0.
  EXPECT_EQ(entryIndexOfCode(form(), 2), 2);
  EXPECT_EQ(entryIndexOfCode(form(), 150), 0);
  EXPECT_EQ(entryCode(form(), 3), kKeyAccept);
  // The check box at 1 is skipped, so the search from 0 reaches the prompt at 2.
  EXPECT_EQ(nextSelectableEntry(form(), 0), 2);
  EXPECT_EQ(nextSelectableEntry(form(), 2), 3);
  EXPECT_FALSE(isSelectableEntry(form(), 1));
  // 205 is beyond the four entries and none has it as a code, yet it is accepted.
  EXPECT_TRUE(isSelectableEntry(form(), 205));
}

}  // namespace form_choice_test
}  // namespace
}  // namespace engine
