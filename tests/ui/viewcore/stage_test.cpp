// The tool stage: what it remembers on deactivation and which tool it brings
// back on activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/viewcore/tool_fixture.h"
#include "ui/viewcore/stage.h"

namespace tools_test {
namespace {

// A view whose tool selections are noted; the current tool is the last one
// selected.
class StageView : public FakeCadView {
 public:
  void SelectTool(int id, int flag) override { selected.push_back({id, flag}); }
  std::vector<std::pair<int, int>> selected;
};

class TestStage : public CStage {
 public:
  using CStage::CStage;
  int GetViewKindBit() const override { return 1; }
  int GetSavedToolId() const override { return saved; }
  void SetSavedToolId(int id) override { saved = id; }
  int* GetSavedToolIdCell() override { return &saved; }
  int GetStageResourceId() const override { return 12678; }
  int GetDefaultToolId() const override { return 25569; }
  std::string GetToolbarStateKey() const override { return {}; }
  std::string GetToolbarStateName() const override { return {}; }
  bool IsCommandEnabled(int id) override { return id > 0 && id != disabled; }
  int saved = 0;
  int disabled = -1;
};

TEST_F(ToolTest, DeactivationRemembersTheCurrentToolsCommand) {
  StageView stageView;
  TestStage stage(&stageView);
  stage.Deactivate();  // no tool: nothing remembered
  EXPECT_EQ(stage.saved, 0);
  CountingTool tool(25774, 0, nullptr);
  stageView.currentTool = &tool;
  stage.Deactivate();
  EXPECT_EQ(stage.saved, 25774);
}

TEST_F(ToolTest, ActivationResumesToolsThatStayAndSelectsTheOthersAgain) {
  struct Case {
    int toolId;  // 0: no current tool
    bool suspended;
    std::vector<std::pair<int, int>> selected;
    int suspendedAfter;
  };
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
    if (c.toolId != 0) stageView.currentTool = &tool;
    stage.Activate();
    EXPECT_EQ(stageView.selected, c.selected) << c.toolId;
    EXPECT_EQ(tool.IsSuspended(), c.suspendedAfter) << c.toolId;
    EXPECT_TRUE(stage.IsReady());
  }
}

TEST_F(ToolTest, ARememberedCommandThatCannotRunGivesWayToTheDefault) {
  StageView stageView;
  TestStage stage(&stageView);
  for (int remembered : {25599, 0, 25521}) {
    stage.saved = remembered;
    stage.disabled = 25521;
    stage.Activate();
    EXPECT_EQ(stage.saved, 25569) << remembered;
  }
  stage.saved = 25774;
  stage.Activate();
  EXPECT_EQ(stage.saved, 25774);
  EXPECT_FALSE(StaysCurrentOnActivation(25599));
  EXPECT_TRUE(StaysCurrentOnActivation(24898));
  EXPECT_FALSE(StaysCurrentOnActivation(17499));
}

}  // namespace
}  // namespace tools_test
