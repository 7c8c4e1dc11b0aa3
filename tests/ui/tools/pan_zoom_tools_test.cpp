// The navigation tools driven by scripted mouse and key input on a recording
// view: where design points land on the window afterwards, which prompts the
// tools show, and that each finishes (a transient tool of level 3).
#include "ui/tools/pan_zoom_tools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/bare_resources.h"
#include "pal/qt_wnd/cursors.h"
#include "pal/resources/resource_chain.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/result_box.h"

namespace {
namespace pan_zoom_tools_test {

// A recording view with view values of the test's choice, a device context
// for the feedback and, optionally, one close-up window: a client point
// with x of 700 or more lies over the close-up, 700 pixels to its left.
class NavView : public FakeCadView {
 public:
  NavView() {
    area().width = 800;
    area().height = 600;
    area().m11 = area().m22 = 2.0f;
    area().tx = 15.0f;
    area().ty = -10.0f;
  }
  float GetViewValue(int id) override {
    const auto it = values.find(id);
    return it == values.end() ? 0.0f : it->second;
  }
  CDC* GetClientDC() override { return &dc; }
  int IsScreenPointInView(CGWnd** window, POINT* point) override {
    if (closeUp && point->x >= 700) {
      *window = closeUp;
      point->x -= 700;
    }
    return 1;
  }
  std::string lastPrompt() const {
    for (auto it = statusTexts.rbegin(); it != statusTexts.rend(); ++it)
      if (it->second == 0) return it->first;
    return "<none>";
  }

  std::map<int, float> values{{22039, 5.0f}, {22882, 2.0f}, {27884, 0.0f}};
  pal::RecordingDc dc{800, 600};
  NavView* closeUp = nullptr;
};

class PanZoomTools : public pal_test::App {
 protected:
  pal_test::BareResources bare;  // the pane's template is this suite's own
  void SetUp() override {
    App::SetUp();
    for (UINT id : {24654u, 24655u, 24861u, 24860u, 24801u, 21720u, 21642u, 20064u, 20065u, 21528u, 21999u})
      pal::res::resourceChain().program.strings[id] = "prompt " + std::to_string(id);
  }
  static void press(CTool& tool, NavView& view, int x, int y) { tool.OnLButtonDown(&view, 1, CPoint(x, y)); }
  static void move(CTool& tool, NavView& view, int x, int y) { tool.OnMouseMove(&view, 1, CPoint(x, y)); }
  static void release(CTool& tool, NavView& view, int x, int y) { tool.OnLButtonUp(&view, 0, CPoint(x, y)); }
  static void key(CTool& tool, NavView& view, UINT code) { tool.OnKeyDown(&view, code, 1, 0); }

  // The pan/zoom tool started and refreshed as the tool manager does.
  static std::unique_ptr<CPanZoomTool> startPanZoom(NavView& view) {
    auto tool = std::make_unique<CPanZoomTool>();
    EXPECT_EQ(tool->Start(&view), 1);
    tool->Refresh();
    return tool;
  }
};

void expectPixel(NavView& view, const CCoord& design, float x, float y) {
  const CCoord p = view.DesignToDevice(design);
  EXPECT_NEAR(p.x, x, 0.05);
  EXPECT_NEAR(p.y, y, 0.05);
}

struct Transform {
  float tx, ty, m11, m12, m21, m22;
  bool operator==(const Transform&) const = default;
};
Transform transformOf(NavView& view) {
  const engine::DeviceArea& a = view.area();
  return Transform{a.tx, a.ty, a.m11, a.m12, a.m21, a.m22};
}

TEST_F(PanZoomTools, EveryNavigationToolIsTransient) {
  CPanZoomTool panZoom;
  CZoomRect rect;
  CZoomCenterPoint centre;
  CMakeZoomWindow closeUp;
  const std::pair<CTool*, int> tools[] = {{&panZoom, 25866}, {&rect, 25521}, {&centre, 25865}, {&closeUp, 25584}};
  for (const auto& [tool, id] : tools) {
    EXPECT_EQ(tool->GetCommandId(), id);
    EXPECT_EQ(tool->GetLevel(), 3);
    EXPECT_FALSE(tool->IsFinished());
  }
}

TEST_F(PanZoomTools, PanDragKeepsThePressedPointUnderTheCursor) {
  struct Case {
    const char* what;
    int dx, dy;
  };
  for (const Case c : {Case{"right and down", 120, 45}, Case{"left and up", -37, -200}, Case{"vertical", 0, 90}}) {
    SCOPED_TRACE(c.what);
    NavView view;
    auto tool = startPanZoom(view);
    EXPECT_EQ(tool->state, kPanReady);
    EXPECT_EQ(view.lastPrompt(), "prompt 24654");
    const Transform before = transformOf(view);
    const CCoord pressed = view.DeviceToDesign(CCoord(300, 200));

    press(*tool, view, 300, 200);
    EXPECT_EQ(tool->state, kPanning);
    EXPECT_EQ(view.lastPrompt(), "prompt 24655");
    move(*tool, view, 300 + c.dx / 2, 200 + c.dy / 3);  // an intermediate step
    move(*tool, view, 300 + c.dx, 200 + c.dy);
    expectPixel(view, pressed, 300.0f + c.dx, 200.0f + c.dy);
    EXPECT_FLOAT_EQ(view.area().m11, before.m11);  // panning never scales

    // Each step works from the press: back at the press point the view is
    // exactly as it was.
    move(*tool, view, 300, 200);
    EXPECT_EQ(transformOf(view), before);

    release(*tool, view, 300, 200);
    EXPECT_EQ(tool->state, kPanReady);
    EXPECT_FALSE(tool->IsFinished());
    key(*tool, view, VK_ESCAPE);
    EXPECT_TRUE(tool->IsFinished());
  }
}

TEST_F(PanZoomTools, ZoomDragScalesExponentiallyWithTheDragHeight) {
  struct Case {
    const char* what;
    int pressX, pressY, toY;
    float recentre;
    float factor;
  };
  const float e4 = std::exp(4.0f);
  const Case cases[] = {
      {"one window height up zooms in by e^4", 200, 600, 0, 0.0f, e4},
      {"half a height down zooms out", 650, 100, 400, 0.0f, std::exp(-2.0f)},
      {"zooming out ignores the recentre setting", 650, 100, 400, 1.0f, std::exp(-2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavView view;
    view.values[27884] = c.recentre;
    auto tool = startPanZoom(view);
    key(*tool, view, VK_TAB);
    ASSERT_EQ(tool->state, kZoomReady);
    const float scale = view.area().m11;
    const CCoord pressed = view.DeviceToDesign(CCoord(c.pressX, c.pressY));

    press(*tool, view, c.pressX, c.pressY);
    EXPECT_EQ(tool->state, kZooming);
    move(*tool, view, c.pressX + 40, (c.pressY + c.toY) / 2);  // an intermediate step
    move(*tool, view, c.pressX + 40, c.toY);
    EXPECT_NEAR(view.area().m11 / scale, c.factor, c.factor * 1e-4);
    // The pressed design point keeps its pixel.
    expectPixel(view, pressed, static_cast<float>(c.pressX), static_cast<float>(c.pressY));

    release(*tool, view, c.pressX + 40, c.toY);
    EXPECT_EQ(tool->state, kZoomReady);
  }
}

TEST_F(PanZoomTools, ZoomingInWithRecentreDrawsThePointTowardsTheCentre) {
  NavView view;
  view.values[27884] = 1.0f;
  auto tool = startPanZoom(view);
  key(*tool, view, VK_TAB);
  const CCoord pressed = view.DeviceToDesign(CCoord(100, 500));
  press(*tool, view, 100, 500);
  move(*tool, view, 100, 350);
  const CCoord p = view.DesignToDevice(pressed);
  // Closer to the centre (400, 300) than where it was pressed, on the line
  // from the press point to the centre.
  EXPECT_LT(std::hypot(p.x - 400, p.y - 300), std::hypot(100 - 400, 500 - 300));
  EXPECT_NEAR((p.y - 300) / (p.x - 400), (500.0f - 300) / (100.0f - 400), testkit::kChainedTolerance);
}

TEST_F(PanZoomTools, TinyZoomDragLeavesTheViewAlone) {
  NavView view;
  auto tool = startPanZoom(view);
  key(*tool, view, VK_TAB);
  const Transform before = transformOf(view);
  press(*tool, view, 400, 300);
  move(*tool, view, 420, 300);  // no vertical motion: factor 1
  EXPECT_EQ(transformOf(view), before);
}

TEST_F(PanZoomTools, DetailedDrawingIsOffWhileTheViewMoves) {
  for (const bool zooming : {false, true}) {
    SCOPED_TRACE(zooming ? "zoom" : "pan");
    NavView view;
    engine::EngineView output;
    output.detailedDrawing = 1;
    view.plotContext = &output;
    auto tool = startPanZoom(view);
    if (zooming) key(*tool, view, VK_TAB);
    release(*tool, view, 300, 200);  // a release without a press changes nothing
    EXPECT_EQ(output.detailedDrawing, 1);
    press(*tool, view, 300, 200);
    EXPECT_EQ(output.detailedDrawing, 0);
    move(*tool, view, 320, 150);
    EXPECT_EQ(output.detailedDrawing, 0);
    const int before = view.invalidations;
    release(*tool, view, 320, 150);
    EXPECT_EQ(output.detailedDrawing, 1);
    EXPECT_GT(view.invalidations, before);  // drawn again in detail
  }
}

TEST_F(PanZoomTools, TabSwitchesModeAndPromptArrowsDoNothingIn2D) {
  NavView view;
  auto tool = startPanZoom(view);
  CPanZoomToolControls* pane = tool->GetControls();
  EXPECT_EQ(pane->GetRadioIndex(), 0);

  // Tab in the middle of a pan switches to zoom.
  press(*tool, view, 300, 300);
  key(*tool, view, VK_TAB);
  EXPECT_EQ(tool->state, kZoomReady);
  EXPECT_EQ(tool->mode, 1);
  EXPECT_EQ(pane->GetRadioIndex(), 1);
  EXPECT_EQ(view.lastPrompt(), "prompt 24861");
  release(*tool, view, 300, 300);

  const Transform before = transformOf(view);
  for (UINT arrow : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) key(*tool, view, arrow);
  EXPECT_EQ(transformOf(view), before);

  key(*tool, view, VK_TAB);
  EXPECT_EQ(tool->state, kPanReady);
  EXPECT_EQ(pane->GetRadioIndex(), 0);
  EXPECT_EQ(view.lastPrompt(), "prompt 24654");

  // The pane's zoom button does what Tab does.
  pane->OnModeCommand(CPanZoomToolControls::kZoomButtonId);
  EXPECT_EQ(tool->state, kZoomReady);
  EXPECT_EQ(tool->mode, 1);
  EXPECT_FALSE(tool->IsFinished());
}

// A view whose frame object is a bar window of the test.
class FramedNavView : public NavView {
 public:
  void* GetFrameObject() override { return bar; }
  CWnd* bar = nullptr;
};

TEST_F(PanZoomTools, InABarThePaneHasTwoRadioButtonsThatSwitchTheMode) {
  pal::res::DialogTemplate empty;
  empty.w = 200;
  empty.h = 20;
  empty.style = "DS_CONTROL | WS_CHILD";
  pal::res::resourceChain().program.dialogs[194] = empty;
  CWnd bar;
  ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 600, 30), nullptr, 0));
  {
    FramedNavView view;
    view.bar = &bar;
    auto tool = startPanZoom(view);
    CPanZoomToolControls* pane = tool->GetControls();
    ASSERT_NE(pane->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pane->GetParent(), &bar);
    CButton* pan = pane->Button(CPanZoomToolControls::kPanButtonId);
    CButton* zoom = pane->Button(CPanZoomToolControls::kZoomButtonId);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(pan->GetCheck(), BST_CHECKED);
    EXPECT_EQ(zoom->GetCheck(), BST_UNCHECKED);
    // Side by side from (5, 5): each as wide as its caption and 20 more, the
    // second 25 pixels after the first caption.
    const SIZE panText = MeasureResultText(LoadResourceString(18396));
    const SIZE zoomText = MeasureResultText(LoadResourceString(18397));
    auto placeOf = [&](CButton* button) {
      RECT rect{};
      button->GetWindowRect(&rect);
      POINT corner{rect.left, rect.top};
      pane->ScreenToClient(&corner);
      return RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    };
    const RECT panRect = placeOf(pan), zoomRect = placeOf(zoom);
    EXPECT_EQ(panRect.left, 5);
    EXPECT_EQ(panRect.top, 5);
    EXPECT_EQ(panRect.right - panRect.left, panText.cx + 20);
    EXPECT_EQ(panRect.bottom - panRect.top, panText.cy);
    EXPECT_EQ(zoomRect.left, 5 + panText.cx + 25);
    EXPECT_EQ(zoomRect.right - zoomRect.left, zoomText.cx + 20);
    // The pane is as wide as the second button's right edge and 4 more;
    // its buttons are laid out once.
    RECT paneRect{};
    pane->GetWindowRect(&paneRect);
    EXPECT_EQ(paneRect.right - paneRect.left, zoomRect.right + 4);
    EXPECT_EQ(pane->CreateControls(), 0);
    // A click on the zoom button switches the tool as Tab does.
    zoom->SendMessage(BM_CLICK);
    EXPECT_EQ(tool->mode, 1);
    EXPECT_EQ(tool->state, kZoomReady);
    EXPECT_EQ(pan->GetCheck(), BST_UNCHECKED);
    key(*tool, view, VK_TAB);
    EXPECT_EQ(pan->GetCheck(), BST_CHECKED) << "the buttons follow the mode";
    tool->Suspend(1);
    EXPECT_FALSE(zoom->IsWindowEnabled());
    tool->Suspend(0);
    EXPECT_TRUE(zoom->IsWindowEnabled());
  }
  // A pane that cannot be made (no template for it) refuses the start.
  pal::res::resourceChain().program.dialogs.erase(194);
  {
    FramedNavView view;
    view.bar = &bar;
    CPanZoomTool tool;
    EXPECT_EQ(tool.Start(&view), 0);
  }
  bar.DestroyWindow();
}

TEST_F(PanZoomTools, SuspendHidesThePaneAndResumeShowsIt) {
  NavView view;
  auto tool = startPanZoom(view);
  CPanZoomToolControls* pane = tool->GetControls();
  EXPECT_TRUE(pane->IsEnabled());
  EXPECT_TRUE(pane->ButtonsShown());
  tool->Suspend(1);
  EXPECT_FALSE(pane->IsEnabled());
  EXPECT_FALSE(pane->ButtonsShown());
  tool->Suspend(0);
  EXPECT_TRUE(pane->IsEnabled());
  EXPECT_TRUE(pane->ButtonsShown());
  EXPECT_EQ(tool->state, kPanReady);
}

// A zoom rectangle from the first to the second point and back out.
struct RectCase {
  const char* what;
  int x1, y1, x2, y2;
  float factor;     // growth of the scale
  float centreX, centreY;  // window pixel (before) that ends at the centre
};

TEST_F(PanZoomTools, ZoomRectangleFitsTheRectangle) {
  const RectCase cases[] = {
      {"wide", 100, 100, 300, 150, 4.0f, 200, 125},
      {"tall, dragged up and left", 500, 400, 450, 250, 4.0f, 475, 325},
      {"click within the tolerance zooms about the first point", 120, 80, 123, 83, 2.0f, 120, 80},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    NavView view;
    CZoomRect tool;
    ASSERT_EQ(tool.Start(&view), 1);
    EXPECT_EQ(view.lastPrompt(), "prompt 21720");
    const float scale = view.area().m11;
    const CCoord middle = view.DeviceToDesign(CCoord(c.centreX, c.centreY));

    press(tool, view, c.x1, c.y1);
    EXPECT_EQ(view.lastPrompt(), "prompt 21642");
    move(tool, view, c.x2, c.y2);
    release(tool, view, c.x2, c.y2);
    EXPECT_NEAR(view.area().m11 / scale, c.factor, testkit::kComputedTolerance);
    expectPixel(view, middle, 400, 300);
    EXPECT_TRUE(tool.IsFinished());
  }
}

TEST_F(PanZoomTools, WhileTheViewBlocksToolInputTheRectanglesPromptIsEmpty) {
  NavView view;
  view.blocked = 1;
  CZoomRect rect;
  ASSERT_EQ(rect.Start(&view), 1);
  EXPECT_EQ(view.lastPrompt(), "");
  press(rect, view, 100, 100);
  EXPECT_EQ(view.lastPrompt(), "");
  CExtendTool extend;
  ASSERT_EQ(extend.Start(&view), 1);
  EXPECT_EQ(view.lastPrompt(), "");
  view.blocked = 0;
  extend.UpdateStatusText();
  EXPECT_EQ(view.lastPrompt(), "prompt 21999");
}

TEST_F(PanZoomTools, CentrePointZoomFitsTheMirroredRectangle) {
  NavView view;
  CZoomCenterPoint tool;
  ASSERT_EQ(tool.Start(&view), 1);
  EXPECT_EQ(view.lastPrompt(), "prompt 20064");
  const float scale = view.area().m11;
  const CCoord centre = view.DeviceToDesign(CCoord(200, 200));
  press(tool, view, 200, 200);
  EXPECT_EQ(view.lastPrompt(), "prompt 20065");
  release(tool, view, 300, 250);  // the box from (100, 150) to (300, 250)
  EXPECT_NEAR(view.area().m11 / scale, 4.0f, testkit::kComputedTolerance);
  expectPixel(view, centre, 400, 300);
  EXPECT_TRUE(tool.IsFinished());
}

TEST_F(PanZoomTools, ZoomRectangleFeedbackIsAClosedOutline) {
  NavView view;
  CZoomRect rect;
  CZoomCenterPoint centre;
  const std::pair<CZoomRect*, std::string> cases[] = {
      {&rect, "Polyline 100,120 100,200 250,200 250,120 100,120"},
      {&centre, "Polyline -50,40 -50,200 250,200 250,40 -50,40"},
  };
  for (const auto& [tool, outline] : cases) {
    ASSERT_EQ(tool->Start(&view), 1);
    press(*tool, view, 100, 120);
    view.dc.clear();
    move(*tool, view, 250, 200);
    EXPECT_EQ(view.dc.count(outline), 1) << ::testing::PrintToString(view.dc.calls);
    EXPECT_EQ(view.dc.count("SetROP2 7"), 1);
  }
}

TEST_F(PanZoomTools, ReleaseOverACloseUpUsesItsCoordinates) {
  NavView view;
  NavView closeUp;
  closeUp.area().m11 = closeUp.area().m22 = 10.0f;  // a magnified window
  view.closeUp = &closeUp;
  CZoomRect tool;
  ASSERT_EQ(tool.Start(&view), 1);
  press(tool, view, 100, 100);
  const CCoord first = tool.firstCorner;
  // (750, 200) lies over the close-up at its (50, 200).
  const CCoord second = closeUp.DeviceToDesign(CCoord(50, 200));
  release(tool, view, 750, 200);
  EXPECT_TRUE(tool.IsFinished());
  // The close-up, where the rectangle ended, shows the box of the two points.
  const CCoord a = closeUp.DesignToDevice(first);
  const CCoord b = closeUp.DesignToDevice(second);
  EXPECT_NEAR((a.x + b.x) / 2, 400, 0.05);
  EXPECT_NEAR((a.y + b.y) / 2, 300, 0.05);
}

TEST_F(PanZoomTools, LosingTheMouseCaptureStopsTheDrag) {
  // Another window takes the capture in the middle of each drag.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPED, CRect(0, 0, 20, 20), nullptr, 0));

  NavView view;
  auto panZoom = startPanZoom(view);
  const Transform before = transformOf(view);
  press(*panZoom, view, 100, 100);
  other.SetCapture();
  move(*panZoom, view, 200, 150);
  EXPECT_EQ(transformOf(view), before);  // the move did nothing
  EXPECT_EQ(CWnd::GetCapture(), nullptr);  // and released the capture

  CZoomRect rect;
  ASSERT_EQ(rect.Start(&view), 1);
  press(rect, view, 100, 100);
  other.SetCapture();
  move(rect, view, 200, 150);
  EXPECT_TRUE(rect.IsFinished());  // the rectangle ended
  release(rect, view, 200, 150);
  EXPECT_EQ(transformOf(view), before);
  other.DestroyWindow();
}

// A view that records the close-ups asked of it.
class CloseUpView : public NavView {
 public:
  int MakeCloseUp(CPoint point, int mode, float factor, int multiply) override {
    made.push_back({point.x, point.y, mode, factor, multiply});
    return 1;
  }
  void EndCloseUpPan(CGWnd* closeUp) override { panEnded.push_back(closeUp); }
  CGWnd* GetInputCloseUp() override { return inputCloseUp; }
  struct Made {
    int x, y, mode;
    float factor;
    int multiply;
  };
  std::vector<Made> made;
  std::vector<CGWnd*> panEnded;
  CGWnd* inputCloseUp = nullptr;
};

TEST_F(PanZoomTools, CloseUpMakerOpensOneCloseUpOfTheModeTheKeysChooseAndFinishes) {
  for (const UINT flags : {0u, static_cast<UINT>(MK_CONTROL)}) {
    CloseUpView view;
    CMakeZoomWindow tool;
    ASSERT_EQ(tool.Start(&view), 1);
    tool.OnMouseMove(&view, 0, CPoint(10, 10));
    EXPECT_EQ(view.lastPrompt(), "prompt 21528");
    EXPECT_FALSE(tool.IsFinished());
    tool.OnLButtonUp(&view, flags, CPoint(30, 40));
    EXPECT_TRUE(tool.IsFinished());
    ASSERT_EQ(view.made.size(), 1u);
    EXPECT_EQ(view.made[0].x, 30);
    EXPECT_EQ(view.made[0].y, 40);
    EXPECT_EQ(view.made[0].mode, flags ? 2 : 1);
    EXPECT_FLOAT_EQ(view.made[0].factor, 1.0f);
    EXPECT_EQ(view.made[0].multiply, 1);
  }
}

TEST_F(PanZoomTools, CloseUpMakerReleasedOverACloseUpEndsItsPanAndMakesNone) {
  CloseUpView view;
  CloseUpView closeUp;
  view.inputCloseUp = &closeUp;
  CMakeZoomWindow tool;
  ASSERT_EQ(tool.Start(&view), 1);
  tool.OnLButtonUp(&view, 0, CPoint(5, 5));
  EXPECT_TRUE(tool.IsFinished());
  EXPECT_TRUE(view.made.empty());
  ASSERT_EQ(view.panEnded.size(), 1u);
  EXPECT_EQ(view.panEnded[0], &closeUp);
}

}  // namespace pan_zoom_tools_test
}  // namespace

namespace {
namespace pan_zoom_tools_test {

// A small cursor picture for the resource chain.
std::vector<std::uint8_t> cursorPicture() {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(PanZoomTools, EachToolShowsTheCursorOfItsStateOverItsOwnView) {
  for (UINT id : {194u, 196u, 1043u, 1044u, 1045u, 7267u})
    pal::res::resourceChain().program.cursors[id] = cursorPicture();
  const auto shows = [](CTool& tool, CCadView* view, UINT id) {
    SCOPED_TRACE(id);
    pal::SetCursor(nullptr);
    EXPECT_EQ(tool.OnSetCursor(view, pal::HTCLIENT, WM_MOUSEMOVE), 1);
    EXPECT_NE(pal::GetCursor(), nullptr);
    EXPECT_EQ(pal::GetCursor(), pal::LoadCursorResource(id));
  };
  NavView view;
  NavView other;
  auto panZoom = startPanZoom(view);
  shows(*panZoom, &view, 1044);  // pan ready: the open hand
  press(*panZoom, view, 300, 200);
  shows(*panZoom, &view, 1043);  // panning: the grabbing hand
  release(*panZoom, view, 300, 200);
  key(*panZoom, view, VK_TAB);
  ASSERT_EQ(panZoom->state, kZoomReady);
  shows(*panZoom, &view, 7267);  // zooming: the magnifier
  // Outside the client area, or over another view, the tool sets nothing.
  EXPECT_EQ(panZoom->OnSetCursor(&view, 2, WM_MOUSEMOVE), 0);
  EXPECT_EQ(panZoom->OnSetCursor(&other, pal::HTCLIENT, WM_MOUSEMOVE), 0);

  CZoomRect rect;
  ASSERT_EQ(rect.Start(&view), 1);
  shows(rect, &view, 196);
  CZoomCenterPoint centre;
  ASSERT_EQ(centre.Start(&view), 1);
  shows(centre, &view, 1045);
  CExtendTool extend;  // a plain dragging tool: the drawing cross
  ASSERT_EQ(extend.Start(&view), 1);
  shows(extend, &view, 194);
}

}  // namespace pan_zoom_tools_test
}  // namespace

namespace {
namespace pan_zoom_tools_test {

// A 3D view on a design with a scene: the camera of its output object is
// what panning and zooming move. It records what the tools ask of its 3D
// services.
class NavView3D : public NavView {
 public:
  NavView3D() {
    workspace = &design.workspace;
    plotContext = &output;
    fold::newScene3D(&design.workspace.scene3d);
    window.CreateEx(0, nullptr, "3D", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
    // A parallel camera looking along +y at the origin, one pixel a unit.
    engine::Camera& c = output.view3d.camera;
    c.pictureWidth = 800;
    c.pictureHeight = 600;
    c.perspectiveOn = 0;
    c.azimuth = c.elevation = c.roll = 0.0f;
    c.fieldOfView = 0.5f;
    c.distance = 300.0f / std::tan(0.25f);
    engine::updateCameraEye(&c);
    engine::updateCameraMatrix(&c);
  }
  ~NavView3D() override {
    window.DestroyWindow();
    engine::freeScene3D(&design.workspace.scene3d);
  }
  bool Is3DView() const override { return true; }
  CWnd* GetView() override { return &window; }
  int16_t GetMotionDrawMode() override { return motionMode; }
  void SetMotionDrawMode(int16_t mode) override {
    motionMode = mode;
    modes.push_back(mode);
  }
  void RecordCameraHistory() override { ++cameraRecords; }
  int DiscardRenderCaches() override { return ++discards; }
  const engine::ViewZoomRecord& camera() { return output.view3d.zoom; }
  // The camera's target, which a pan moves against the scene.
  const engine::Point3D& target() { return output.view3d.camera.target; }

  engine::testing::TreeWorkspace design;
  engine::EngineView output;
  CWnd window;
  int16_t motionMode = 1;  // the scene is drawn simplified while it moves
  std::vector<int16_t> modes;
  int cameraRecords = 0;
  int discards = 0;
};

TEST_F(PanZoomTools, In3DTheCameraPansAndZoomsWithFullDrawingWhileItMoves) {
  NavView3D view;
  auto tool = startPanZoom(view);
  EXPECT_EQ(view.cameraRecords, 1);  // the refresh keeps the camera in the history
  EXPECT_EQ(view.lastPrompt(), "prompt 24801");

  // Arrow keys pan by 8 pixels (the scene moves right and up, the target
  // the other way), drawn in full for the step.
  key(*tool, view, VK_RIGHT);
  key(*tool, view, VK_UP);
  EXPECT_NEAR(view.target().x, -8.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(view.target().z, -8.0f, testkit::kChainedTolerance);
  EXPECT_EQ(view.modes, (std::vector<int16_t>{0, 1, 0, 1}));
  EXPECT_EQ(view.discards, 2);

  // A drag pans by the pixels moved; the motion mode comes back on release.
  view.modes.clear();
  press(*tool, view, 100, 100);
  move(*tool, view, 130, 90);
  move(*tool, view, 150, 70);
  EXPECT_NEAR(view.target().x, -58.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(view.target().z, -38.0f, testkit::kChainedTolerance);
  EXPECT_EQ(view.motionMode, 0);  // drawn in full while it moves
  release(*tool, view, 150, 70);
  EXPECT_EQ(view.motionMode, 1);  // and simplified again once it stops
  EXPECT_EQ(tool->state, kPanReady);

  // Zooming: half the window height upwards zooms the camera by e^2.
  key(*tool, view, VK_TAB);
  EXPECT_EQ(view.lastPrompt(), "prompt 24860");
  press(*tool, view, 200, 400);
  move(*tool, view, 200, 250);
  move(*tool, view, 200, 100);
  EXPECT_NEAR(view.camera().zoomFactor, std::exp(2.0f), testkit::kChainedTolerance);
  release(*tool, view, 200, 100);
  EXPECT_EQ(view.motionMode, 1);
  EXPECT_EQ(tool->state, kZoomReady);
  key(*tool, view, VK_ESCAPE);
  EXPECT_TRUE(tool->IsFinished());
}

TEST_F(PanZoomTools, In3DTheZoomToolsKeepTheCameraInTheHistory) {
  NavView3D view;
  CZoomRect rect;
  ASSERT_EQ(rect.Start(&view), 1);
  EXPECT_EQ(view.cameraRecords, 1);
  press(rect, view, 100, 100);
  release(rect, view, 300, 200);
  EXPECT_TRUE(rect.IsFinished());
  EXPECT_EQ(view.discards, 1);
  EXPECT_EQ(view.updates, 1);
}

// A view whose window is an image, for the exclusive-or parity of the
// rectangle.
class RasterNavView : public NavView {
 public:
  CDC* GetClientDC() override { return &screen; }
  bool blank() {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (screen.GetPixel(x, y) != 0) return false;
    return true;
  }
  pal::RasterDc screen{800, 600, 0};
};

TEST_F(PanZoomTools, TheRectangleErasesByDrawingAgain) {
  for (bool fromCentre : {false, true}) {
    SCOPED_TRACE(fromCentre ? "centre point" : "corners");
    RasterNavView view;
    std::unique_ptr<CZoomRect> tool(fromCentre ? new CZoomCenterPoint : new CZoomRect);
    ASSERT_EQ(tool->Start(&view), 1);
    press(*tool, view, 300, 200);
    EXPECT_TRUE(view.blank());
    move(*tool, view, 420, 260);
    EXPECT_FALSE(view.blank());
    move(*tool, view, 350, 330);
    tool->EraseFeedback();
    EXPECT_TRUE(view.blank());
    move(*tool, view, 360, 340);
    tool->End();
    EXPECT_TRUE(view.blank());
  }
}

}  // namespace pan_zoom_tools_test
}  // namespace
