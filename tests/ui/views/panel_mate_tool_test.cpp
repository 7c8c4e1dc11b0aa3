// The 3D view's panel mate tool: its prompts and cursors by the pick's
// answer, the pane's choice kept by the document, and two cartons mated by
// their panels in a window: the sample carton and a second one standing 3
// in front of it, panel over panel; the tool laid on it moves the front one
// back until the two boards touch, as one undo step.
#include "ui/views/panel_mate_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "fold/mating/panel_mate.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_moves.h"
#include "pal/qt_test/app_fixture.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"
#include "view3d/camera/projection.h"

namespace {
namespace panel_mate_tool_test {

// Prompt and cursor are checked together because they vary separately: code 14 has the prompt of
// code 0 but another cursor. Codes 19 and -1 give the same pair as code 0.
TEST(PanelMateToolTables, PromptAndCursorOfEachAnswer) {
  const struct {
    int code;
    UINT prompt;
    UINT cursor;
  } cases[] = {
      {0, 25240, 194},    {1, 25241, 194},    {2, 25242, 12521},  {3, 25234, 12521},  {4, 25245, 12521},
      {5, 25233, 12801},  {6, 25232, 12801},  {7, 25250, 12521},  {8, 25246, 12521},  {9, 25247, 12521},
      {10, 25243, 12801}, {11, 25249, 12521}, {12, 25244, 194},   {13, 25244, 194},   {14, 25240, 12801},
      {15, 25240, 12801}, {16, 25251, 12801}, {17, 25248, 12521}, {18, 25253, 12521}, {19, 25240, 194},
      {-1, 25240, 194},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(views::PanelMatePromptId(c.code), c.prompt) << c.code;
    EXPECT_EQ(views::PanelMateCursorId(c.code), c.cursor) << c.code;
  }
}

struct PanelMateToolTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-panelmate-", 900, 700);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }

  // Selects through the view, as a user's choice would, and gives null if the current tool is then
  // of another type, so callers assert on the result.
  views::C3DPanelMateTool* selectTool(views::C3DView* view) {
    view->SelectTool(views::k3DPanelMateToolId, TRUE);
    return dynamic_cast<views::C3DPanelMateTool*>(view->ToolManager3D().GetCurrentTool());
  }
};

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
LPARAM at(CPoint p) {
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Walks the scene's linked list of undo snapshots. The test compares counts before and after a
// click, so steps already there do not matter.
int32_t undoSteps(const fold::Scene3D* scene) {
  int32_t n = 0;
  for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

TEST_F(PanelMateToolTest, ThePaneChoiceIsKeptByTheDocument) {
  views::C3DView* view = openSampleScene();
  ASSERT_NE(view, nullptr);
  documents::CQNDoc* doc = view->GetQNDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->toolSettings.panelMateMode, 0);
  views::C3DPanelMateTool* tool = selectTool(view);
  ASSERT_NE(tool, nullptr);
  // The scene is in mate-tool mode while the tool is current; choosing the select tool below sets
  // it back to 0.
  EXPECT_EQ(fold::sceneOf(view->GetWorkspace())->mateToolMode, 1);
  EXPECT_EQ(tool->GetControls()->GetRadioValue(), 0);
  EXPECT_EQ(tool->GetPrompt(), LoadResourceString(25240));
  // A click on the edge-mate button.
  tool->GetControls()->OnCommand(views::C3DPanelMateCtrl::kEdgeMateButtonId, 0);
  EXPECT_EQ(tool->GetControls()->GetRadioValue(), 1);
  EXPECT_EQ(doc->toolSettings.panelMateMode, 1);
  // Another tool, then this one again: the edge mate is chosen.
  view->SelectTool(views::k3DSelectToolId, TRUE);
  EXPECT_EQ(fold::sceneOf(view->GetWorkspace())->mateToolMode, 0);
  // The current tool was changed in between, so the pointer is fetched again instead of reusing
  // the old one.
  tool = selectTool(view);
  ASSERT_NE(tool, nullptr);
  // The pane starts from the mode stored in the document, not from its default of 0.
  EXPECT_EQ(tool->GetControls()->GetRadioValue(), 1);
  CButton* edge = tool->GetControls()->Button(views::C3DPanelMateCtrl::kEdgeMateButtonId);
  // The check mark is tested only if the pane has this button; the radio value above is tested
  // either way.
  if (edge != nullptr) {
    EXPECT_EQ(edge->GetCheck(), BST_CHECKED);
  }
}

TEST_F(PanelMateToolTest, TwoCartonsAreMatedByTheirPanels) {
  views::C3DView* view = openSampleScene();
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  // The second carton is restored into a workspace of its own and then added to the scene. The
  // workspace lives until the end of the test, where it is released by hand.
  engine::EngineContext carton{engine::engineServices()};
  engine::constructWorkspace(&carton);
  engine::FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  engine::RestoreOptions options;
  options.fileName = "carton";
  engine::RestoreRequest restore;
  restore.stream = &stream;
  engine::restoreDesign(fl, &carton, options, restore);
  ASSERT_EQ(doc->AddDesignFromDocument(&carton, nullptr, false, true), documents::C3DDoc::kDesignAdded);

  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  // The carton the scene opened with is first in the list, and the added one follows it.
  fold::SceneDesign* back = scene->designs;
  fold::SceneDesign* front = back->nextDesign;
  ASSERT_NE(front, nullptr);
  // The same face index is taken from both cartons so that the two panels correspond and can be
  // laid over each other.
  fold::Face* backPanel = fold::getNthFace(back->faces, 2);
  fold::Face* frontPanel = fold::getNthFace(front->faces, 2);
  ASSERT_TRUE(backPanel && frontPanel);
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;

  // The front carton's panel 3 in front of the back one's (toward the eye),
  // both the same way round.
  engine::Point3D towardEye{backPanel->frame.rotation[2][0], backPanel->frame.rotation[2][1],
                            backPanel->frame.rotation[2][2]};
  engine::Point3D centre;
  // A flat point on the back panel, brought into space; it serves both to find the eye's side and
  // later as the point to click.
  engine::transformPoint2DTo3D(engine::Point2D{80, 60}, backPanel->frame, &centre);
  const engine::Point3D toEye = camera.eye - centre;
  // A negative product means the normal points away from the eye, so it is turned round. With a
  // normal of (0, 0, -1) and the eye at +5 along z the product is -5, and the normal becomes (0,
  // 0, 1).
  if (engine::dotProduct3D(towardEye, toEye) < 0.0f) engine::negateVector3D(&towardEye);
  engine::Frame3D target = backPanel->frame;
  // The target is the back panel's frame moved 3 toward the eye, with its rotation unchanged.
  engine::offsetPoint3D(target.translation, towardEye, 3.0f, &target.translation);
  engine::Frame3D inverse, move;
  engine::invertTransform3D(frontPanel->frame, &inverse);
  // The inverse takes the front panel from its present place to its own flat axes, and the target
  // then carries it to the new place. The order matters: swapped, the panel would not land on the
  // target frame.
  engine::composeTransforms3D(inverse, target, &move);
  // The move is worked out from one panel but applied to the whole design, so the carton keeps its
  // shape.
  fold::transformDesign3D(move, front);
  pal_test::pump();

  views::C3DPanelMateTool* tool = selectTool(view);
  ASSERT_NE(tool, nullptr);
  float x = 0, y = 0;
  (void)render::projectToScreen(camera, nullptr, centre, &x, &y);
  // The pixel is projected from the back panel's point; the front panel lies only 3 before it, so
  // both are under the cursor.
  const CPoint panel(static_cast<int>(x), static_cast<int>(y));
  view->SendMessage(WM_MOUSEMOVE, 0, at(panel));
  EXPECT_EQ(tool->GetCode(), 1);
  EXPECT_EQ(tool->GetPrompt(), LoadResourceString(25241));
  ASSERT_NE(scene->panelMate, nullptr);
  // Of the two panels under the cursor, the front carton is the one to move and the back one stays
  // fixed.
  EXPECT_EQ(scene->panelMate->movingDesign, front);
  EXPECT_EQ(scene->panelMate->fixedDesign, back);

  // Counted after the test's own move and just before the click, so the difference belongs to the
  // click alone.
  const int32_t steps = undoSteps(scene);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(panel));
  view->SendMessage(WM_LBUTTONUP, 0, at(panel));
  EXPECT_EQ(undoSteps(scene), steps + 1);
  // The click's answer leaves the tracked prompt.
  EXPECT_EQ(tool->GetPrompt(), LoadResourceString(25241));
  ASSERT_NE(back->mates, nullptr);
  ASSERT_NE(front->mates, nullptr);
  // Each carton holds its own mate record, and the back one's points to the front one's as its
  // partner.
  EXPECT_EQ(back->mates->partner, front->mates);
  // The two panels lie one board apart, parallel, the front one still in
  // front.
  const float board = (back->caliper + front->caliper) / 2.0f;
  // Multiplying the shift between the frame origins by the normal leaves only the distance across
  // the boards. It must equal the mean of the two calipers, down from 3, and its positive sign
  // shows that the front panel did not pass through the back one.
  const engine::Point3D shift = frontPanel->frame.translation - backPanel->frame.translation;
  EXPECT_NEAR(engine::dotProduct3D(shift, towardEye), board, engine::kPointTolerance);
  // Both panels had the same rotation before the click, so equal entries show that the mate did
  // not turn the front one.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(frontPanel->frame.rotation[r][k], backPanel->frame.rotation[r][k],
                  testkit::kRoundingTolerance)
          << r << k;

  // A pixel further: the two are mated now.
  view->SendMessage(WM_MOUSEMOVE, 0, at(CPoint(panel.x + 1, panel.y)));
  // The same two panels gave code 1 before the click; now that they are mated the answer is 11,
  // with its own prompt.
  EXPECT_EQ(tool->GetCode(), 11);
  EXPECT_EQ(tool->GetPrompt(), LoadResourceString(25249));

  // Ending the tool lets the first panel go.
  view->SelectTool(views::k3DSelectToolId, TRUE);
  EXPECT_EQ(scene->panelMate, nullptr);
  // The scene was filled from this workspace, so scenes are made to forget it before it is
  // released.
  documents::ForgetSourceWorkspaceInScenes(&carton);
  engine::releaseWorkspace(&carton);
}

}  // namespace panel_mate_tool_test
}  // namespace
