// Menu form levels: pushing a level reuses its record, closing one hands
// its exit code and redraw state down, closing the last one clears them,
// and the small services that choose an entry and close menu frames.
#include "engine/interpreter/menu_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/interpreter/call_levels.h"
#include "engine/session/menu_focus.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"
#include "testkit/text_window_lines.h"

namespace engine {
namespace {
namespace menu_forms_test {

struct MenuFormsTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  TextScreen& s = textScreen();

  MenuFormsTest() {
    g.statusCode.clear();
    g.interpreter = InterpreterState{};
    resetTextScreen(s);
  }
  ~MenuFormsTest() override {
    resetTextScreen(s);
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
  }
  MenuForm& form() { return *currentForm(s); }
  MenuEntry& add(int32_t kind, int16_t code = 0) {
    const int i = ++form().entryCount;
    form().entries[static_cast<size_t>(i)] = std::make_unique<MenuEntry>();
    MenuEntry& e = *form().entries[static_cast<size_t>(i)];
    e.kind = kind;
    e.code = code;
    e.row = static_cast<int16_t>(10 + i);
    e.column = static_cast<int16_t>(20 + i);
    e.textLength = static_cast<int16_t>(30 + i);
    return e;
  }
  std::string exitCode() const { return std::string(s.exitCode.data(), 6); }
};

TEST_F(MenuFormsTest, ALevelKeepsItsRecordAndANewFormTakesTheScreensWords) {
  std::memcpy(s.keyNames[0].data(), "FIRST     ", 10);
  s.formShortValue = 7;
  ASSERT_TRUE(pushMenuForm(g));
  MenuForm* first = &form();
  EXPECT_EQ(std::string(first->keyNames[0].data(), 10), "FIRST     ");
  EXPECT_EQ(first->shortValue, 7);
  add(kEntryButton, 5);
  first->displayed = 1;
  first->choiceIndex = 1;
  popMenuForm(g);
  EXPECT_EQ(s.formLevel, 0);

  std::memcpy(s.keyNames[0].data(), "SECOND    ", 10);
  ASSERT_TRUE(pushMenuForm(g));
  EXPECT_EQ(&form(), first);  // the same record, emptied
  EXPECT_EQ(form().entryCount, 0);
  EXPECT_EQ(form().displayed, 0);
  EXPECT_EQ(form().choiceIndex, 0);
  EXPECT_EQ(std::string(form().keyNames[0].data(), 10), "SECOND    ");

  for (int level = 2; level <= kFormLevels; ++level) ASSERT_TRUE(pushMenuForm(g));
  EXPECT_FALSE(pushMenuForm(g));
  EXPECT_EQ(g.statusCode, status::AEXLEV);
}

TEST_F(MenuFormsTest, ClosingTheLastFormClearsTheExitCodeAndTheTerminateFlag) {
  ASSERT_TRUE(pushMenuForm(g));
  s.terminate = 1;
  form().choiceCode = kKeyCancel;
  popMenuForm(g);
  EXPECT_EQ(s.chosenEntry, kKeyCancel);
  EXPECT_EQ(exitCode(), "      ");
  EXPECT_EQ(s.terminate, 0);
  EXPECT_TRUE(g.statusCode.isBlank());  // no engine window: the status stays

  // With the engine's window the exit code becomes the status.
  testkit::TextWindowLines window;
  TextWindow* saved = g.output.window;
  g.output.window = &window;
  ASSERT_TRUE(pushMenuForm(g));
  form().choiceCode = kKeyCancel;
  popMenuForm(g);
  EXPECT_EQ(g.statusCode, status::ZZEXIT);
  g.statusCode.clear();
  ASSERT_TRUE(pushMenuForm(g));
  g.statusCode.set(status::UIDINV);  // a failure inside the menu
  popMenuForm(g);
  EXPECT_EQ(g.statusCode, status::UIDINV);
  EXPECT_EQ(exitCode(), "      ");
  g.output.window = saved;
}

TEST_F(MenuFormsTest, AnExitFromASubFormShowsTheFormBelowAtItsReturnEntry) {
  ASSERT_TRUE(pushMenuForm(g));
  add(kEntryPrompt);
  add(kEntryButton, 44);
  form().formState = kFormActionRuns;
  form().returnEntry = 2;
  ASSERT_TRUE(pushMenuForm(g));
  form().displayed = 1;
  form().choiceCode = 203;  // back to the form below
  popMenuForm(g);
  ASSERT_EQ(s.formLevel, 1);
  EXPECT_EQ(form().redrawState, 1);
  EXPECT_EQ(form().displayed, 1);
  EXPECT_EQ(form().choiceIndex, 2);
  EXPECT_EQ(form().choiceCode, 44);  // the button's code

  // A plain close of a sub-form that was never shown leaves the form alone.
  form().redrawState = 0;
  form().displayed = 0;
  form().choiceIndex = 1;
  ASSERT_TRUE(pushMenuForm(g));
  popMenuForm(g);
  EXPECT_EQ(form().redrawState, 0);
  EXPECT_EQ(form().displayed, 0);
  EXPECT_EQ(form().choiceIndex, 1);
}

TEST_F(MenuFormsTest, InitialisingAFormAsksForItsFirstDrawing) {
  ASSERT_TRUE(pushMenuForm(g));
  add(kEntryButton);
  s.shownDefault = 1;
  s.lastBlockCode = 108;  // ENDINIt ran before this MTITle
  s.menuSteps = {9, 9, 9, 9};
  initMenuForm(g);
  EXPECT_EQ(form().redrawState, 2);
  EXPECT_EQ(form().initialised, 1);
  EXPECT_EQ(form().displayed, 1);
  EXPECT_EQ(form().entryCount, 0);
  EXPECT_EQ(s.menuSteps, (std::array<int16_t, 4>{1, 40, 1, 0}));
  EXPECT_EQ(s.lastBlockCode, kNoCommand);
  // A sub-form of a shown form only needs a redraw.
  ASSERT_TRUE(pushMenuForm(g));
  initMenuForm(g);
  EXPECT_EQ(form().redrawState, 1);
  EXPECT_EQ(form().initialised, 0);
}

TEST_F(MenuFormsTest, ChoosingAnEntryAndItsPosition) {
  ASSERT_TRUE(pushMenuForm(g));
  add(kEntryButton, 0);    // 1
  add(kEntryButton, 205);  // 2
  add(kEntryPrompt);       // 3
  add(kEntryCheckBox);     // 4
  selectMenuEntry(2);
  EXPECT_EQ(s.chosenEntry, 205);
  EXPECT_EQ(s.chosenPositions, (std::array<int16_t, 3>{0, 0, 0}));  // not shown
  form().displayed = 1;
  selectMenuEntry(3);
  EXPECT_EQ(s.chosenEntry, 3);
  EXPECT_EQ(s.chosenPositions, (std::array<int16_t, 3>{13, 23, 33}));
  // Entry 0: each entry but check boxes and radio-group ends in turn.
  selectMenuEntry(0);
  EXPECT_EQ(s.chosenEntry, 3);
  EXPECT_EQ(s.chosenPositions, (std::array<int16_t, 3>{13, 23, 33}));
  add(kEntryRadioGroup);  // 5
  s.chosenPositions = {1, 2, 3};
  selectMenuEntry(5);
  EXPECT_EQ(s.chosenEntry, 5);
  EXPECT_EQ(s.chosenPositions, (std::array<int16_t, 3>{0, 2, 3}));
}

TEST_F(MenuFormsTest, SeedsOfOverviewsAndShownForms) {
  ASSERT_TRUE(pushMenuForm(g));
  form().overview = 1;
  form().returnEntry = 1;
  form().choiceIndex = 3;
  ASSERT_TRUE(pushMenuForm(g));
  EXPECT_FALSE(parentSeedPending(1));
  EXPECT_TRUE(parentSeedPending(2));
  markFormShown(2);
  EXPECT_EQ(form().displayed, 1);
  EXPECT_EQ(form().redrawState, 1);
  EXPECT_FALSE(parentSeedPending(2));
  form().redrawState = 0;
  markFormShown(2);  // already shown: no redraw asked
  EXPECT_EQ(form().redrawState, 0);
}

TEST_F(MenuFormsTest, MenuFramesCloseTheirFormsAndLeftoverFormsAreReported) {
  ControlStack& k = g.interpreter.control;
  ASSERT_TRUE(pushMenuForm(g));
  ASSERT_TRUE(pushMenuForm(g));
  k.controlLevelCount = 3;
  k.controlLevels[1].kind = kMenuShownBlock;
  k.controlLevels[2].kind = 370;  // an IF block
  k.controlLevels[3].kind = kMenuDefinitionBlock;
  closeTopMenuFrame(g);  // a menu frame on top: its form closes, the frame stays
  EXPECT_EQ(s.formLevel, 1);
  EXPECT_EQ(k.controlLevelCount, 3);
  k.controlLevels[3].kind = 370;
  closeTopMenuFrame(g);
  EXPECT_EQ(s.formLevel, 1);
  // Unwinding pops every frame above the level's base, and the shown menu's form.
  unwindMenuFrames(g);
  EXPECT_EQ(k.controlLevelCount, 0);
  EXPECT_EQ(s.formLevel, 0);
}

TEST_F(MenuFormsTest, FormsLeftOpenAtTheEndAreClosedOneLevelAtATime) {
  testkit::TextWindowLines window;
  TextWindow* saved = g.output.window;
  g.output.window = &window;
  checkMenuLevelsClosed(g);
  ASSERT_TRUE(pushMenuForm(g));
  ASSERT_TRUE(pushMenuForm(g));
  checkMenuLevelsClosed(g);
  flushOutputLine(g.output);
  g.output.window = saved;
  EXPECT_EQ(window.text, "**Internal menu level error\n");
  EXPECT_EQ(s.formLevel, 1);
}

TEST_F(MenuFormsTest, AfterAMenuTheLevelGoesOnAtItsEndOrAgainAtItsStart) {
  ControlStack& k = g.interpreter.control;
  ASSERT_TRUE(pushMenuForm(g));
  k.controlLevelCount = 1;
  k.controlLevels[1] = ControlLevel{kMenuFinishedBlock, 0, 20, 80, 0, 0, 0, 0};
  resumeAfterMenu(g);
  EXPECT_EQ(runningLevel(g).position, 80);  // no redraw: where ENDMENu was
  form().redrawState = 1;
  resumeAfterMenu(g);
  EXPECT_EQ(runningLevel(g).position, 20);  // drawn again from its start
  // A block whose end was never reached starts again too.
  form().redrawState = 0;
  k.controlLevels[1].end = 2147483646;
  resumeAfterMenu(g);
  EXPECT_EQ(runningLevel(g).position, 20);

  // Abandoned: on after the ENDMENu, the form and the block gone.
  k.controlLevels[1].end = 80;
  abandonMenuBlock(g);
  EXPECT_EQ(runningLevel(g).position, 81);
  EXPECT_EQ(s.formLevel, 0);
  EXPECT_EQ(k.controlLevelCount, 0);
}

}  // namespace menu_forms_test
}  // namespace
}  // namespace engine
