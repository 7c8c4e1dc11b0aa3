// The tool base and the simple tools: their fixed answers, modes, the
// one-shot action, the refresh, and the target layers of a tool by its
// command id.
#include <gtest/gtest.h>

#include "tests/ui/viewcore/tool_fixture.h"

namespace tools_test {
namespace {
namespace tool_test {

using Classes = std::vector<int>;

// The state of a new tool is checked before Start: no saved layer, not suspended, mode 0 and no
// view. Start then attaches the view and returns 1. The cases hold references, so the tools
// declared above must outlive them.
TEST_F(ToolTest, SimpleToolsAnswerTheirIdsLevelsAndTracking) {
  CNullTool null;
  CRestartCurTool restart;
  CountingOneShot oneShot(4711, nullptr);
  struct Case {
    CTool& tool;
    int id, level, finished;
    bool noTracking;
  };
  for (const Case& c : {Case{null, 25569, 0, 0, true}, Case{restart, 25670, 3, 1, true},
                        Case{oneShot, 4711, 1, 0, false}}) {
    EXPECT_EQ(c.tool.GetCommandId(), c.id);
    EXPECT_EQ(c.tool.GetLevel(), c.level) << c.id;
    // Compared as truth values, so any nonzero answer counts as finished. The one-shot is still
    // unfinished here because Start comes only further down, while the restart tool is finished
    // without ever starting.
    EXPECT_EQ(c.tool.IsFinished() != 0, c.finished != 0) << c.id;
    EXPECT_EQ(c.tool.NoTracking(), c.noTracking) << c.id;
    EXPECT_EQ(c.tool.TrackingOption(), 0);
    EXPECT_EQ(c.tool.GetSavedLayer(), -1);
    EXPECT_EQ(c.tool.IsSuspended(), 0);
    EXPECT_EQ(c.tool.GetMode(), 0);
    EXPECT_EQ(c.tool.GetCadView(), nullptr);
    EXPECT_EQ(c.tool.Start(&view), 1) << c.id;
    EXPECT_EQ(c.tool.GetCadView(), &view);
    EXPECT_EQ(c.tool.GetQNView(), nullptr);  // the recording view is no common view
  }
}

TEST_F(ToolTest, OneShotActsOnceInsideItsStart) {
  CountingOneShot tool(4711, nullptr);
  EXPECT_FALSE(tool.IsFinished());
  tool.Start(&view);
  EXPECT_TRUE(tool.IsFinished());
  EXPECT_EQ(tool.runs, 1);
  // The field starts at -1, so a 0 proves both that Execute ran and that the flag was not yet set
  // then. A tool asked during its own action still counts as running.
  EXPECT_EQ(tool.finishedWhileRunning, 0);
}

TEST_F(ToolTest, ModesSuspendAndStatusText) {
  CNullTool tool;
  tool.Start(&view);
  tool.SetMode(2);
  // One mode is remembered: 2 is saved, 5 replaces it as the current mode, and restoring brings 2
  // back.
  tool.SaveMode();
  tool.SetMode(5);
  EXPECT_EQ(tool.GetMode(), 5);
  tool.RestoreMode();
  EXPECT_EQ(tool.GetMode(), 2);

  tool.Suspend(1);
  EXPECT_EQ(tool.IsSuspended(), 1);
  tool.Suspend(0);
  EXPECT_EQ(tool.IsSuspended(), 0);

  tool.UpdateStatusText();
  ASSERT_EQ(view.statusTexts.size(), 1u);
  EXPECT_EQ(view.statusTexts[0], std::make_pair(std::string(), 0));
}

TEST_F(ToolTest, RefreshClearsTheToolFlagAndTheTemporaryKindsInOrder) {
  for (int flag : {0, 4, 0x1004}) {
    FakeCadView plain;
    CNullTool tool;
    tool.Start(&plain);
    plain.toolFlag = flag;
    tool.Refresh();
    // Comparing whole vectors fixes the order as well as the set of kinds, and it is the same for
    // every flag value.
    EXPECT_EQ(plain.clearedKinds, (std::vector<int>{12, 0, 5, 8}));
    EXPECT_EQ(plain.toolFlag, 0);
    EXPECT_EQ(plain.pendingCleared, 1);
    EXPECT_TRUE(plain.commands.empty());  // a 2D view never switches the transparent display
  }
}

// A 3D view whose window notes the commands sent to it.
class CommandWindow : public CWnd {
 public:
  // The message is noted and then passed on, because the base class must still handle creation and
  // destruction of the window. The low 16 bits of wParam hold the command id; the rest is kept
  // too, so a notification code would show up as a different number.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> commands;
};
class Fake3DView : public FakeCadView {
 public:
  bool Is3DView() const override { return true; }
  // Hands the tool the recording window, so that commands sent to the view end up in its list.
  CWnd* GetView() override { return &window; }
  CommandWindow window;
};

// The command goes out only when the flag is 4 and the tool is not one of the ids that leave the
// display as it is. The flag is cleared in every case, whether or not a command was sent.
TEST_F(ToolTest, RefreshInA3DViewSwitchesTheTransparentDisplayBackForOtherTools) {
  struct Case {
    int id;
    int flag;
    bool switches;
  };
  // 0x1004 contains the bit 4 as well but sends nothing, so testing that bit alone would be wrong.
  // With flag 4 the ids 100 and 25603 switch, and the five ids from 25521 to 25867 do not.
  const Case cases[] = {{100, 4, true},   {25603, 4, true},  {100, 0, false},  {100, 0x1004, false},
                        {25521, 4, false}, {25574, 4, false}, {25829, 4, false}, {25838, 4, false},
                        {25867, 4, false}};
  for (const Case& c : cases) {
    Fake3DView view3D;
    // A real window is needed, since the command reaches the list only through its window
    // procedure.
    ASSERT_TRUE(view3D.window.Create(nullptr, "3D", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    CountingTool tool(c.id, 0, nullptr);
    tool.Start(&view3D);
    view3D.toolFlag = c.flag;
    tool.Refresh();
    // The list is read right after Refresh with no message loop between, so the command has to be
    // sent; a posted one would not have arrived yet.
    EXPECT_EQ(view3D.window.commands, c.switches ? std::vector<int>{27773} : std::vector<int>{}) << c.id;
    EXPECT_EQ(view3D.toolFlag, 0);
    view3D.window.DestroyWindow();
  }
}

TEST_F(ToolTest, TargetLayerClassesByCommandId) {
  struct Case {
    int id;
    Classes classes;
  };
  // The order within a list matters, because a caller may ask for the first class only. Ids 25712
  // and 25713 are not here: their order depends on the design side and has its own test.
  const Case cases[] = {
      {25541, {3, 4}},         {25546, {3, 4}},     {25612, {3, 4}},     {25707, {3, 4}},
      {25710, {3, 4}},         {25556, {5, 22, 23, 8}}, {25559, {5, 3, 4}}, {25561, {5, 3, 4}},
      {25862, {5, 3, 4}},      {25560, {5, 3, 4, 8, 17}}, {25880, {23, 22}}, {25919, {24}},
      {25920, {25}},           {25950, {5}},        {25955, {5}},        {25958, {5}},
      {25542, {}},             {25711, {}},         {25957, {}},         {25569, {}},
  };
  for (const Case& c : cases) {
    CountingTool tool(c.id, 0, nullptr);
    EXPECT_EQ(tool.GetTargetLayerClasses(-1, 0), c.classes) << c.id;
    EXPECT_EQ(tool.HasTargetLayers(), c.classes.empty() ? 0 : 1) << c.id;
    const Classes first = c.classes.empty() ? Classes{} : Classes{c.classes[0]};
    // The second argument cuts the list to its first class: for 25560, {5, 3, 4, 8, 17} becomes
    // {5}. An empty list stays empty.
    EXPECT_EQ(tool.GetTargetLayerClasses(-1, 1), first) << c.id;
  }
}

// An argument of -1 leaves the choice to the SIDE variable of the view's workspace, while 0 or
// more gives the front order whatever SIDE says. Without a view or without the variable the
// reversed order applies.
TEST_F(ToolTest, InsideOutsideLayersFollowTheDesignSide) {
  const Classes inFront{16, 7}, reversed{7, 16};
  // For 25713 the second list is not a mirror of the first: only 18 moves, from the front to the
  // end, and 10, 14, 15 keep their order.
  const Classes inFront13{18, 10, 14, 15}, reversed13{10, 14, 15, 18};
  struct Case {
    const char* what;
    bool withView;
    bool hasSide;
    float side;
    int argument;
    bool reversed;
  };
  const Case cases[] = {
      {"a non-negative side argument", false, false, 0, 3, false},
      {"no view", false, false, 0, -1, true},
      {"no SIDE variable", true, false, 0, -1, true},
      {"seen from the other side", true, true, -1, -1, true},
      {"seen from the front", true, true, 1, -1, false},
      {"other side, side argument given", true, true, -1, 0, false},
  };
  for (const Case& c : cases) {
    LayeredWorkspace ws;
    if (c.hasSide) ws.setNumber("SIDE", c.side);
    FakeCadView sided;
    sided.workspace = &ws.workspace;
    CountingTool inside(25712, 0, nullptr), panels(25713, 0, nullptr);
    // The comma makes both calls one statement, so the condition covers panels as well as inside.
    if (c.withView) inside.AttachView(&sided), panels.AttachView(&sided);
    EXPECT_EQ(inside.GetTargetLayerClasses(c.argument, 0), c.reversed ? reversed : inFront) << c.what;
    EXPECT_EQ(panels.GetTargetLayerClasses(c.argument, 0), c.reversed ? reversed13 : inFront13) << c.what;
  }
}

// The expected prompt is the text of the English resources that the fixture loads for the whole
// suite. Neighbouring ids differ: 25953 and 25956 have the prompt, 25952 and 25957 do not.
TEST_F(ToolTest, LayerPromptOnlyForPrintItemTools) {
  for (int id : {25950, 25953, 25956, 25958}) {
    CountingTool tool(id, 0, nullptr);
    EXPECT_EQ(tool.GetLayerPrompt(), "Assembly Instructions") << id;
  }
  for (int id : {25541, 25952, 25957, 25569}) {
    CountingTool tool(id, 0, nullptr);
    EXPECT_EQ(tool.GetLayerPrompt(), "") << id;
  }
}

// Only 25712 and 25713 change with the option, from 1 to 0. Having target classes is not enough to
// want a switch: 25880 has {23, 22} and still answers 0, as does an unknown id such as 12345.
TEST_F(ToolTest, WantsLayerSwitchByIdAndPrintItemOption) {
  struct Case {
    int id;
    int wants;
    int wantsWithPrintItemOnly;
  };
  const Case cases[] = {{25541, 1, 1}, {25709, 1, 1}, {25712, 1, 0}, {25713, 1, 0}, {25880, 0, 0},
                        {25560, 1, 1}, {25919, 1, 1}, {25950, 1, 1}, {25569, 0, 0}, {12345, 0, 0}};
  ToolLayerSettings settings;
  for (const Case& c : cases) {
    CountingTool tool(c.id, 0, nullptr);
    settings.showOnlyInPrintItem = 0;
    app.ExchangeToolLayerSettings(settings, kStore);
    EXPECT_EQ(tool.WantsLayerSwitch(), c.wants) << c.id;
    settings.showOnlyInPrintItem = 1;
    // The tool already exists when the option changes and must answer by the new value, so it may
    // not keep the settings from its creation.
    app.ExchangeToolLayerSettings(settings, kStore);
    EXPECT_EQ(tool.WantsLayerSwitch(), c.wantsWithPrintItemOnly) << c.id;
  }
}

// Unlike IsLayerAcceptable this asks for the items on a layer, not for its class. Layer 1 counts
// for the dimension tool because the fixture put a distance dimension there, and does not count
// for the text tool. A missing view gives 0.
TEST_F(ToolTest, IsTargetLayerAsksWhatTheLayerHolds) {
  LayeredWorkspace ws;
  view.workspace = &ws.workspace;
  CountingTool dimensions(25541, 0, nullptr), texts(25560, 0, nullptr), none(100, 0, nullptr);
  EXPECT_EQ(dimensions.IsTargetLayer(&view, 1), 1);
  EXPECT_EQ(dimensions.IsTargetLayer(&view, 2), 0);
  EXPECT_EQ(texts.IsTargetLayer(&view, 1), 0);
  EXPECT_EQ(none.IsTargetLayer(&view, 1), 0);
  EXPECT_EQ(dimensions.IsTargetLayer(nullptr, 1), 0);

  // Print-item tools look at the current layer, whatever layer is asked.
  auto* page = engine::newItemOf<engine::FileWinItem>();
  page->fileType = 9;
  page->number = 100;
  page->end = {10.0f, 10.0f};
  // The page goes on layer 3, yet asking for layer 3 fails while CUROL is 0. Once CUROL is 3,
  // asking for layer 1 succeeds.
  ws.add(page, ws.section("O3"));
  CountingTool print(25953, 0, nullptr);
  EXPECT_EQ(print.IsTargetLayer(&view, 3), 0);  // the current layer is 0
  ws.setNumber("CUROL", 3);
  EXPECT_EQ(print.IsTargetLayer(&view, 1), 1);
}

TEST_F(ToolTest, LayerAcceptableByClassCurrentLayerAndTableBounds) {
  LayeredWorkspace ws;  // classes: 1 -> 3, 2 -> 11, 3 -> 16; a dimension on layer 1
  view.workspace = &ws.workspace;
  CountingTool dimensions(25541, 0, nullptr);  // classes 3, 4
  CountingTool inside(25712, 0, nullptr);      // classes 7, 16 (no SIDE variable)
  CountingTool plain(100, 0, nullptr);         // no classes
  struct Case {
    CountingTool& tool;
    int layer;
    int firstOnly;
    int acceptable;
  };
  // Layers 1 to 3 exist, so -1, 4 and the larger numbers must be refused without being looked up.
  // Class 11 passes even when only the first class counts, but not for a tool with no classes at
  // all. CUROL is 0 here, which matters because the current layer can override these answers.
  const Case cases[] = {
      {dimensions, 1, 0, 1},  // class 3 is in the list
      {dimensions, 2, 0, 1},  // class 11 always
      {dimensions, 3, 0, 0},  // class 16 is not
      {dimensions, 0, 0, 0},  // the main design has class 0
      {dimensions, -1, 0, 0}, {dimensions, 4, 0, 0}, {dimensions, 250, 0, 0}, {dimensions, 9999, 0, 0},
      {inside, 3, 0, 1},      // 16 is the second class of the reversed list
      {inside, 3, 1, 0},      // first only: 7
      {inside, 2, 1, 1},
      {plain, 1, 0, 0},       {plain, 2, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.tool.IsLayerAcceptable(&view, c.layer, c.firstOnly), c.acceptable)
        << c.tool.GetCommandId() << " layer " << c.layer << " first only " << c.firstOnly;
  }
  EXPECT_EQ(dimensions.IsLayerAcceptable(nullptr, 1, 0), 0);

  // A current layer that already holds the tool's items accepts any layer.
  ws.setNumber("CUROL", 1);
  // Layer 3 was refused above and is accepted now, because layer 1 is current and holds a
  // dimension.
  EXPECT_EQ(dimensions.IsLayerAcceptable(&view, 3, 0), 1);
  // The current layer is looked at before the bounds, so even -1 is accepted.
  EXPECT_EQ(dimensions.IsLayerAcceptable(&view, -1, 0), 1);
}

TEST_F(ToolTest, SelectTargetLayerKeepsTheLayerToReturnTo) {
  LayeredWorkspace ws;
  view.workspace = &ws.workspace;
  ToolLayerSettings settings;
  struct Case {
    int current;
    uint8_t switchOnExit;
    int saved;
  };
  // Layer 3 (class 16) does not suit the dimension tools, layer 1 does.
  for (const Case& c : {Case{3, 1, 3}, Case{3, 0, -1}, Case{1, 1, -1}}) {
    ws.setNumber("CUROL", static_cast<float>(c.current));
    settings.switchOnToolExit = c.switchOnExit;
    settings.switchOnToolStart = 1;
    app.ExchangeToolLayerSettings(settings, kStore);
    // A one-shot is used because CountingTool replaces Start with one that only attaches the view.
    // Here the base class Start runs and picks the layer, so the settings must be stored before
    // it.
    CountingOneShot tool(25541, nullptr);
    tool.Start(&view);
    EXPECT_EQ(tool.GetSavedLayer(), c.saved) << c.current;
    EXPECT_EQ(tool.HasSavedLayer(), c.saved >= 0 ? 1 : 0);
  }
  // A tool without target classes never keeps a layer.
  CountingOneShot plain(100, nullptr);
  plain.Start(&view);
  plain.SetSavedLayer(2);
  // Even a layer set by hand does not count when the tool has no target classes.
  EXPECT_EQ(plain.HasSavedLayer(), 0);
}

}  // namespace tool_test
}  // namespace
}  // namespace tools_test
