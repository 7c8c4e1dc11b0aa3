// The tab-into-slot, mate, unmate and delete-mate tools of the 3D view: the
// tables that turn the engine's codes into cursors, messages and modes, and
// the tools on the sample folded carton in the main frame (their prompts,
// the scene's mate-tool mode while they run, picks over empty space and the
// alignment dialog's keys).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_state.h"
#include "fold/mating/snap_tool.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "frontend/mate_tool_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/expect_geometry.h"
#include "testkit/tab_slot_scene.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/document_open.h"
#include "ui/views/mate_area_tools.h"
#include "ui/views/snap_tab_slot_tool.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"
#include "view3d/camera/projection.h"
#include "view3d/tools/mate_area_tools.h"

namespace {
namespace mate_tools_test {

using namespace views;

TEST(SnapTabSlotTables, CursorsByCodeAndMode) {
  struct Case {
    int code;
    UINT modes[3];  // modes 0, 1, 2
  } cases[] = {
      {0, {12802, 12803, 12802}},
      {1, {12804, 0, 12804}},
      {2, {12805, 12805, 12805}},
      {3, {12806, 12806, 12806}},
      {4, {12806, 12806, 12806}},
      {5, {12801, 12801, 12801}},
      {6, {12806, 12806, 12806}},
      {7, {12801, 12801, 12801}},
      {8, {12806, 12806, 12806}},
      {9, {12806, 12806, 12806}},
      {10, {12801, 12801, 12801}},
      {11, {12801, 12801, 12801}},
      {12, {12806, 12806, 12806}},
      {13, {12801, 12801, 12801}},
      {14, {0, 0, 0}},
      {15, {0, 0, 0}},
  };
  for (const Case& c : cases)
    for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(SnapCursorForCode(c.code, mode), c.modes[mode]) << c.code;
}

TEST(SnapTabSlotTables, MessagesPromptsAndModes) {
  const UINT messages[] = {25014, 0,     0,     25015, 25016, 25017, 25018, 25230,
                           25228, 25229, 25232, 25233, 25234, 25239, 25257, 0};
  for (int code = 0; code < 16; ++code) EXPECT_EQ(SnapMessageStringId(code, false), messages[code]) << code;
  EXPECT_EQ(SnapMessageStringId(1, true), 25231u);
  EXPECT_EQ(SnapMessageStringId(2, true), 25231u);
  EXPECT_EQ(SnapMessageStringId(0, true), 25014u);
  EXPECT_EQ(SnapPromptStringId(0), 25012u);
  EXPECT_EQ(SnapPromptStringId(1), 25013u);
  EXPECT_EQ(SnapPromptStringId(2), 19225u);
  // The codes that take the first pick (from modes 0 and 2) and those that
  // fit the pair (from mode 1).
  const int first[] = {1, 5, 7, 10, 11, 13, 14};
  const int fitted[] = {2, 5, 7, 10, 11, 13, 14};
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(SnapFirstPickTaken(code),
              std::find(std::begin(first), std::end(first), code) != std::end(first))
        << code;
    EXPECT_EQ(SnapPairFitted(code), std::find(std::begin(fitted), std::end(fitted), code) != std::end(fitted))
        << code;
  }
}

TEST(MateToolTables, MessagesAndDeleteFeedback) {
  struct Case {
    int code;
    UINT string;
  } cases[] = {{0, 18767},  {1, 0},      {2, 18768},  {3, 18769},  {4, 18775}, {5, 18776},
               {6, 20260},  {7, 20266},  {8, 20267},  {9, 20269},  {10, 0},    {11, 0},
               {12, 20529}, {13, 20530}, {14, 20531}, {15, 20532}, {16, 0},    {99, 18767}};
  for (const Case& c : cases) EXPECT_EQ(MateMessageStringId(c.code), c.string) << c.code;
  struct Feedback {
    int code;
    UINT cursor;
    UINT string;
  } feedback[] = {{0, 194, 25235}, {1, 194, 25235},   {2, 12801, 25236},
                  {3, 194, 25235}, {4, 12801, 25252}, {99, 194, 25235}};
  for (const Feedback& f : feedback) {
    EXPECT_EQ(DeleteMateCursorForCode(f.code), f.cursor) << f.code;
    EXPECT_EQ(DeleteMateStringForCode(f.code), f.string) << f.code;
  }
}

struct MateToolsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-matetools-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  template <typename Tool>
  Tool* select(int id) {
    view->SelectTool(id, TRUE);
    return dynamic_cast<Tool*>(view->ToolManager3D().GetCurrentTool());
  }
  std::string pane(int index) { return frame->StatusBar().GetPaneText(index); }
  const fold::Scene3D* scene() { return fold::sceneOf(view->GetWorkspace()); }
  static LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

  views::C3DView* view = nullptr;
};

TEST_F(MateToolsTest, TheSnapToolPromptsByModeAndReportsEmptySpace) {
  auto* tool = select<C3DSnapTabSlot>(k3DSnapTabSlotToolId);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_EQ(pane(0), LoadResourceString(25012));
  // Over empty space: nothing near, the cursor of mode 0.
  view->SendMessage(WM_MOUSEMOVE, 0, at(3, 3));
  EXPECT_EQ(tool->CursorId(), 12802);
  EXPECT_EQ(pane(1), LoadResourceString(25014));
  // A click there takes nothing and keeps the mode.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(3, 3));
  view->SendMessage(WM_LBUTTONUP, 0, at(3, 3));
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_EQ(pane(1), LoadResourceString(25014));
  // The prompts of the other modes; a mode other than 1 drops the cursor.
  tool->SetMode(1);
  EXPECT_EQ(pane(0), LoadResourceString(25013));
  view->SendMessage(WM_MOUSEMOVE, 0, at(4, 4));
  EXPECT_EQ(tool->CursorId(), 12803);
  tool->SetMode(2);
  EXPECT_EQ(pane(0), LoadResourceString(19225));
  EXPECT_EQ(tool->CursorId(), 0);
}

TEST_F(MateToolsTest, TheAlignmentDialogSteersItsTool) {
  auto* tool = select<C3DSnapTabSlot>(k3DSnapTabSlotToolId);
  ASSERT_NE(tool, nullptr);
  tool->ShowOptionDlg(POINT{50, 50});
  auto* dialog = dynamic_cast<C3DSnapTabSlotOptDlg*>(tool->GetOptionDlg());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetDlgItemText(static_cast<int>(kSnapNextButtonId)), "Következő");
  tool->SetMode(2);
  // Covered by another tool the dialog hides, current again it shows.
  tool->Suspend(1);
  EXPECT_FALSE(dialog->IsWindowVisible());
  tool->Suspend(0);
  EXPECT_TRUE(dialog->IsWindowVisible());
  // Esc on the button refreshes the tool: dialog gone, mode 0.
  dialog->SendMessage(kArrowEscapeMessage, kSnapNextButtonId, 0);
  EXPECT_EQ(tool->GetOptionDlg(), nullptr);
  EXPECT_EQ(tool->GetMode(), 0);
  // Closing a new dialog ends the snap and goes back to mode 0.
  tool->ShowOptionDlg(POINT{50, 50});
  tool->SetMode(2);
  tool->GetOptionDlg()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(tool->GetOptionDlg(), nullptr);
  EXPECT_EQ(tool->GetMode(), 0);
}

TEST_F(MateToolsTest, TheMateToolsHoldTheSceneInMateToolMode) {
  auto* glue = select<C3DGlueFacesTool>(k3DGlueFacesToolId);
  ASSERT_NE(glue, nullptr);
  EXPECT_EQ(render::mateToolMode(scene()), 1);
  EXPECT_EQ(pane(0), LoadResourceString(18575));
  EXPECT_EQ(glue->Step(), 0);
  // Over empty space: nothing close enough.
  view->SendMessage(WM_MOUSEMOVE, 0, at(5, 5));
  EXPECT_EQ(glue->HoverCode(), 0);
  EXPECT_EQ(pane(1), LoadResourceString(18767));
  glue->SetStep(1);
  EXPECT_EQ(pane(0), LoadResourceString(20264));
  // A click over nothing ends the pick and goes back to step 0.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  view->SendMessage(WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(glue->Step(), 0);

  auto* unglue = select<C3DUnglueFacesTool>(k3DUnglueFacesToolId);
  ASSERT_NE(unglue, nullptr);
  EXPECT_EQ(render::mateToolMode(scene()), 1);
  EXPECT_EQ(pane(0), LoadResourceString(18576));
  EXPECT_EQ(unglue->IsFinished(), 0);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  view->SendMessage(WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(pane(1), LoadResourceString(18578));

  auto* remove = select<C3DDeleteMateTool>(k3DDeleteMateToolId);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(pane(0), LoadResourceString(20265));
  view->SendMessage(WM_MOUSEMOVE, 0, at(6, 6));
  EXPECT_EQ(pane(1), LoadResourceString(25235));
  // The select tool ends them: the mode goes back to 0.
  view->SelectTool(k3DSelectToolId, TRUE);
  EXPECT_EQ(render::mateToolMode(scene()), 0);
}

TEST_F(MateToolsTest, WidthsAreShownInTheUnitOfTheView) {
  const std::string mm = FormatSnapWidth(12.0f, 1.0f);
  const std::string mmWord = " " + LoadResourceString(22143);
  ASSERT_GT(mm.size(), mmWord.size());
  EXPECT_EQ(mm.substr(mm.size() - mmWord.size()), mmWord);
  EXPECT_NEAR(std::stof(mm), 12.0f, testkit::kChainedTolerance);
  const std::string inch = FormatSnapWidth(50.8f, 25.4f);
  const std::string inchWord = " " + LoadResourceString(22142);
  ASSERT_GT(inch.size(), inchWord.size());
  EXPECT_EQ(inch.substr(inch.size() - inchWord.size()), inchWord);
  EXPECT_NEAR(std::stof(inch), 2.0f, testkit::kChainedTolerance);
}

}  // namespace mate_tools_test
}  // namespace

namespace {
namespace mate_tools_test {

using namespace views;

// The tab-into-slot tool in the window on two boards with slots that
// interlock: the first board's slot, then the second's; the fit stands the
// first board across the second with the two slots in one line, opens the
// alignment dialog, and the view's Undo takes it back and ends the snap.
struct SnapWindowTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-snapwin-", 900, 700);
    CDocument* doc = documents::OpenDocument(*app, write("SLOTS.X3Q", testkit::writeInterlockingSlotScene()));
    pal_test::pump();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->views().empty());
    view = dynamic_cast<views::C3DView*>(doc->views().front());
    ASSERT_NE(view, nullptr);
    scene = fold::sceneOf(view->GetWorkspace());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(fold::countSceneDesigns(scene), 2);
    first = scene->designs;
    second = first->nextDesign;
    // The views draw once, which builds the faces' display data the picks
    // test against.
    CRect client;
    view->GetClientRect(&client);
    pal::RasterDc dc(client.Width(), client.Height(), 0xFFFFFF);
    view->OnDraw(&dc);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  // The window pixel of a flat point of a board.
  CPoint pixelOf(const fold::SceneDesign* design, engine::Point2D p) {
    engine::Point3D world;
    engine::transformPoint2DTo3D(p, design->faces->frame, &world);
    float x = 0, y = 0;
    (void)render::projectToScreen(view->GetPlotContext()->view3d.camera, nullptr, world, &x, &y);
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  void click(CPoint p) {
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  engine::Point3D worldOf(const fold::SceneDesign* design, engine::Point2D p) {
    engine::Point3D world;
    engine::transformPoint2DTo3D(p, design->faces->frame, &world);
    return world;
  }

  views::C3DView* view = nullptr;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* first = nullptr;
  fold::SceneDesign* second = nullptr;
};

TEST_F(SnapWindowTest, ASlotIsFittedAcrossTheOtherBoardsSlot) {
  view->SelectTool(k3DSnapTabSlotToolId, TRUE);
  auto* tool = dynamic_cast<C3DSnapTabSlot*>(view->ToolManager3D().GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  view->GetDocument()->SetModifiedFlag(FALSE);
  // The first board's slot: taken, its board selected.
  click(pixelOf(first, {30, 22}));
  ASSERT_EQ(tool->GetMode(), 1) << frame->StatusBar().GetPaneText(1);
  EXPECT_EQ(first->state[fold::kStateSelection], 1);
  EXPECT_EQ(frame->StatusBar().GetPaneText(0), LoadResourceString(25013));
  // The second board's slot: fitted, the dialog shown next to the point.
  click(pixelOf(second, {130, 18}));
  ASSERT_EQ(tool->GetMode(), 2) << frame->StatusBar().GetPaneText(1);
  ASSERT_NE(tool->GetOptionDlg(), nullptr);
  EXPECT_TRUE(tool->GetOptionDlg()->IsWindowVisible());
  EXPECT_TRUE(view->GetDocument()->IsModified());
  // The slots' middle lines meet in one line: the first slot's bottom
  // middle lands on the second slot's, the first slot runs back along the
  // second's (its mouth 20 further up y), and the first board stands
  // across the second (its face's x axis along the second's normal).
  const engine::Point3D bottom = worldOf(first, {30, 20});
  const engine::Point3D mouth = worldOf(first, {30, 0});
  EXPECT_NEAR(bottom.x, 130.0f, 0.01f);
  EXPECT_NEAR(bottom.y, 20.0f, 0.01f);
  EXPECT_NEAR(std::fabs(bottom.z), 0.0f, 0.3f);
  EXPECT_NEAR(mouth.x, 130.0f, 0.01f);
  EXPECT_NEAR(std::fabs(mouth.y - bottom.y), 20.0f, 0.01f);
  const engine::Point3D across = worldOf(first, {40, 20});
  EXPECT_NEAR(std::fabs(across.z - bottom.z), 10.0f, 0.01f);
  // The view's Undo takes the fit back.
  view->SendMessage(WM_COMMAND, kViewUndoCommand, 0);
  pal_test::pump();
  const engine::Point3D back = worldOf(first, {30, 20});
  EXPECT_NEAR(back.x, 30.0f, 0.01f);
  EXPECT_NEAR(back.y, 20.0f, 0.01f);
  EXPECT_NEAR(back.z, 0.0f, 0.01f);
  // The Undo refreshed the tool: the snap is over, its dialog gone.
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_EQ(tool->GetOptionDlg(), nullptr);
  EXPECT_EQ(fold::snapStateOf(scene), nullptr);
}

}  // namespace mate_tools_test
}  // namespace
