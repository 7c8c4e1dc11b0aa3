// The fold-to-meet tools and the 3D dimension tool in the 3D view of the
// sample folded carton: the step machines with scripted engine answers
// (steps, prompts in pane 0, messages in pane 1, the picks that count),
// the tools made by the 3D tool manager, the dimension pane and its
// per-document set-direction value, and a dimension built by three clicks
// on the carton.
#include "ui/views/fold_meet_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/context/view.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/scene3d.h"
#include "fold/placement/face_mapping.h"
#include "frontend/tool_pick_entries.h"
#include "view3d/camera/projection.h"
#include "view3d/tools/tool_picks.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/dimension_3d_tool.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {
namespace fold_meet_tools_test {

// A tool whose engine picks and fold answer from a script.
template <class Tool>
struct Scripted : Tool {
  std::deque<int32_t> answers;
  std::vector<int32_t> asked;
  int32_t applyAnswer = 0;
  int applies = 0;
  int32_t pickAt(int32_t number, CPoint) override {
    asked.push_back(number);
    const int32_t a = answers.empty() ? -1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  int32_t applyMeet() override {
    ++applies;
    return applyAnswer;
  }
};

struct ScriptedDimension : views::C3DDimensionTool {
  std::deque<bool> answers;
  std::vector<int32_t> asked;
  bool placeAnswer = true;
  int places = 0;
  bool pickAt(int32_t step, CPoint) override {
    asked.push_back(step);
    const bool a = !answers.empty() && answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  bool placeAt(CPoint) override {
    ++places;
    return placeAnswer;
  }
};

struct MeetToolsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-meet-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    scene = fold::sceneOf(view->GetWorkspace());
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  std::string pane(int n) { return frame->StatusBar().GetPaneText(n); }
  static std::string text(UINT id) { return LoadResourceString(id); }
  // A click with pane 1 emptied first.
  void click(CTool& tool, CPoint at = CPoint(5, 5)) {
    frame->SetStatusText("", 1);
    tool.OnLButtonDown(view, 0, at);
    tool.OnLButtonUp(view, 0, at);
  }
  int countingPicks() { return render::scenePickRecord(scene)->fold.currentPoint; }
  bool modified() { return view->GetDocument()->IsModified() != FALSE; }

  views::C3DView* view = nullptr;
  fold::Scene3D* scene = nullptr;
};

// One click of a table: the engine's answer to the pick, the step after
// it, the message (0 none) and the prompt.
struct Click {
  int32_t answer;
  int32_t step;
  UINT message;
  UINT prompt;
};

TEST_F(MeetToolsTest, TheOneCreaseToolStepsThroughItsPicks) {
  // The texts the ids stand for.
  EXPECT_EQ(text(21625), "Not close enough to a line.");
  EXPECT_EQ(text(21628), "Not close enough to a crease.");
  for (UINT id : {20534u, 21685u, 21686u, 21687u, 21692u, 21693u, 21694u, 21717u})
    EXPECT_FALSE(text(id).empty());

  Scripted<views::C3DChange1FoldTool> tool;
  ASSERT_EQ(tool.Start(view), 1);
  EXPECT_EQ(tool.GetCommandId(), 25580);
  EXPECT_EQ(tool.GetLevel(), 0);
  EXPECT_EQ(tool.IsFinished(), 0);
  EXPECT_EQ(pane(0), text(21685));
  const Click clicks[] = {
      {-1, 0, 21625, 21685},  // away from every line
      {1, 1, 0, 21686},       // the first line
      {-3, 1, 20534, 21686},  // a crease a mate holds
      {-2, 1, 21628, 21686},  // no crease there
      {1, 2, 0, 21687},       // the crease
      {-1, 2, 21625, 21687},  // the second line missed: no fold
  };
  for (const Click& c : clicks) {
    tool.answers = {c.answer};
    click(tool);
    EXPECT_EQ(tool.GetStep(), c.step) << c.answer;
    EXPECT_EQ(pane(1), c.message ? text(c.message) : std::string()) << c.answer;
    EXPECT_EQ(pane(0), text(c.prompt)) << c.answer;
    EXPECT_EQ(countingPicks(), c.step);
  }
  EXPECT_EQ(tool.asked, (std::vector<int32_t>{1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(tool.applies, 0);

  // The fold's answers and their messages; every fold ends at step 0.
  const struct {
    int32_t result;
    UINT message;
    bool modifies;
  } folds[] = {{-2, 21692, false}, {-3, 21693, false}, {-7, 21694, false}, {0, 21717, true}};
  for (const auto& f : folds) {
    tool.SetStep(2);
    tool.applyAnswer = f.result;
    tool.answers = {1};
    click(tool);
    EXPECT_EQ(tool.GetStep(), 0) << f.result;
    EXPECT_EQ(pane(1), text(f.message)) << f.result;
    EXPECT_EQ(pane(0), text(21685));
    EXPECT_EQ(countingPicks(), 0);
    EXPECT_EQ(modified(), f.modifies) << f.result;
  }

  // Coming back to the tool drops the picks.
  tool.SetStep(2);
  EXPECT_EQ(countingPicks(), 2);
  tool.Refresh();
  EXPECT_EQ(tool.GetStep(), 0);
  EXPECT_EQ(countingPicks(), 0);

  // Cursors over the view's client area only.
  EXPECT_EQ(tool.OnSetCursor(view, 1, 0), 1);
  EXPECT_EQ(tool.OnSetCursor(view, 2, 0), 0);
  tool.End();
}

TEST_F(MeetToolsTest, TheTwoCreaseToolReportsEachPick) {
  for (UINT id : {21688u, 21689u, 21690u, 21715u, 21716u}) EXPECT_FALSE(text(id).empty());
  Scripted<views::C3DChange2FoldTool> tool;
  ASSERT_EQ(tool.Start(view), 1);
  EXPECT_EQ(tool.GetCommandId(), 25581);
  const Click clicks[] = {
      {-1, 0, 21625, 21685}, {1, 1, 21715, 21688}, {-2, 1, 21628, 21688}, {1, 2, 21716, 21689},
      {-3, 2, 20534, 21689}, {1, 3, 21716, 21687}, {-1, 3, 21625, 21687},
  };
  for (const Click& c : clicks) {
    tool.answers = {c.answer};
    click(tool);
    EXPECT_EQ(tool.GetStep(), c.step) << c.answer;
    EXPECT_EQ(pane(1), text(c.message)) << c.step;
    EXPECT_EQ(pane(0), text(c.prompt)) << c.step;
    EXPECT_EQ(countingPicks(), c.step);
  }
  EXPECT_EQ(tool.asked, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4}));
  tool.answers = {1};
  tool.applyAnswer = 0;
  click(tool);
  EXPECT_EQ(tool.applies, 1);
  EXPECT_EQ(tool.GetStep(), 0);
  EXPECT_EQ(pane(1), text(21690));
  EXPECT_EQ(pane(0), text(21685));
  EXPECT_TRUE(modified());
  tool.End();
}

TEST_F(MeetToolsTest, TheManagerMakesTheToolsAndAMissKeepsTheFirstStep) {
  std::unique_ptr<CTool> dimension(view->ToolManager3D().CreateTool(25582));
  EXPECT_NE(dynamic_cast<views::C3DDimensionTool*>(dimension.get()), nullptr);
  std::unique_ptr<CTool> select(view->ToolManager3D().CreateTool(25583));
  ASSERT_NE(dynamic_cast<views::C3DDimSelectTool*>(select.get()), nullptr);
  EXPECT_EQ(select->GetCommandId(), 25583);
  view->SelectTool(views::k3DChange1FoldToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DChange1FoldTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  click(*tool, CPoint(2, 2));
  EXPECT_EQ(tool->GetStep(), 0);
  EXPECT_EQ(pane(1), text(21625));
  view->SelectTool(views::k3DChange2FoldToolId, TRUE);
  EXPECT_NE(dynamic_cast<views::C3DChange2FoldTool*>(view->GetCurrentTool(1)), nullptr);
}

TEST_F(MeetToolsTest, TheDimensionToolStepsWithAndWithoutADirection) {
  ScriptedDimension tool;
  ASSERT_EQ(tool.Start(view), 1);
  EXPECT_EQ(tool.GetCommandId(), 25582);
  ASSERT_NE(tool.Controls().GetSafeHwnd(), nullptr);
  EXPECT_EQ(tool.Controls().DirectionBox().GetWindowText(), "Set direction");
  EXPECT_EQ(text(19156), "Set direction");
  EXPECT_EQ(text(21696), "Select the first line or point of the dimension.");
  EXPECT_EQ(text(21698), "Select the second line or point.");
  EXPECT_EQ(text(21697), "Select the extension position.");
  const auto prompts = [&](bool direction) {
    tool.Controls().SetCheckValue(direction ? 1 : 0);
    std::vector<std::string> seen{pane(0)};
    for (int i = 0; i < (direction ? 3 : 2); ++i) {
      tool.answers = {false};  // a miss keeps the step and its prompt
      click(tool);
      EXPECT_EQ(pane(0), seen.back());
      tool.answers = {true};
      click(tool);
      seen.push_back(pane(0));
      if (direction && i == 0) EXPECT_EQ(render::scenePickRecord(scene)->dimension.directionMode, 1);
    }
    EXPECT_EQ(render::scenePickRecord(scene)->dimension.directionMode, 0);
    return seen;
  };
  EXPECT_EQ(prompts(false), (std::vector<std::string>{text(21696), text(21698), text(21697)}));
  EXPECT_EQ(tool.asked, (std::vector<int32_t>{1, 1, 3, 3}));
  // A place that fails still starts again.
  tool.placeAnswer = false;
  click(tool);
  EXPECT_EQ(tool.GetStep(), 0);
  EXPECT_FALSE(modified());
  tool.asked.clear();
  EXPECT_EQ(prompts(true), (std::vector<std::string>{text(21696), text(19156), text(21698), text(21697)}));
  EXPECT_EQ(tool.asked, (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
  tool.placeAnswer = true;
  click(tool);
  EXPECT_EQ(tool.places, 2);
  EXPECT_EQ(tool.GetStep(), 0);
  EXPECT_TRUE(modified());
  tool.End();
}

TEST_F(MeetToolsTest, SetDirectionIsKeptPerDocument) {
  CDocument* other = documents::OpenDocument(*app, write("OTHER.X3Q", testkit::writeSampleFoldedCarton()));
  pal_test::pump();
  ASSERT_NE(other, nullptr);
  auto* otherDoc = dynamic_cast<documents::CQNDoc*>(other);
  auto* doc = dynamic_cast<documents::CQNDoc*>(view->GetDocument());
  ASSERT_NE(otherDoc, nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->toolSettings.dimensionDirection, 1);

  views::C3DDimensionTool tool;
  ASSERT_EQ(tool.Start(view), 1);
  CButton& box = tool.Controls().DirectionBox();
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  box.SetCheck(BST_UNCHECKED);
  tool.Controls().OnCommand(views::C3DDimControls::kDirectionBoxId, 0);
  EXPECT_EQ(tool.Controls().GetCheckValue(), 0);
  EXPECT_EQ(doc->toolSettings.dimensionDirection, 0);
  EXPECT_EQ(otherDoc->toolSettings.dimensionDirection, 1);
  // The pane reads the document's value again when the tool comes back.
  doc->toolSettings.dimensionDirection = 1;
  tool.Refresh();
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  tool.End();
}

TEST_F(MeetToolsTest, ThreeClicksOnTheCartonAddADimension) {
  view->SelectTool(views::k3DDimensionToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DDimensionTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  tool->Controls().SetCheckValue(0);
  // The crease ends on the screen: the first that a click takes, then one
  // more apart from it.
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  std::vector<CPoint> ends;
  for (fold::Fold* f = scene->designs->foldOrder; f; f = f->nextInOrder)
    for (const engine::Point2D& end : {f->start, f->end}) {
      engine::Point3D c, n;
      if (!f->nearFace || !fold::mapFacePointToWorld(scene->designs, f->nearFace, end, &c, &n)) continue;
      float x = 0, y = 0;
      render::projectToScreen(camera, nullptr, c, &x, &y);
      ends.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
  size_t first = 0;
  for (; first < ends.size() && tool->GetStep() == 0; ++first) click(*tool, ends[first]);
  ASSERT_EQ(tool->GetStep(), 2);
  const CPoint taken = ends[first - 1];
  for (size_t i = first; i < ends.size() && tool->GetStep() == 2; ++i)
    if (std::abs(ends[i].x - taken.x) + std::abs(ends[i].y - taken.y) > 20) click(*tool, ends[i]);
  ASSERT_EQ(tool->GetStep(), 3);
  EXPECT_EQ(pane(0), text(21697));
  EXPECT_EQ(scene->dimensions, nullptr);
  click(*tool, CPoint(taken.x + 30, taken.y + 30));
  EXPECT_EQ(tool->GetStep(), 0);
  ASSERT_NE(scene->dimensions, nullptr);
  EXPECT_GT(scene->dimensions->length, 0.1f);
  EXPECT_TRUE(modified());
  // One undo step takes it away, and redo brings it back.
  view->StepSceneUndo(false);
  EXPECT_EQ(scene->dimensions, nullptr);
  view->StepSceneUndo(true);
  EXPECT_NE(scene->dimensions, nullptr);
}

}  // namespace fold_meet_tools_test
}  // namespace
