// The tool manager: selecting, suspending and resuming tools by level, the
// finished-tool handling, the fallback when a tool cannot be made, snap modes
// and layers handed between tools, and releasing the tools.
#include <gtest/gtest.h>

#include "pal/qt_test/modal_script.h"
#include "tests/ui/viewcore/tool_fixture.h"

namespace tools_test {
namespace {
namespace tool_mgr_test {

// The manager is bound to the view of the base fixture. As a member of the derived class it is
// destroyed first, so its tools are ended while the view and the application object still exist.
class ToolMgrTest : public ToolTest {
 protected:
  TestToolMgr mgr{&view};
};

// There is one place for each tool level, 0 to 3. The default is the null tool, but it is only an
// id here: no tool is made until something is selected or resumed.
TEST_F(ToolMgrTest, ANewManagerHoldsNothing) {
  EXPECT_EQ(mgr.GetCurrentTool(), nullptr);
  EXPECT_EQ(mgr.GetDefaultToolId(), 25569);
  EXPECT_EQ(mgr.GetToolFlag(), 0);
  for (int place = 0; place < 4; ++place) {
    EXPECT_EQ(mgr.GetHeldTool(place), nullptr);
    EXPECT_EQ(mgr.GetSavedSnapMode(place), 0);
  }
}

// Selecting the id that is already current never makes a second tool. A running tool is refreshed;
// a suspended one is only resumed, so its refresh count stays at 1 in the second half.
TEST_F(ToolMgrTest, SelectingTheCurrentIdAgainRefreshesOrResumesIt) {
  mgr.SelectTool(100, 0);
  CountingTool* tool = mgr.counting();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetCadView(), &view);
  EXPECT_EQ(mgr.GetHeldTool(0), tool);
  EXPECT_EQ(mgr.GetCurrentToolId(), 100);

  mgr.SelectTool(100, 0);
  EXPECT_EQ(mgr.GetCurrentTool(), tool);
  EXPECT_EQ(tool->refreshes, 1);
  tool->Suspend(1);
  mgr.SelectTool(100, 1);
  EXPECT_EQ(tool->IsSuspended(), 0);
  EXPECT_EQ(tool->refreshes, 1);
  EXPECT_EQ(mgr.created[100], 1);
  // A single start and no end show that the same tool object lived through all three selections.
  EXPECT_EQ(mgr.log, (ToolLog{"start 100"}));
}

// A level 3 tool does not end the tool at level 0 but suspends it, and each stays held in the
// place of its own level. Finishing the zoom empties place 3 and wakes the tool below.
TEST_F(ToolMgrTest, ZoomOverTheNullToolResumesItWhenFinished) {
  mgr.SelectTool(25569, 0);
  CTool* null = mgr.GetCurrentTool();
  ASSERT_EQ(null->GetCommandId(), 25569);
  mgr.SelectTool(kZoomRectToolId, 0);
  CountingTool* zoom = mgr.counting();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(null->IsSuspended(), 1);
  EXPECT_EQ(mgr.GetHeldTool(0), null);
  EXPECT_EQ(mgr.GetHeldTool(3), zoom);

  // The result 1 means the current tool stays; 4 means a finished tool was dropped and the one
  // below resumed.
  EXPECT_EQ(mgr.ResumeAfterFinished(), 1);  // the zoom still runs
  zoom->finished = 1;
  EXPECT_EQ(mgr.ResumeAfterFinished(), 4);
  EXPECT_EQ(mgr.GetCurrentTool(), null);
  EXPECT_EQ(null->IsSuspended(), 0);
  EXPECT_EQ(mgr.GetHeldTool(3), nullptr);
  // Only the zoom appears, because the null tool is the framework's own class and writes no log.
  EXPECT_EQ(mgr.log, (ToolLog{"start 25521", "end 25521", "delete 25521"}));
}

// The restart tool is finished from the moment it is made, so the next ResumeAfterFinished drops
// it at once. The tool below is then refreshed although its refreshAfter is -1 and it asked for
// nothing.
TEST_F(ToolMgrTest, RestartToolRestartsTheToolBelow) {
  mgr.SelectTool(100, 0);
  CountingTool* tool = mgr.counting();
  mgr.SelectTool(kRestartToolId, 0);
  EXPECT_EQ(mgr.GetCurrentToolId(), 25670);
  // The tool below hears of the selection but gets no end, so it can be resumed.
  EXPECT_EQ(mgr.log, (ToolLog{"start 100", "other 25670"}));
  EXPECT_EQ(mgr.ResumeAfterFinished(), 4);
  EXPECT_EQ(mgr.GetCurrentTool(), tool);
  EXPECT_EQ(tool->IsSuspended(), 0);
  EXPECT_EQ(tool->refreshes, 1);
  EXPECT_EQ(mgr.GetHeldTool(3), nullptr);
}

// The action runs inside SelectTool, but the finished tool stays held in place 1 until
// ResumeAfterFinished clears it. As after a restart, the tool below is refreshed without asking
// for it.
TEST_F(ToolMgrTest, OneShotIsDroppedAfterItsActionAndTheToolBelowRefreshes) {
  mgr.SelectTool(100, 0);
  CountingTool* tool = mgr.counting();
  mgr.SelectTool(200, 0);
  auto* oneShot = dynamic_cast<CountingOneShot*>(mgr.GetCurrentTool());
  ASSERT_NE(oneShot, nullptr);
  EXPECT_EQ(oneShot->runs, 1);
  EXPECT_EQ(mgr.GetHeldTool(1), oneShot);
  EXPECT_EQ(mgr.ResumeAfterFinished(), 4);
  EXPECT_EQ(mgr.GetCurrentTool(), tool);
  EXPECT_EQ(tool->refreshes, 1);
  EXPECT_EQ(mgr.GetHeldTool(1), nullptr);
}

// The same tool is used in both passes and its count is never reset. The first pass adds nothing
// and the second adds one, so the total equals asks each time: 0, then 1.
TEST_F(ToolMgrTest, ResumedToolRefreshesOnlyWhenItAsksForTheFinishedId) {
  mgr.SelectTool(100, 0);
  CountingTool* tool = mgr.counting();
  for (int asks : {0, 1}) {
    tool->refreshAfter = asks ? kZoomRectToolId : -1;
    mgr.SelectTool(kZoomRectToolId, 0);
    mgr.counting()->finished = 1;
    EXPECT_EQ(mgr.ResumeAfterFinished(), 4);
    EXPECT_EQ(tool->refreshes, asks);
  }
}

// 4242 is not in the table, so CreateTool returns null. The message box has to be scripted before
// SelectTool, since the box opens inside that call.
TEST_F(ToolMgrTest, AnIdThatCannotBeMadeGivesTheMessageAndTheNullTool) {
  pal_test::ModalScript script;
  script.expectMessageBox("The tool could not be created; it is not available in this view", IDOK);
  mgr.SelectTool(4242, 0);
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_NE(mgr.GetCurrentTool(), nullptr);
  EXPECT_EQ(mgr.GetCurrentToolId(), 25569);
  EXPECT_EQ(mgr.GetHeldTool(0), mgr.GetCurrentTool());
  EXPECT_EQ(mgr.ResumeAfterFinished(), 1);
}

TEST_F(ToolMgrTest, ResumeWithoutCurrentToolSelectsTheDefault) {
  EXPECT_EQ(mgr.ResumeAfterFinished(), 1);
  EXPECT_EQ(mgr.GetCurrentToolId(), 25569);

  // A second manager is needed because the first one now has a current tool and would not fall
  // back again.
  TestToolMgr other(&view);
  other.SetDefaultToolId(101);
  EXPECT_EQ(other.ResumeAfterFinished(), 1);
  EXPECT_EQ(other.GetCurrentToolId(), 101);
  EXPECT_EQ(other.log, (ToolLog{"start 101"}));
}

// With no tool held below, the result is 2 and a new tool is selected. That is the default, 101,
// after the zoom, but 25574 after 25833, whatever the default is.
TEST_F(ToolMgrTest, AFinishedToolWithNothingBelowGivesTheDefaultOrTheViewAngleTool) {
  struct Case {
    int finishedId;
    int next;
  };
  for (const Case& c : {Case{kZoomRectToolId, 101}, Case{25833, 25574}}) {
    TestToolMgr fresh(&view);
    fresh.SetDefaultToolId(101);
    fresh.SelectTool(c.finishedId, 0);
    fresh.counting()->finished = 1;
    EXPECT_EQ(fresh.ResumeAfterFinished(), 2) << c.finishedId;
    EXPECT_EQ(fresh.GetCurrentToolId(), c.next) << c.finishedId;
  }
}

// A view that takes no tool input now, as a 3D view without a scene: the
// tools that fall back to the view-angle tool leave it suspended; any other
// finished tool hands over to the default tool as usual.
class IdleView : public FakeCadView {
 public:
  bool Is3DView() const override { return threeD; }
  bool IsToolHandlingOn() override { return handling; }
  // Stays true in the cases below; only handling changes.
  bool threeD = true;
  bool handling = false;
};

TEST_F(ToolMgrTest, TheViewAngleFallbackIsSuspendedWhileTheViewTakesNoToolInput) {
  struct Case {
    int finishedId;
    bool handling;
    int next;
    int suspended;
  };
  // 25834 and 25835 both lead to 25574, suspended in the first case because handling is off. The
  // zoom leads to 101, which runs although handling is off there too.
  for (const Case& c : {Case{25834, false, 25574, 1}, Case{25835, true, 25574, 0}, Case{kZoomRectToolId, false, 101, 0}}) {
    IdleView idle;
    idle.handling = c.handling;
    // Declared after the view it points to, so its tools are released before that view goes.
    TestToolMgr fresh(&idle);
    fresh.SetDefaultToolId(101);
    fresh.SelectTool(c.finishedId, 0);
    fresh.counting()->finished = 1;
    EXPECT_EQ(fresh.ResumeAfterFinished(), 2) << c.finishedId;
    EXPECT_EQ(fresh.GetCurrentToolId(), c.next) << c.finishedId;
    EXPECT_EQ(fresh.GetCurrentTool()->IsSuspended(), c.suspended) << c.finishedId;
  }
}

TEST_F(ToolMgrTest, SelectingATaskToolEndsTheHeldToolsAtItsLevelAndAbove) {
  mgr.SelectTool(100, 0);
  mgr.SelectTool(200, 0);  // one-shot, finished, still held in place 1
  mgr.SelectTool(kZoomRectToolId, 0);
  mgr.log.clear();
  mgr.SelectTool(101, 0);
  // The exact order: the new tool is made, then places 0..3 are emptied, then it starts.
  EXPECT_EQ(mgr.log, (ToolLog{"other 101", "end 100", "delete 100", "delete 200", "end 25521", "delete 25521",
                              "start 101"}));
  EXPECT_EQ(mgr.GetHeldTool(0), mgr.GetCurrentTool());
  EXPECT_EQ(mgr.GetHeldTool(1), nullptr);
  EXPECT_EQ(mgr.GetHeldTool(3), nullptr);
}

// A level 1 tool such as 200 leaves place 0 alone, but 25908 also ends the tool there. Selecting
// it while it is still held makes a new one instead of reusing the old, hence two creations.
TEST_F(ToolMgrTest, TheGeometryMacroToolStartsAfreshWithTheToolUnderIt) {
  mgr.levels[25908] = 1;
  mgr.SelectTool(100, 0);
  mgr.SelectTool(25908, 0);  // a one-shot here: finished at once, still held
  mgr.SelectTool(kZoomRectToolId, 0);
  mgr.log.clear();
  mgr.SelectTool(25908, 0);
  EXPECT_EQ(mgr.created[25908], 2);
  EXPECT_EQ(mgr.GetHeldTool(0), nullptr);
  EXPECT_EQ(mgr.GetHeldTool(1), mgr.GetCurrentTool());
  EXPECT_EQ(mgr.GetHeldTool(3), nullptr);
  EXPECT_EQ(mgr.log, (ToolLog{"other 25908", "end 100", "delete 100", "delete 25908", "end 25521",
                              "delete 25521"}));
}

TEST_F(ToolMgrTest, SnapModesAreKeptPerPlace) {
  app.SetPickTargets(0x8000);
  mgr.SelectTool(100, 0);
  EXPECT_EQ(mgr.GetSavedSnapMode(0), 0x8000);
  // Picking 0x40 is switched on while tool 100 runs, after 0x8000 was stored at its start.
  // Suspending the tool must store the mode again, or this change would be lost on resuming.
  app.SetPickTargets(0x8000 | 0x40);
  mgr.SelectTool(kZoomRectToolId, 0);
  EXPECT_EQ(mgr.GetSavedSnapMode(0), 0x8040);  // stored when the tool was suspended
  EXPECT_EQ(mgr.GetSavedSnapMode(3), 0x8040);
  app.SetPickTargets(0x100);  // the zoom changes what may be picked
  mgr.counting()->finished = 1;
  EXPECT_EQ(mgr.ResumeAfterFinished(), 4);
  // The stored 0x8040 of place 0 replaces the 0x100 left by the zoom, and place 3 is reset to 0.
  EXPECT_EQ(app.GetPickTargets(), 0x8040);
  EXPECT_EQ(mgr.GetSavedSnapMode(3), 0);
}

TEST_F(ToolMgrTest, ANewToolTakesOverTheLayerToReturnTo) {
  LayeredWorkspace ws;
  view.workspace = &ws.workspace;
  mgr.SelectTool(25541, 0);
  CTool* dimensions = mgr.GetCurrentTool();
  dimensions->SetSavedLayer(2);
  mgr.SelectTool(25560, 0);  // the text tool has target layers too
  // The layer has to be taken from the old tool before that tool is deleted, as the log shows it
  // is.
  EXPECT_EQ(mgr.GetCurrentTool()->GetSavedLayer(), 2);
  EXPECT_EQ(mgr.log, (ToolLog{"start 25541", "other 25560", "end 25541", "delete 25541", "start 25560"}));

  // A tool without target layers takes nothing; the layer goes with the old tool.
  mgr.GetCurrentTool()->SetSavedLayer(3);
  mgr.SelectTool(100, 0);
  // -1 stands for no layer to return to.
  EXPECT_EQ(mgr.GetCurrentTool()->GetSavedLayer(), -1);
}

// The destructor of the test manager releases the tools once more, so ReleaseTools must also bear
// a manager that holds nothing.
TEST_F(ToolMgrTest, ReleaseEndsAndDeletesEveryHeldTool) {
  mgr.SelectTool(100, 0);
  mgr.SelectTool(200, 0);
  mgr.SelectTool(kZoomRectToolId, 0);
  mgr.log.clear();
  mgr.ReleaseTools();
  EXPECT_EQ(mgr.GetCurrentTool(), nullptr);
  EXPECT_EQ(mgr.log, (ToolLog{"end 100", "delete 100", "delete 200", "end 25521", "delete 25521"}));
  for (int place = 0; place < 4; ++place) EXPECT_EQ(mgr.GetHeldTool(place), nullptr);
}

}  // namespace tool_mgr_test
}  // namespace
}  // namespace tools_test
