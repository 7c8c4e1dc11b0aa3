// The tool stage: what it remembers on deactivation, which tool it brings
// back on activation, what it asks of the main frame, and its saved records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/viewcore/tool_fixture.h"
#include "ui/viewcore/stage.h"

namespace tools_test {
namespace {
namespace stage_test {

// A view whose tool selections are noted.
class StageView : public FakeCadView {
 public:
  // Only notes the request. currentTool is unchanged afterwards, so a stage still finds the old
  // tool.
  void SelectTool(int id, int flag) override { selected.push_back({id, flag}); }
  std::vector<std::pair<int, int>> selected;
};

// The main frame's stage services, noted in order.
class NotingFrame : public CStageFrame {
 public:
  void ShowStageBarFor(CCadView*, int barId) override {
    calls.push_back("bar " + std::to_string(barId));
    // Calls back into the stage while its Activate is still running, which is how a test gets
    // HideBar to arrive in the middle of an activation.
    if (hideDuring) hideDuring->HideBar();
  }
  // The stage compares this id with its own bar id. On a match it only resizes the bottom pane
  // instead of showing the toolbars again.
  int GetLastStageBarId() override { return last; }
  void SetLastStageBarId(int barId) override { last = barId; }
  void ResizeBottomPane() override { calls.push_back("resize"); }
  void ShowStageToolbars(const std::string& section, int set) override {
    calls.push_back("show " + section + " " + std::to_string(set));
  }
  void HideStageToolbars(const std::string& section) override { calls.push_back("hide " + section); }
  void ReleaseCanvasBar() override { calls.push_back("canvas off"); }
  void ReleaseScenePartsBar() override { calls.push_back("parts off"); }
  void BindScenePartsBar(CCadView* view) override { calls.push_back(view ? "parts to view" : "parts to none"); }
  std::vector<std::string> calls;
  int last = 0;
  CStage* hideDuring = nullptr;
};

// A stage with fixed ids that keeps its remembered tool in the object, so each test starts from 0,
// unlike the 3D stages, which share theirs.
class TestStage : public CStage {
 public:
  using CStage::CStage;
  int GetToolbarSetId() const override { return 1; }
  int GetToolId() const override { return saved; }
  int GetBarId() const override { return 12678; }
  void SetToolId(int id) override { saved = id; }
  int GetDefaultToolId() const override { return 25569; }
  std::string GetDefaultLayoutName() const override { return "Toolbars Design\\Toolbars Design"; }
  std::string GetToolbarSection() const override { return "Toolbars Design"; }
  int* GetToolIdCell() override { return &saved; }
  // An id of 0 or below cannot run, nor can the one a test puts in disabled. The initial -1 blocks
  // no further id.
  bool IsCommandEnabled(int id) override { return id > 0 && id != disabled; }
  int saved = 0;
  int disabled = -1;
};


class Stages : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SetStageFrame(&frame);
  }
  // The frame is a member of this fixture, so the pointer to it is withdrawn before the fixture
  // goes away.
  void TearDown() override {
    SetStageFrame(nullptr);
    ToolTest::TearDown();
  }
  NotingFrame frame;
};

TEST_F(Stages, DeactivationHidesTheToolbarsAndRemembersTheCurrentToolsCommand) {
  StageView stageView;
  TestStage stage(&stageView);
  // The toolbars are hidden even without a current tool, but the remembered id is left as it was.
  stage.Deactivate();  // no tool: nothing remembered
  EXPECT_EQ(stage.saved, 0);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"hide Toolbars Design"}));
  CountingTool tool(25774, 0, nullptr);
  stageView.currentTool = &tool;
  stage.Deactivate();
  EXPECT_EQ(stage.saved, 25774);
}

TEST_F(Stages, ActivationShowsTheKindsBarsAndBindsTheSideBars) {
  StageView stageView;
  TestStage stage(&stageView);
  stage.Activate();
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"bar 12678", "show Toolbars Design 1", "canvas off", "parts off"}));
  EXPECT_EQ(frame.last, 12678);
  // The frame's last stage bar is this kind's: only the bottom pane.
  frame.calls.clear();
  stage.Activate();
  // Entry 0 is the stage bar, which is asked for on each activation. Entry 1 shows whether the
  // toolbars were laid out or only the pane resized.
  EXPECT_EQ(frame.calls[1], "resize");
  // Asked to reload, the toolbars are laid out again, once.
  stage.SetReloadBar();
  frame.calls.clear();
  stage.Activate();
  EXPECT_EQ(frame.calls[1], "show Toolbars Design 1");
  // The reload request is used up by one activation, so the next one would only resize again.
  EXPECT_FALSE(stage.ReloadsBar());
  // HideBar while the stage activates does nothing.
  frame.hideDuring = &stage;
  frame.calls.clear();
  stage.Activate();
  EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "hide Toolbars Design"), 0);
  EXPECT_TRUE(stage.IsReady());
}

TEST_F(Stages, ActivationResumesToolsThatStayAndSelectsTheOthersAgain) {
  struct Case {
    int toolId;  // 0: no current tool
    bool suspended;
    std::vector<std::pair<int, int>> selected;
    int suspendedAfter;
  };
  // The suspended 25774 stays suspended because it is selected again rather than resumed, and
  // StageView only notes that selection.
  const Case cases[] = {
      {24950, true, {}, 0},                 // a range tool is only resumed
      {25600, true, {}, 0},                 // so is a listed one
      {17999, false, {}, 0},
      {25774, true, {{25774, 1}}, 1},       // any other is selected again
      {0, false, {{25569, 1}}, 0},          // without a tool: the default
  };
  for (const Case& c : cases) {
    StageView stageView;
    TestStage stage(&stageView);
    CountingTool tool(c.toolId, 0, nullptr);
    tool.Suspend(c.suspended ? 1 : 0);
    // For id 0 the tool exists but is not attached, so the stage sees a view without a current
    // tool.
    if (c.toolId != 0) stageView.currentTool = &tool;
    stage.Activate();
    EXPECT_EQ(stageView.selected, c.selected) << c.toolId;
    EXPECT_EQ(tool.IsSuspended(), c.suspendedAfter) << c.toolId;
  }
}

TEST_F(Stages, ARememberedCommandThatCannotRunGivesWayToTheDefault) {
  StageView stageView;
  TestStage stage(&stageView);
  // 0 and 25521 fail IsCommandEnabled. 25599 passes it here and is still replaced by the default
  // 25569, so being enabled is not enough to be kept.
  for (int remembered : {25599, 0, 25521}) {
    stage.saved = remembered;
    stage.disabled = 25521;
    stage.Activate();
    EXPECT_EQ(stage.saved, 25569) << remembered;
  }
  stage.saved = 25774;
  stage.Activate();
  EXPECT_EQ(stage.saved, 25774);
}

TEST_F(Stages, ThreeDStagesShareTheirLastToolAndSkipADeactivationWhenAsked) {
  StageView first, second;
  // Two stages on two views show that the remembered tool belongs to the 3D kind as a whole. It
  // outlives both objects, so the test ends by putting 25570 back.
  C3DStage a(&first), b(&second);
  EXPECT_EQ(a.GetToolbarSetId(), 8);
  EXPECT_EQ(a.GetBarId(), 12680);
  EXPECT_EQ(a.GetDefaultLayoutName(), "Toolbars 3D\\Toolbars 3D");
  CountingTool tool(25583, 0, nullptr);
  first.currentTool = &tool;
  a.Deactivate();
  EXPECT_EQ(b.GetToolId(), 25583) << "the second 3D view's stage returns what the first stored";
  // The switch off skips one deactivation and is set again.
  CountingTool other(25585, 0, nullptr);
  first.currentTool = &other;
  // With the switch at 0 the next Deactivate stores nothing, so 25583 stays. That call sets the
  // switch to 1, and the one after it stores 25585.
  a.SetDeactivateSwitch(0);
  a.Deactivate();
  EXPECT_EQ(b.GetToolId(), 25583);
  EXPECT_EQ(a.GetDeactivateSwitch(), 1);
  a.Deactivate();
  EXPECT_EQ(b.GetToolId(), 25585);
  // The scene parts bar goes to no view of this edition's kind.
  frame.calls.clear();
  b.Activate();
  EXPECT_EQ(frame.calls.back(), "parts to none");
  *a.GetToolIdCell() = 25570;
}

// A 3D stage whose commands are all disabled.
class Disabled3DStage : public C3DStage {
 public:
  using C3DStage::C3DStage;
  bool IsCommandEnabled(int) override { return false; }
};

TEST_F(Stages, ActivatingA3DViewWhoseLastToolIsDisabledSelectsTheDefault) {
  StageView view;
  Disabled3DStage stage(&view);
  stage.SetToolId(25583);
  stage.Activate();
  // The default replaces the disabled 25583 in the shared id as well, not just in what the view is
  // asked to select.
  EXPECT_EQ(stage.GetToolId(), 25570);
  EXPECT_EQ(view.selected, (std::vector<std::pair<int, int>>{{25570, 1}}));
}

TEST_F(Stages, ASaveReplacesTheEarlierCopyOfItsKind) {
  StageView view;
  TestStage stage(&view);
  // Each getter returns null until something of its kind has been saved, so callers have to check
  // before using the result.
  EXPECT_EQ(stage.GetSavedPair1(), nullptr);
  EXPECT_EQ(stage.GetSavedViewState(), nullptr);
  EXPECT_EQ(stage.GetSavedFilter(), nullptr);
  stage.SavePair1({1, 2});
  stage.SavePair1({3, 4});
  ASSERT_NE(stage.GetSavedPair1(), nullptr);
  EXPECT_EQ((*stage.GetSavedPair1())[0], 3);
  stage.SavePair2({5, 6});
  EXPECT_EQ((*stage.GetSavedPair2())[1], 6);
  engine::DisplaySettings display;
  display.showBridges = 1;
  stage.SaveViewState(display);
  // Changed after the save, so reading 1 below proves that the stage does not look at the caller's
  // record.
  display.showBridges = 0;
  ASSERT_NE(stage.GetSavedViewState(), nullptr);
  EXPECT_EQ(stage.GetSavedViewState()->showBridges, 1) << "a copy, not the record itself";
  engine::ItemFilter filter;
  engine::initItemFilter(&filter);
  stage.SaveFilter(filter);
  stage.SaveFilter(filter);
  EXPECT_NE(stage.GetSavedFilter(), nullptr);
  engine::resetItemFilter(&filter);
}

}  // namespace stage_test
}  // namespace
}  // namespace tools_test
