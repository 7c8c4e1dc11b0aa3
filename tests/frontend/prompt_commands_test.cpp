// GET and PROmpt: one value per variable from a line typed by the user or
// read from the GET file.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/command_params/param_report.h"
#include "engine/report_commands/report_commands.h"
#include "engine/variables/variable_access.h"
#include "engine/command_params/command_filter.h"
#include "engine/context/current_context.h"
#include "engine/plot_output/view_marks.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/plot/plot_context.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "frontend/engine_window_layer.h"
#include "frontend/input_loop.h"
#include "frontend/screen_events.h"
#include "testkit/geometry_kit.h"
#include "testkit/scratch_folder.h"
#include "typed_commands_fixture.h"

namespace engine {
namespace {
namespace prompt_commands_test {

class PromptCommandsTest : public TypedCommandsTest {
 protected:
  void SetUp() override {
    TypedCommandsTest::SetUp();
    testkit::addCommandHandlers(engine::addReportCommandHandlers);
    testkit::addCommandHandlers(engine::addFrontEndCommandHandlers);
  }
  float number(const char* name) {
    float value = -1.0f;
    getNumberVariable(&workspace.variables.store, engineGlobals().statusCode, name, value);
    return value;
  }
  std::string text(const char* name) {
    std::string value;
    getStringVariableStd(&workspace.variables.store, engineGlobals().statusCode, name, value);
    return value;
  }
};

TEST_F(PromptCommandsTest, TheAnswerIsSplitIntoOneValuePerVariable) {
  window.keys = "2*3,\"x y\"\x03";
  ASSERT_EQ(run("PROmpt 'Two values' VARiable A B$"), "");
  EXPECT_EQ(number("A"), 6.0f);
  EXPECT_EQ(text("B$"), "\"x y\"");
  EXPECT_NE(printed.find("Two values"), std::string::npos) << printed;
  // A lone text variable takes the whole line, blanks and commas too.
  window.keys = " a, b c\x03";
  ASSERT_EQ(run("PROmpt 'Text' VARiable T$"), "");
  EXPECT_EQ(text("T$"), " a, b c");
  // Parentheses and quotes keep a token whole; the last variable takes the rest.
  window.keys = "max(1, 2) 'p q' r s\x03";
  ASSERT_EQ(run("PROmpt 'Three' VARiable X C$ D$"), "");
  EXPECT_EQ(number("X"), 2.0f);
  EXPECT_EQ(text("C$"), "'p q'");
  EXPECT_EQ(text("D$"), "r s");
}

TEST_F(PromptCommandsTest, ExitAnswersEndThePromptAndABadAnswerIsAskedAgain) {
  for (const char* answer : {"EXIT\x03", "exi\x03"}) {
    window.keys = answer;
    EXPECT_EQ(run("PROmpt 'Stop?' VARiable E$"), "ZZEXIT") << answer;
  }
  window.keys = "EX\x03";
  ASSERT_EQ(run("PROmpt 'Stop?' VARiable E$"), "");
  EXPECT_EQ(text("E$"), "EX");
  // An empty answer without a default: the message, "? " and a new answer.
  window.keys = "\x03" "7\x03";
  ASSERT_EQ(run("PROmpt 'Number' VARiable N"), "");
  EXPECT_EQ(number("N"), 7.0f);
  EXPECT_NE(printed.find("Missing data\n? "), std::string::npos) << printed;
}

// A picked answer needs the workspace's graphics.
TEST_F(PromptCommandsTest, APickOptionWithoutGraphicsIsRefused) {
  EXPECT_EQ(run("PROmpt 'Pick' SELection VARiable R$"), "UIPNOC");
  EXPECT_EQ(run("PROmpt 'Pick' LOOp VARiable R$"), "UIPNOC");
}

TEST_F(PromptCommandsTest, GetReadsTheGetFileAndEndsOnABadValue) {
  const auto folder = testkit::testScratchFolder("prompt-");
  const std::string file = (folder / "answers.txt").string();
  std::ofstream(file) << "12 first word\n(1\n";
  ASSERT_EQ(run("OPEn GET " + quoteCommandText(file)), "");
  ASSERT_EQ(run("GET G W$"), "");
  EXPECT_EQ(number("G"), 12.0f);
  EXPECT_EQ(text("W$"), "first word");
  EXPECT_NE(run("GET G"), "");
  EXPECT_EQ(number("G"), 12.0f);
  EXPECT_EQ(run("GET G"), "UIFEOF");
  // PROmpt answers from the open GET file too and shows the line.
  ASSERT_EQ(run("CLOse GET"), "");
  std::ofstream(file) << "5\nExit\n";
  ASSERT_EQ(run("OPEn GET " + quoteCommandText(file)), "");
  ASSERT_EQ(run("PROmpt 'From file' VARiable H"), "");
  EXPECT_EQ(number("H"), 5.0f);
  EXPECT_NE(printed.find("From file5\n"), std::string::npos) << printed;
  // "EXIt" read from the file ends the prompt as the typed word does.
  EXPECT_EQ(run("PROmpt 'Again' VARiable H"), "ZZEXIT");
  ASSERT_EQ(run("CLOse GET"), "");
  std::filesystem::remove_all(folder);
}

// Picked answers on a square of side 29 with its corner at (10, 10), drawn
// one to one: pixels of 0.29 mm, y down from the view's 480 pixels.
class PromptPicksTest : public PromptCommandsTest {
 protected:
  void SetUp() override {
    PromptCommandsTest::SetUp();
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
    view->sectionCursor = view->targetCursor;
    view->displayWidth = 640;
    view->displayHeight = 480;
    view->transform = identityTransform();
    view->plot = newPlotContext();
    view->plot->viewBox = BoundingBox{0.0f, 640 * 0.29f, 0.0f, 480 * 0.29f};
    Item* side = testkit::square(10.0f, 10.0f, 29.0f);
    int16_t number = 100;  // items 1.00 .. 4.00
    while (side) {
      Item* next = side->next;
      side->next = nullptr;
      side->number = number;
      number = static_cast<int16_t>(number + 100);
      ItemTreeNode* placed = nullptr;
      addItemToSection(side, workspace.root, &placed);
      side = next;
    }
  }
  void TearDown() override {
    clearEngineLoopTable();
    clearMarkedLines();
    clearPendingScreenEvent(engineWindowLayer());
    engineWindowLayer().view = nullptr;
    engineWindowLayer().workspace = nullptr;
    deletePlotDevice(&view->plot);
    PromptCommandsTest::TearDown();
  }
  // A click at the design point (millimetres).
  void clickAt(float x, float y) {
    input.click(kLeftButton, static_cast<int32_t>(std::lround(x / 0.29f)),
                480 - static_cast<int32_t>(std::lround(y / 0.29f)));
  }
  ScriptedInput input;
};

TEST_F(PromptPicksTest, ALoopBetweenTwoPickedSidesIsTracedAndNamesBoth) {
  ScopedInput use(engineWindowLayer(), input);
  clickAt(24.5f, 10.0f);  // the bottom side
  clickAt(39.0f, 24.5f);  // the right side
  ASSERT_EQ(run("PROmpt 'Loop' LOOp VARiable R$"), "");
  EXPECT_EQ(text("R$"), "(1.00) (2.00)");
  ASSERT_EQ(engineLoopTable().count(), 1);
  // The path runs from the first pick along the bottom and up the right
  // side to the second pick.
  const Item* path = loopTableChain(0);
  ASSERT_NE(path, nullptr);
  Point2D start, end;
  itemStartPoint(path, &start);
  const Item* last = path;
  while (last->next) last = last->next;
  lineEndPoint(last, &end);
  EXPECT_NEAR(start.x, 24.5f, 0.005f);  // the pick at 24.36 taken to the parameter 0.50
  EXPECT_NEAR(start.y, 10.0f, 0.005f);
  EXPECT_NEAR(end.x, 39.0f, 0.005f);
  EXPECT_NEAR(end.y, 24.5f, 0.005f);
  // The same side twice cannot make a loop.
  clickAt(20.0f, 10.0f);
  clickAt(30.0f, 10.0f);
  EXPECT_EQ(run("PROmpt 'Loop' LOOp VARiable R$"), "UIRERR");
  // A cancel at the digitising prompt.
  input.click(kRightButton, 10, 10);
  EXPECT_EQ(run("PROmpt 'Loop' LOOp VARiable R$"), "ZZEXIT");
}

TEST_F(PromptPicksTest, ASelectionTakesPicksAndWindowsUntilTab) {
  ScopedInput use(engineWindowLayer(), input);
  clickAt(24.5f, 10.0f);  // side 1
  clickAt(39.0f, 24.5f);  // side 2
  clickAt(24.5f, 10.0f);  // side 1 again: taken once
  input.press(kVkTab);
  ASSERT_EQ(run("PROmpt 'Pick' SELection VARiable R$"), "");
  EXPECT_EQ(text("R$"), "(1.00) (2.00)");
  // A miss opens a window; its second corner takes the sides inside it.
  clickAt(5.0f, 5.0f);
  clickAt(45.0f, 25.0f);  // the bottom side only lies wholly inside
  input.press(kVkTab);
  ASSERT_EQ(run("PROmpt 'Pick' SELection VARiable R$"), "");
  EXPECT_EQ(text("R$"), "(1.00)");
  // With CHAIN a side brings the whole square it is linked into.
  clickAt(39.0f, 24.5f);
  input.press(kVkTab);
  ASSERT_EQ(run("PROmpt 'Pick' SELection CHAIN VARiable R$"), "");
  EXPECT_EQ(text("R$"), "(1.00) (4.00) (3.00) (2.00)");  // in the order the chain links them
}

TEST_F(PromptPicksTest, AWindowEndPickNamesTheEndsInsideIt) {
  ScopedInput use(engineWindowLayer(), input);
  // The window holds the left side whole and one end each of the bottom
  // (its start) and the top (its end); the right side lies outside.
  clickAt(5.0f, 5.0f);
  clickAt(25.0f, 45.0f);
  ASSERT_EQ(run("PROmpt 'Ends' TRANSPT VARiable W$ E$"), "");
  EXPECT_EQ(text("W$"), "(4.00)");
  EXPECT_EQ(text("E$"), "START (1.00) END (3.00)");
  int marked = 0;
  for (const Item* line = markedLines(); line; line = line->next) ++marked;
  EXPECT_EQ(marked, 2) << "the cut sides join the marked lines";
  clearMarkedLines();
}

// Fast-key reference codes: 7 the picked item's reference, 4 the point as
// x,y (the same point, read once for the chunk); a pick of nothing puts in
// "AMBIGUOUS " once.
TEST_F(PromptPicksTest, ReferenceCodesPutInThePickedItemAndThePoint) {
  ScopedInput use(engineWindowLayer(), input);
  EngineGlobals& g = engineGlobals();
  const PickTarget target{&engineWindowLayer(), &workspace, view.get()};
  (void)setCurrentContext(&workspace, view.get());
  clickAt(24.5f, 10.0f);  // pixel (84, 446): (24.36, 9.86)
  std::string chunk = "\x07 \x04";
  ASSERT_TRUE(expandReferenceCodes(g, engineGlobals().output, chunk, target, 2));
  EXPECT_EQ(chunk, "(1.00) 24.36,9.86");
  clickAt(100.0f, 100.0f);
  chunk = "\x06-\x06";
  ASSERT_TRUE(expandReferenceCodes(g, engineGlobals().output, chunk, target, 2));
  EXPECT_EQ(chunk, "AMBIGUOUS -");
  // 16 reads a new point for what follows; 15 the direction to it from the
  // view's current point, in degrees from 0 to 360 (atan2(-0.14, 14.36)).
  view->currentPoint = {10.0f, 10.0f};
  clickAt(24.5f, 10.0f);
  clickAt(10.0f, 24.5f);  // pixel (34, 396): (9.86, 24.36)
  chunk = "\x04;\x0f;\x10\x04";
  ASSERT_TRUE(expandReferenceCodes(g, engineGlobals().output, chunk, target, 2));
  EXPECT_EQ(chunk, "24.36,9.86;359.44;9.86,24.36");
  // Without a plot the picking codes stop the expansion.
  const PickTarget none{&engineWindowLayer(), &workspace, nullptr};
  chunk = "\x07";
  EXPECT_FALSE(expandReferenceCodes(g, engineGlobals().output, chunk, none, 2));
  (void)setCurrentContext(nullptr, nullptr);
}

TEST_F(PromptPicksTest, ThePickModeFollowsTheOptionsInOrder) {
  EngineGlobals& g = engineGlobals();
  struct Case {
    std::vector<const char*> options;
    int mode;
    bool given;
  };
  const Case cases[] = {
      {{"BEZIERs", "CONstruct"}, 5, true}, {{"BEZIERs", "TEXts"}, 6, true},  {{"LINes", "CONstruct"}, 3, true},
      {{"LINes"}, 1, true},                {{"CONstruct"}, 2, true},          {{"POINTSEL", "COOrd"}, 5, false},
      {{"TEXts", "ARRow"}, 10, true},      {{"TEXts", "DIMension"}, 11, true}, {{"TEXts"}, 7, true},
      {{"DIMension"}, 8, true},            {{"ARRow"}, 9, true},              {{"ALL", "COOrd"}, 15, true},
      {{"STROKE", "COOrd"}, 14, true},     {{}, 14, false},                   {{"COOrd"}, 0, false},
      {{"WINdow"}, 0, false},
  };
  for (const Case& c : cases) {
    g.parsed.present.reset();
    std::string named;
    for (const char* o : c.options) {
      g.parsed.present.set(static_cast<size_t>(optionKeywordNumber(o)));
      named += std::string(o) + " ";
    }
    const PickModeChoice choice = pickModeFromOptions(g);
    EXPECT_EQ(choice.mode, c.mode) << named;
    EXPECT_EQ(choice.optionsGiven, c.given) << named;
  }
  g.parsed.present.reset();
}

}  // namespace prompt_commands_test
}  // namespace
}  // namespace engine
