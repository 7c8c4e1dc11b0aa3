// The light tool on the sample folded carton in the main frame: its
// sliders and buttons, the limits of one and eight lights, adding a light
// at a click, picking and dragging a handle, the colour of a double-click,
// the default lighting saved and loaded back, and the handles drawn in the
// view.
#include "ui/views/light_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "defaults/defaults_services.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "frontend/light_entries.h"
#include "frontend/scene_view_entries.h"
#include "pal/gl/wgl.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/modal_script.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "render/lights/light_handles.h"
#include "testkit/expect_geometry.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {
namespace light_tool_test {

constexpr float kFullTurn = 6.2831855f;
constexpr float kDegree = 0.017453292f;

struct LightToolTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-light-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    view->SelectTool(views::k3DLightToolId, TRUE);
    tool = dynamic_cast<views::C3DLightTool*>(view->ToolManager3D().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  engine::EngineContext* workspace() { return view->GetWorkspace(); }
  fold::Scene3D& scene() { return *fold::sceneOf(workspace()); }
  bool modified() { return view->GetDocument()->IsModified() != FALSE; }
  std::string pane(int index) { return frame->StatusBar().GetPaneText(index); }
  bool enabled(UINT id) {
    CWnd* button = tool->Controls().Button(id);
    return button != nullptr && button->IsWindowEnabled() != FALSE;
  }
  bool pushed() {
    return (tool->Controls().Button(views::C3DLightControls::kAddButton)->GetState() & UINT{BST_PUSHED}) != 0;
  }
  // The window position of the light's handle for the view's camera.
  CPoint handleOf(int light) {
    const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
    const fold::SceneLight& l = scene().lights[static_cast<size_t>(light)];
    float shown = kFullTurn - l.azimuth;
    if (shown < 0.0f) shown += kFullTurn;
    float x = 0, y = 0;
    render::lightHandlePoint(camera, render::layoutLightHandles(camera), shown / kDegree,
                             l.elevation / kDegree, &x, &y, nullptr);
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  // The camera as the view's paints leave it: of the window's size, its
  // fit no longer pending.
  void setWindowSizedCamera() {
    CRect client;
    view->GetClientRect(&client);
    engine::Camera& camera = view->GetPlotContext()->view3d.camera;
    camera.pictureWidth = client.Width();
    camera.pictureHeight = client.Height();
    view->GetPlotContext()->view3d.zoomFlag = 0;
  }

  views::C3DView* view = nullptr;
  views::C3DLightTool* tool = nullptr;
};

TEST_F(LightToolTest, ShowsTheCurrentLightItsButtonsAndTheHandles) {
  EXPECT_EQ(tool->GetCommandId(), 25576);
  EXPECT_EQ(tool->GetLevel(), 0);
  EXPECT_EQ(tool->IsFinished(), 0);
  EXPECT_EQ(tool->IsDragging(), 0);
  EXPECT_EQ(tool->AddMode(), 0);
  EXPECT_EQ(tool->DragFlag(), 0);
  // The sliders show the current light (a full turn minus its stored
  // azimuth) and the brightness: the brightest byte of the lights x 100 / 255.
  const int32_t current = scene().currentLight;
  const fold::SceneLight& light = scene().lights[static_cast<size_t>(current)];
  EXPECT_NEAR(tool->Angle(), 360.0f - light.azimuth / kDegree, testkit::kChainedTolerance);
  EXPECT_NEAR(tool->Elevation(), light.elevation / kDegree, testkit::kChainedTolerance);
  uint32_t brightest = 0;
  for (int i = 0; i < scene().lightCount; ++i)
    for (int shift : {0, 8, 16}) brightest = std::max(brightest, (scene().lights[i].colour >> shift) & 0xFFu);
  EXPECT_EQ(tool->Brightness(), static_cast<float>(brightest * 100 / 255));
  ASSERT_NE(tool->AngleSlider().GetSafeHwnd(), nullptr);
  ASSERT_NE(tool->BrightnessSlider().GetSafeHwnd(), nullptr);
  EXPECT_EQ(tool->GetEntryControl(), tool->AngleSlider().GetValueBox());
  EXPECT_EQ(tool->GetFocusedSlider(), &tool->AngleSlider());
  EXPECT_EQ(tool->AngleSlider().GetMin(), 0);
  EXPECT_EQ(tool->AngleSlider().GetMax(), 360);
  EXPECT_EQ(tool->ElevationSlider().GetMin(), -90);
  EXPECT_EQ(tool->ElevationSlider().GetMax(), 90);
  EXPECT_EQ(tool->BrightnessSlider().GetMin(), 10);
  EXPECT_EQ(tool->BrightnessSlider().GetMax(), 100);

  // The pane's four buttons left to right, the first from x 12.
  EXPECT_EQ(tool->Controls().ControlIds(), (std::vector<UINT>{1004, 1198, 1006, 1200}));
  CWnd* add = tool->Controls().Button(views::C3DLightControls::kAddButton);
  ASSERT_NE(add, nullptr);
  RECT placed{};
  add->GetWindowRect(&placed);
  POINT corner{placed.left, placed.top};
  tool->Controls().ScreenToClient(&corner);
  EXPECT_EQ(corner.x, 12);
  EXPECT_EQ(corner.y, 3);
  EXPECT_EQ(dynamic_cast<CToolTipBitmapButton*>(add)->ToolTipText(), LoadResourceString(24805));
  for (UINT id : {1004u, 1198u, 1006u, 1200u}) EXPECT_TRUE(enabled(id)) << id;

  EXPECT_EQ(pane(0), LoadResourceString(views::C3DLightTool::kPrompt));
  EXPECT_EQ(engine::engineLightsShown(workspace()), 1);
  view->SelectTool(views::k3DSelectToolId, TRUE);
  EXPECT_EQ(engine::engineLightsShown(workspace()), 0);
}

TEST_F(LightToolTest, OneToEightLights) {
  // One light: the delete button is disabled and the message guards it.
  engine::engineSetLightCount(workspace(), 1);
  tool->EnableButtonsByCount();
  EXPECT_FALSE(enabled(views::C3DLightControls::kDeleteButton));
  EXPECT_TRUE(enabled(views::C3DLightControls::kAddButton));
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->DeleteCurrentLight();
  EXPECT_EQ(pane(1), LoadResourceString(views::C3DLightTool::kLastLightMessage));
  EXPECT_EQ(scene().lightCount, 1);
  EXPECT_FALSE(modified());

  // Eight lights: the add button is disabled after the count check; clicked
  // before it, the click in the view reports the limit.
  engine::engineSetLightCount(workspace(), 8);
  tool->BeginAddLight();
  EXPECT_EQ(tool->AddMode(), 1);
  EXPECT_EQ(pane(0), LoadResourceString(views::C3DLightTool::kAddPrompt));
  EXPECT_TRUE(pushed());
  tool->OnLButtonUp(view, 0, CPoint(100, 100));
  EXPECT_EQ(pane(1), LoadResourceString(views::C3DLightTool::kMaxLightsMessage));
  EXPECT_EQ(scene().lightCount, 8);
  EXPECT_EQ(tool->AddMode(), 0);
  EXPECT_FALSE(pushed());
  EXPECT_EQ(pane(0), LoadResourceString(views::C3DLightTool::kPrompt));
  EXPECT_FALSE(enabled(views::C3DLightControls::kAddButton));
  EXPECT_TRUE(enabled(views::C3DLightControls::kDeleteButton));

  // Deleting the current light shows the one that took its place.
  scene().currentLight = 2;
  tool->DeleteCurrentLight();
  EXPECT_EQ(scene().lightCount, 7);
  EXPECT_EQ(scene().currentLight, 2);
  EXPECT_NEAR(tool->Elevation(), scene().lights[2].elevation / kDegree, testkit::kChainedTolerance);
  EXPECT_TRUE(modified());
  EXPECT_TRUE(enabled(views::C3DLightControls::kAddButton));
}

TEST_F(LightToolTest, AClickInAddModeAddsALightThere) {
  setWindowSizedCamera();
  // A point on the handle sphere, up and right of its centre.
  const render::LightHandleLayout layout = render::layoutLightHandles(view->GetPlotContext()->view3d.camera);
  const CPoint at(static_cast<int>(layout.centreX) + 60, static_cast<int>(layout.centreY) - 40);
  const int32_t before = scene().lightCount;
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->BeginAddLight();
  tool->OnLButtonDown(view, 0, at);  // no pick while adding
  EXPECT_EQ(tool->DragFlag(), 0);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_EQ(scene().lightCount, before + 1);
  EXPECT_EQ(scene().currentLight, before);
  EXPECT_TRUE(modified());
  const CPoint handle = handleOf(before);
  EXPECT_LE(std::hypot(double(handle.x - at.x), double(handle.y - at.y)), 2.0);
  EXPECT_NEAR(tool->Angle(), 360.0f - scene().lights[before].azimuth / kDegree, testkit::kChainedTolerance);
}

TEST_F(LightToolTest, SlidersSetTheCurrentLightAndTheBrightness) {
  scene().currentLight = 1;
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->OnSliderChanged(&tool->AngleSlider(), 100.0f);
  tool->OnSliderTracking(&tool->ElevationSlider(), -45.0f);
  float angle = 0, elevation = 0;
  ASSERT_TRUE(engine::engineGetLightAngles(workspace(), view->GetPlotContext(), 1, &angle, &elevation));
  EXPECT_NEAR(angle, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(elevation, -45.0f, testkit::kChainedTolerance);
  EXPECT_TRUE(modified());

  // The brightness scales every light from the colours read at the start.
  for (int i = 0; i < 3; ++i) scene().lights[i].colour = 0x00FFFFFFu >> (8 * i);
  scene().lightCount = 3;
  EXPECT_EQ(engine::engineGetLightBrightness(workspace()), 100);
  tool->OnSliderTracking(&tool->BrightnessSlider(), 50.0f);
  EXPECT_EQ(scene().lights[0].colour, 0x7F7F7Fu);
  EXPECT_EQ(scene().lights[1].colour, 0x007F7Fu);
  EXPECT_EQ(scene().lights[2].colour, 0x00007Fu);
  scene().hasShadowImage = true;
  tool->OnSliderChanged(&tool->BrightnessSlider(), 100.0f);
  EXPECT_EQ(scene().lights[0].colour, 0xFFFFFFu);
  EXPECT_FALSE(scene().hasShadowImage);  // a settled value drops the shadow
}

TEST_F(LightToolTest, ADoubleClickedLightTakesTheColourOnlyOnOk) {
  setWindowSizedCamera();
  const CPoint handle = handleOf(0);
  for (const INT_PTR answer : {IDCANCEL, IDOK}) {
    scene().lights[0].colour = 0x00406080;
    view->GetDocument()->SetModifiedFlag(FALSE);
    pal_test::ModalScript script;
    script.expectColorDialog([&](CColorDialog& prompt) -> INT_PTR {
      EXPECT_EQ(prompt.GetColor(), 0x00406080u);
      EXPECT_EQ(prompt.m_cc.Flags, CC_RGBINIT | CC_FULLOPEN);
      prompt.SetColor(0x00102030);
      return answer;
    });
    tool->OnLButtonDblClk(view, 0, handle);
    EXPECT_EQ(scene().lights[0].colour, answer == IDOK ? 0x00102030u : 0x00406080u);
    EXPECT_EQ(modified(), answer == IDOK);
  }
  // The brightness slider reads the lights again after the change.
  EXPECT_EQ(tool->Brightness(), static_cast<float>(engine::engineGetLightBrightness(workspace())));
}

TEST_F(LightToolTest, TheLightingSavedAsDefaultLoadsBack) {
  const std::string user = (folder / "user.adf").string();
  pal::HKEY key = nullptr;
  ASSERT_EQ(
      pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key),
      0);
  std::u16string value = platform::utf8ToWide(user.c_str());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  defaults::resetResolvedDefaultsPaths();
  defaults::RegisterDefaultsTree();  // as the application does at start

  engine::engineSetLightCount(workspace(), 2);
  scene().ambientColour = 0x102030;
  scene().lights[0] = fold::SceneLight{1.0f, 0.25f, 0.0f, 0.0f, 0x0000FF};
  scene().lights[1] = fold::SceneLight{2.0f, -0.5f, 0.0f, 0.0f, 0x00FF00};
  ASSERT_FALSE(std::filesystem::exists(user));
  tool->SaveLightingAsDefault();
  ASSERT_TRUE(std::filesystem::exists(user));

  engine::engineSetLightCount(workspace(), 5);
  scene().ambientColour = 0;
  scene().lights[0] = fold::SceneLight{};
  scene().lights[1] = fold::SceneLight{};
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->LoadDefaultLighting();
  defaults::resetResolvedDefaultsPaths();
  EXPECT_EQ(scene().lightCount, 2);
  EXPECT_EQ(scene().ambientColour, 0x102030u);
  EXPECT_EQ(scene().lights[0].colour, 0x0000FFu);
  EXPECT_EQ(scene().lights[1].colour, 0x00FF00u);
  EXPECT_NEAR(scene().lights[0].azimuth, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(scene().lights[0].elevation, 0.25f, testkit::kComputedTolerance);
  EXPECT_NEAR(scene().lights[1].azimuth, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(scene().lights[1].elevation, -0.5f, testkit::kComputedTolerance);
  EXPECT_TRUE(modified());
}

// Drawn through the renderer: every light's bulb at its handle in its own
// colour, the current one ringed in magenta; a dragged handle is drawn
// where it was dragged to.
TEST_F(LightToolTest, TheHandlesAreDrawnAndADraggedLightFollows) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  CRect client;
  view->GetClientRect(&client);
  view->GetPlotContext()->view3d.camera.backgroundColour = 0x202020;
  scene().lights[0].colour = 0x0000FF;
  scene().lights[1].colour = 0x00FF00;
  scene().lights[2].colour = 0xFF0000;
  scene().currentLight = 0;
  setWindowSizedCamera();
  const auto draw = [&](pal::RasterDc& dc) {
    view->OnDraw(&dc);
    if (const char* path = std::getenv("ZOREZA_LIGHT_TOOL_PNG")) (void)dc.savePng(path);
  };
  pal::RasterDc dc(client.Width(), client.Height(), 0xFFFFFF);
  draw(dc);
  for (int i = 0; i < 3; ++i) {
    const CPoint at = handleOf(i);
    EXPECT_EQ(dc.GetPixel(at.x, at.y) & 0xFFFFFF, scene().lights[i].colour) << "light " << i;
  }

  // Pressed on light 0's handle, dragged and released.
  const CPoint from = handleOf(0);
  view->GetDocument()->SetModifiedFlag(FALSE);
  tool->OnLButtonDown(view, 0, from);
  EXPECT_EQ(tool->DragFlag(), 1);
  const CPoint to(from.x + 40, from.y - 30);
  tool->OnMouseMove(view, MK_LBUTTON, to);
  tool->OnLButtonUp(view, 0, to);
  EXPECT_EQ(tool->DragFlag(), 0);
  EXPECT_TRUE(modified());
  const CPoint now = handleOf(0);
  EXPECT_LE(std::hypot(double(now.x - to.x), double(now.y - to.y)), 2.0);
  EXPECT_NEAR(tool->Angle(), 360.0f - scene().lights[0].azimuth / kDegree, testkit::kChainedTolerance);
  pal::RasterDc after(client.Width(), client.Height(), 0xFFFFFF);
  draw(after);
  EXPECT_EQ(after.GetPixel(now.x, now.y) & 0xFFFFFF, 0x0000FFu);
  EXPECT_NE(after.GetPixel(from.x, from.y) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace light_tool_test
}  // namespace
