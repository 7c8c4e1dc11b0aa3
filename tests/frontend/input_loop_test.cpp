// The engine's input loop and interrupt test, fed by a scripted input
// source: key codes and accents, clicks by mode, repaints, menu choices,
// the refused close, and the cancel when nothing (more) comes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/pull_down_menus.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "frontend/input_loop.h"
#include "frontend/text_menus.h"
#include "frontend/window_echo.h"
#include "pal/gdi/recording_dc.h"
#include "pal/message_box.h"

namespace engine {
namespace {

struct LoopFixture : ::testing::Test {
  LoopFixture() {
    surface = std::make_shared<CScreenPlot>(&graphics);
    surface->window = reinterpret_cast<pal::HWND>(static_cast<std::intptr_t>(7));
    surface->clientWidth = 640;
    surface->clientHeight = 480;
    layer.windows.surface = surface;
    layer.input = &input;
    savedBox = pal::setMessageBoxHandler([this](pal::HWND, const std::u16string& text, const std::u16string& caption,
                                               pal::UINT) {
      boxes.push_back(std::string(caption.begin(), caption.end()) + "|" + std::string(text.begin(), text.end()));
      return 1;
    });
  }
  ~LoopFixture() override { pal::setMessageBoxHandler(savedBox); }

  pal::RecordingDc graphics{640, 480};
  ScreenPlotRef surface;
  EngineWindowLayer layer;
  ScriptedInput input;
  std::vector<std::string> boxes;
  pal::MessageBoxHandler savedBox;
};

TEST_F(LoopFixture, KeysAreTranslatedToEngineCodes) {
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> script;
    int key;
  };
  const std::vector<Case> cases = {
      {"letter", [](ScriptedInput& i) { i.text("a"); }, 'a'},
      {"Enter", [](ScriptedInput& i) { i.press(kVkReturn); }, 3},
      {"Backspace", [](ScriptedInput& i) { i.press(kVkBack); }, 127},
      {"Esc", [](ScriptedInput& i) { i.press(kVkEscape); }, 29},
      {"Tab", [](ScriptedInput& i) { i.press(kVkTab); }, 10},
      {"Shift+Tab", [](ScriptedInput& i) { i.press(kVkTab, true); }, 31},
      {"Left", [](ScriptedInput& i) { i.press(kVkLeft); }, 8},
      {"Right", [](ScriptedInput& i) { i.press(kVkRight); }, 28},
      {"Up", [](ScriptedInput& i) { i.press(kVkUp); }, 31},
      {"Down", [](ScriptedInput& i) { i.press(kVkDown); }, 10},
      {"Home", [](ScriptedInput& i) { i.press(kVkHome); }, 21},
      {"End", [](ScriptedInput& i) { i.press(kVkEnd); }, 22},
      {"Ctrl+J", [](ScriptedInput& i) { i.ctrlKey('j'); }, 3},
      {"Ctrl+Y", [](ScriptedInput& i) { i.ctrlKey('y'); }, 8},
      {"Ctrl+X", [](ScriptedInput& i) { i.ctrlKey('x'); }, 28},
      {"Ctrl+A", [](ScriptedInput& i) { i.ctrlKey('a'); }, 22},
      {"Ctrl+B", [](ScriptedInput& i) { i.ctrlKey('b'); }, 24},
      {"Ctrl+F", [](ScriptedInput& i) { i.ctrlKey('f'); }, 25},
      {"Ctrl+E", [](ScriptedInput& i) { i.ctrlKey('e'); }, 26},
      {"Ctrl+N", [](ScriptedInput& i) { i.ctrlKey('n'); }, 23},
      {"Ctrl+U", [](ScriptedInput& i) { i.ctrlKey('u'); }, 20},
      {"Ctrl+G", [](ScriptedInput& i) { i.ctrlKey('g'); }, 7},
      {"Ctrl+!", [](ScriptedInput& i) { i.ctrlKey('!'); }, 161},
      {"Ctrl+?", [](ScriptedInput& i) { i.ctrlKey('?'); }, 191},
      {"Ctrl+' then e", [](ScriptedInput& i) { i.ctrlKey('\''); i.text("e"); }, 233},
      {"Ctrl+: then Y", [](ScriptedInput& i) { i.ctrlKey(':'); i.text("Y"); }, 159},
      {"Ctrl+& then o", [](ScriptedInput& i) { i.ctrlKey('&'); i.text("o"); }, 156},
      {"Ctrl+' then x", [](ScriptedInput& i) { i.ctrlKey('\''); i.text("x"); }, 'x'},
      // Enter after the accent is swallowed; the accent waits for the letter.
      {"Ctrl+' Enter a", [](ScriptedInput& i) { i.ctrlKey('\''); i.press(kVkReturn); i.text("a"); }, 225},
      // Another Ctrl key forgets the accent.
      {"Ctrl+' Ctrl+1 a", [](ScriptedInput& i) { i.ctrlKey('\''); i.ctrlKey('1'); i.text("a"); }, 'a'},
      {"code page byte", [](ScriptedInput& i) { i.text("\xE9"); }, 0xE9},
  };
  for (const Case& c : cases) {
    ScriptedInput script;
    c.script(script);
    layer.input = &script;
    const UserInput r = waitForUserInput(layer, 2);
    EXPECT_EQ(r.key, c.key) << c.name;
    EXPECT_EQ(r.event, 0) << c.name;
    EXPECT_FALSE(r.cancelled) << c.name;
    EXPECT_TRUE(script.empty()) << c.name;
  }
}

TEST_F(LoopFixture, CtrlWithTheLastKeyIsKept) {
  input.ctrlKey('g');
  input.text("b");
  waitForUserInput(layer, 0);
  EXPECT_EQ(ctrlWithLastKey(layer), 1);
  waitForUserInput(layer, 0);
  EXPECT_EQ(ctrlWithLastKey(layer), 0);
}

TEST_F(LoopFixture, ClicksByModeAndWindow) {
  struct Case {
    int mode;
    uint32_t button;
    int16_t window;
    bool shift;
    int key;
    int event;
  };
  const std::vector<Case> cases = {
      {0, kLeftButton, 1, false, 'L', 0},  {0, kRightButton, 1, false, 'P', 0}, {0, kMiddleButton, 1, false, 'C', 0},
      {1, kLeftButton, 1, false, 3, 1},    {1, kLeftButton, 1, true, 3, 4},     {1, kMiddleButton, 1, true, 3, 6},
      {0, kRightButton, 0, false, 3, 2},   {2, kRightButton, 1, false, 3, 2},
  };
  for (const Case& c : cases) {
    ScriptedInput script;
    script.click(c.button, 120, 80, c.window, c.shift);
    layer.input = &script;
    const UserInput r = waitForUserInput(layer, c.mode);
    EXPECT_EQ(r.key, c.key) << c.mode << " " << c.button << " " << c.window;
    EXPECT_EQ(r.event, c.event) << c.mode << " " << c.button << " " << c.window;
    EXPECT_EQ(r.x, 120);
    EXPECT_EQ(r.y, 80);
    EXPECT_EQ(r.window, c.window);
    EXPECT_EQ(layer.loop.lastInputWindow, c.window + 1);
    EXPECT_EQ(r.graphicsWidth, 641);
    EXPECT_EQ(r.graphicsHeight, 481);
    // The button's release stays queued for the next wait.
    EXPECT_EQ(script.size(), 1u);
  }
  // A left click is the band's last click.
  EXPECT_EQ(layer.band.lastClickX, 120);
  EXPECT_EQ(layer.band.lastEventWindow, 1);
}

TEST_F(LoopFixture, ARepaintOfTheGraphicsWindowEndsTheWait) {
  input.timer();
  input.repaint(1);
  const UserInput r = waitForUserInput(layer, 0);
  EXPECT_EQ(r.event, 11);
  EXPECT_EQ(r.window, 1);
  EXPECT_EQ(r.key, 0);
  EXPECT_EQ(graphics.count("FillRect 0,0 0,0"), 1);
}

TEST_F(LoopFixture, NothingToReadOrAQuitEndsTheWaitAsACancel) {
  EngineWindowLayer bare;  // no window, no input source
  const UserInput none = waitForUserInput(bare, 1);
  EXPECT_TRUE(none.cancelled);
  EXPECT_EQ(none.key, 0);
  EXPECT_EQ(none.event, 0);
  EXPECT_EQ(none.graphicsWidth, 1);

  input.move(5, 5);
  input.quit();
  input.text("a");
  EXPECT_TRUE(waitForUserInput(layer, 0).cancelled);
  EXPECT_EQ(input.size(), 1u);  // what follows the quit is left
  EXPECT_EQ(waitForUserInput(layer, 0).key, 'a');
  EXPECT_TRUE(waitForUserInput(layer, 0).cancelled);  // the source has run dry
}

TEST_F(LoopFixture, ACloseIsRefusedAndTheWaitGoesOn) {
  input.systemCommand(kSystemClose);
  input.close(0);
  input.text("q");
  EXPECT_EQ(waitForUserInput(layer, 0).key, 'q');
  const std::string refusal =
      "Trevalnix Message|You cannot destroy Quenlar windows.  Select EXIT option in Text Window to end your Quenlar "
      "session.";
  EXPECT_EQ(boxes, (std::vector<std::string>{refusal, refusal}));
}

TEST_F(LoopFixture, MenuChoicesEndTheWaitWithTheirEvents) {
  PullDownRegistry& menus = pullDownMenus();
  resetPullDownMenus(menus);
  PullDownMenu* file = beginPullDown(menus, "File");
  ASSERT_NE(file, nullptr);
  selectPullDown(menus, "File");
  PullDownItemTexts open;
  open.text = "Open";
  addPullDownItem(menus, open);
  PullDownItemTexts exit;
  exit.text = "EXIT";
  addPullDownItem(menus, exit);
  selectPullDown(menus, "");
  menus.current = menus.menus[0].get();
  PullDownItemTexts cascade;
  cascade.text = "File";
  cascade.kind = kPullDownBarCascade;
  cascade.subMenuName = "File";
  addPullDownItem(menus, cascade);
  ASSERT_EQ(menus.menus[0]->items[0]->subMenu, file);
  const int k = 1;  // the File menu's number
  layer.menus.promptColumn = 5;

  input.menuCommand(kFirstMenuCommand + 100 * k + 0);
  UserInput r = waitForUserInput(layer, 0);
  EXPECT_EQ(r.event, 1002);
  EXPECT_EQ(r.key, 32);
  EXPECT_EQ(menus.chosenItem->text, "Open");
  // The exit entry ends as a click at the prompt.
  input.menuCommand(kFirstMenuCommand + 100 * k + 1);
  r = waitForUserInput(layer, 0);
  EXPECT_EQ(r.event, 1);
  EXPECT_EQ(r.key, 3);
  EXPECT_EQ(r.x, 4 * layer.grid.cellWidth + 10);
  EXPECT_EQ(r.y, -2 * layer.grid.lineHeight);
  // A number naming no entry ends like a typed space.
  input.menuCommand(kFirstMenuCommand + 100 * 9);
  r = waitForUserInput(layer, 0);
  EXPECT_EQ(r.event, 0);
  EXPECT_EQ(r.key, 32);
  // Ctrl and a letter reach the first submenu entry beginning with it.
  input.ctrlKey('o');
  r = waitForUserInput(layer, 0);
  EXPECT_EQ(r.event, 1003);
  EXPECT_EQ(r.key, 32);
  ASSERT_NE(layer.loop.ctrlChoice, nullptr);
  EXPECT_EQ(layer.loop.ctrlChoice->text, "Open");
  resetPullDownMenus(menus);
}

TEST_F(LoopFixture, ABandMakesEveryModeButThreeAPointWait) {
  EngineView view;
  view.transform = identityTransform();
  view.displayWidth = 640;
  view.displayHeight = 480;
  layer.view = &view;
  layer.band.centreMm = Point2D{0.0f, 0.0f};
  beginRubberBand(layer, 30, 40, 0, 6);  // a circle about a fixed centre
  layer.band.given = 1;
  input.move(50, 60);
  input.click(kLeftButton, 50, 60, 1);
  const UserInput r = waitForUserInput(layer, 2);
  EXPECT_EQ(r.event, 1);
  EXPECT_EQ(r.key, 3);
  // The move drew the band (a circle polyline), the click took it away again.
  const int strokes = graphics.count("Polyline");
  EXPECT_GT(strokes, 0);
  EXPECT_EQ(strokes % 2, 0);
  EXPECT_EQ(layer.band.drawnX, kNotDrawn);
  EXPECT_EQ(layer.windows.graphicsCursor, layer.windows.cursors[kInputEndCursor]);
  layer.view = nullptr;
}

TEST_F(LoopFixture, TheInterruptTestPeeksWithoutTaking) {
  int defaults = 0;
  layer.windows.defaultProc = [&](pal::HWND, pal::UINT, pal::WPARAM, pal::LPARAM) { return ++defaults, 0; };
  input.timer();
  EXPECT_EQ(peekUserInput(layer), 0);
  EXPECT_TRUE(input.empty());
  EXPECT_EQ(defaults, 1);
  input.move(3, 4);
  EXPECT_EQ(peekUserInput(layer), 1);
  EXPECT_EQ(input.size(), 1u);
  EXPECT_EQ(peekUserInput(layer), 1);
  EXPECT_EQ(input.size(), 1u);
  ScriptedInput closing;
  closing.systemCommand(kSystemClose);
  closing.timer();
  closing.systemCommand(kSystemMinimise);
  layer.input = &closing;
  EXPECT_EQ(peekUserInput(layer), 1);
  EXPECT_EQ(closing.size(), 1u);
  EXPECT_EQ(boxes.size(), 1u);
  EngineWindowLayer bare;
  EXPECT_EQ(peekUserInput(bare), 0);
}

}  // namespace
}  // namespace engine
