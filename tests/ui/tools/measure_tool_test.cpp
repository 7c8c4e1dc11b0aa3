// The measure tool driven by scripted mouse and key input on a recording
// view whose window is a raster image: the control pane, the prompts and
// snap modes, the result box while the cursor moves (and the pixels it
// leaves behind), the dialogs that clicks open, switching modes, and the
// pane's buttons.
#include "ui/tools/measure_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/bridge_layout.h"
#include "engine/context/view.h"
#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/cad_app.h"

namespace {
namespace measure_tool_test {

constexpr int kWindow = 240;
constexpr float kPi = 3.14159265f;
constexpr UINT kControl = 0x8;

struct TestApp : CWinApp, CCadApp {};

// Records the messages the tool shows instead of showing them.
struct RecordingHandler : CMessageHandler {
  std::vector<std::string> texts;
  int ShowMessage(const std::string& text, int, CWnd*) override {
    texts.push_back(text);
    return 1;
  }
};

// A view whose window is an image, with a frame for the tool's pane and the
// tables of floating dialogs.
class MeasureView : public FakeCadView {
 public:
  pal::RasterDc screen{kWindow, kWindow, 0xFFFFFF};
  CWnd* frame = nullptr;
  CResultDialogs dialogs;
  RecordingHandler recorder;
  MeasureView() {
    area().width = kWindow;
    area().height = kWindow;
    handlerMode1_ = &recorder;
  }
  CDC* GetClientDC() override { return &screen; }
  // The line type the engine gives for a "TYPE(" of any reference (-1: the
  // evaluation fails); every text asked is kept.
  int typeAnswer = -1;
  std::vector<std::string> evaluated;
  double EvaluateNumber(const std::string& text, int* error) override {
    evaluated.push_back(text);
    if (typeAnswer >= 0 && text.rfind("TYPE(", 0) == 0) {
      if (error) *error = 0;
      return typeAnswer;
    }
    return FakeCadView::EvaluateNumber(text, error);
  }
  void* GetFrameObject() override { return frame; }
  CResultDialogs* GetResultDialogs() override { return &dialogs; }
};

engine::LineItem* segmentItem(int16_t number, const engine::SegmentGeom& geometry) {
  auto* line = engine::newItemOf<engine::LineItem>();
  line->number = number;
  line->geometry = geometry;
  return line;
}

// Line 1 runs down from (20, 50) to (20, 10): a crease (type 2) of 1.5
// points and subtype 3 with two bridges of 3 and a nick of 0.5. Arc 2 turns a quarter
// counter-clockwise about (50, 30) from (60, 30) to (50, 40).
class MeasureTool : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }

  void SetUp() override {
    pal_test::App::SetUp();
    UnitsFormat units;
    units.metric = {2, 0, 'D'};
    app.ExchangeUnitsFormat(units, kStore);
    app.SetSnapFlags(0);

    engine::LineItem* line = segmentItem(100, {40.0f, -1.0f, {20, 50}, {20, 10}, {}, 0.0f});
    line->typeCode = 2;
    line->pointage = 255;
    line->subtype = 3;
    engine::BridgeLayout bridges;
    bridges.mode = 3;
    bridges.bridgeCount = 2;
    bridges.bridgeWidth = 3.0f;
    bridges.bridgePositions[0] = 10.0f;
    bridges.bridgePositions[1] = 30.0f;
    bridges.nickCount = 1;
    bridges.nickWidth = 0.5f;
    bridges.nickPositions[0] = 20.0f;
    engine::setLineBridges(&bridges, line);
    design.add(line);
    design.add(segmentItem(200, {10 * kPi / 2, 10.0f, {60, 30}, {50, 40}, {50, 30}, kPi / 2}));
    view.workspace = &design.workspace;
    view.plotContext = &output;

    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 600, 40), nullptr, 0));
    view.frame = &frame;
    ASSERT_EQ(tool.Start(&view), 1);
    blankScreen = shot();
  }

  CPoint pixelOf(float x, float y) {
    const CCoord p = view.DesignToDevice(CCoord(x, y));
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }
  void move(CPoint p, UINT flags = 0) { tool.OnMouseMove(&view, flags, p); }
  void click(CPoint p, UINT flags = 0) {
    tool.OnMouseMove(&view, flags, p);
    tool.OnLButtonUp(&view, flags, p);
  }
  std::string lastStatus() {
    for (auto it = view.statusTexts.rbegin(); it != view.statusTexts.rend(); ++it)
      if (it->second == 0) return it->first;
    return "<none>";
  }
  std::vector<COLORREF> shot() {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kWindow; ++y)
      for (int x = 0; x < kWindow; ++x) pixels.push_back(view.screen.GetPixel(x, y));
    return pixels;
  }
  CMeasureDlg* lastMeasureDialog() {
    const auto& table = view.dialogs.MeasureDialogs();
    return table.Used() ? table.At(table.Used() - 1) : nullptr;
  }

  TestApp app;
  engine::testing::TreeWorkspace design;
  engine::EngineView output;
  MeasureView view;
  CWnd frame;
  CMeasureTool tool;
  std::vector<COLORREF> blankScreen;
};

TEST_F(MeasureTool, StartsWithItsPaneInMeasureMode) {
  ASSERT_NE(tool.GetControls(), nullptr);
  // The four buttons stand left to right from x = 5.
  LONG previousRight = 0;
  for (UINT id : {kMeasureModeButton, kAttributesModeButton, kDeleteMeasurementsButton, kExitMeasureButton}) {
    CPaneButton* button = tool.GetControls()->Button(id);
    ASSERT_NE(button, nullptr) << id;
    RECT rect{};
    button->GetWindowRect(&rect);
    EXPECT_GT(rect.left, previousRight) << id;
    previousRight = rect.right;
  }
  EXPECT_EQ(tool.GetControls()->Button(kMeasureModeButton)->GetCheck(), 1);
  EXPECT_EQ(tool.GetState(), 0);
  EXPECT_EQ(tool.GetCommandId(), 25603);
  EXPECT_EQ(tool.GetInitialMode(&view), 1);
  EXPECT_EQ(app.GetPickTargets(), 0x10F600);
  EXPECT_EQ(lastStatus(), "Pick a point or a line. Hold Ctrl to snap to the pixel.");
  EXPECT_NE(tool.GetUserCatalog(), nullptr);
  // A shared catalog that cannot be loaded is reported and dropped.
  EXPECT_EQ(tool.GetSharedCatalog() == nullptr, !view.recorder.texts.empty());

  // Without a frame for its pane the tool does not start.
  MeasureView noFrame;
  CMeasureTool other;
  EXPECT_EQ(other.Start(&noFrame), 0);
}

TEST_F(MeasureTool, HoverBoxFollowsWhatTheCursorSnapsToAndLeavesNoPixels) {
  move(pixelOf(20, 30));
  ASSERT_TRUE(tool.HasResultBox());
  const RECT box = tool.GetResultBoxRect();
  EXPECT_EQ(box.left, pixelOf(20, 30).x + 10);
  EXPECT_EQ(box.top, pixelOf(20, 30).y + 10);
  EXPECT_NE(shot(), blankScreen);

  // Near the right edge the box stands left of the cursor.
  move(pixelOf(57.07f, 37.07f));
  ASSERT_TRUE(tool.HasResultBox());
  EXPECT_LT(tool.GetResultBoxRect().right, pixelOf(57.07f, 37.07f).x);

  // Over nothing the box goes and the window is as it was.
  move(CPoint(5, 5));
  EXPECT_FALSE(tool.HasResultBox());
  tool.Suspend(1);
  EXPECT_EQ(shot(), blankScreen);
}

TEST_F(MeasureTool, ClicksOnLinesAndArcsOpenMeasureDialogs) {
  click(pixelOf(20, 30));
  CMeasureDlg* line = lastMeasureDialog();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetKind(), kMeasureLine);
  EXPECT_EQ(line->GetWindowText(), "Line");
  EXPECT_EQ(line->GetTexts(), (MeasureTexts{"270.00", "40.00", "0.00", "-40.00", "", ""}));
  EXPECT_EQ(tool.GetState(), 0);

  click(pixelOf(57.07f, 37.07f));
  CMeasureDlg* arc = lastMeasureDialog();
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetKind(), kMeasureArc);
  EXPECT_EQ(arc->GetTexts(), (MeasureTexts{"90.00", "15.71", "-10.00", "10.00", "10.00", "180.00"}));
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 2);
}

TEST_F(MeasureTool, ControlClicksMeasureAPointOrAVector) {
  // (100, 100) is the design point (29, 40.6); (130, 100) is (37.7, 40.6).
  move(CPoint(100, 100), kControl);
  EXPECT_EQ(app.GetPickTargets(), 0x700);
  EXPECT_TRUE(tool.HasResultBox());  // the exact cursor point, over nothing

  click(CPoint(100, 100), kControl);
  EXPECT_EQ(tool.GetState(), 1);
  EXPECT_EQ(lastStatus(), "Pick another point. Hold Ctrl to snap to the pixel.");
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 0);
  click(CPoint(100, 100), kControl);
  CMeasureDlg* point = lastMeasureDialog();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetKind(), kMeasurePoint);
  EXPECT_EQ(point->GetWindowText(), " Point");
  EXPECT_EQ(point->GetTexts(), (MeasureTexts{"54.46", "49.89", "29.00", "40.60", "", ""}));

  click(CPoint(100, 100), kControl);
  click(CPoint(130, 100), kControl);
  CMeasureDlg* vector = lastMeasureDialog();
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->GetKind(), kMeasureVector);
  EXPECT_EQ(vector->GetTexts(), (MeasureTexts{"0.00", "8.70", "8.70", "0.00", "", ""}));
  EXPECT_EQ(tool.GetState(), 0);
}

TEST_F(MeasureTool, RubberBandAndBoxAreGoneWhenTheToolIsSuspended) {
  click(CPoint(100, 100), kControl);
  move(CPoint(180, 60), kControl);
  EXPECT_TRUE(tool.HasResultBox());
  EXPECT_NE(shot(), blankScreen);
  tool.Suspend(1);
  EXPECT_FALSE(tool.HasResultBox());
  EXPECT_EQ(shot(), blankScreen);
}

TEST_F(MeasureTool, TabSwitchesToAttributesOfTheLineUnderTheCursor) {
  move(pixelOf(20, 30));
  tool.OnKeyDown(&view, 9, 1, 0);
  EXPECT_EQ(tool.GetControls()->mode, 1);
  EXPECT_EQ(tool.GetShownMode(), 1);
  EXPECT_EQ(tool.GetControls()->Button(kAttributesModeButton)->GetCheck(), 1);
  EXPECT_TRUE(tool.HasResultBox());  // redrawn at once with the attributes
  EXPECT_EQ(app.GetPickTargets(), 0x10C000);

  tool.OnLButtonUp(&view, 0, pixelOf(20, 30));
  const auto& table = view.dialogs.AttribsDialogs();
  ASSERT_EQ(table.Used(), 1);
  const ItemAttributeTexts& texts = table.At(0)->GetTexts();
  EXPECT_EQ(table.At(0)->GetWindowText(), "Line");
  EXPECT_EQ(texts.pointage, "1.5");
  EXPECT_EQ(texts.subtype, "3");  // no catalog names it
  EXPECT_EQ(texts.bridges, (std::vector<std::string>{"3.00    x2"}));
  EXPECT_EQ(texts.nicks, (std::vector<std::string>{"0.50    "}));
  EXPECT_TRUE(texts.cutbacks.empty());

  // A click on a point opens nothing in attributes mode.
  click(CPoint(100, 100), kControl);
  EXPECT_EQ(tool.GetState(), 0);
  EXPECT_EQ(table.Used(), 1);
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 0);

  // LEFT switches back.
  tool.OnKeyDown(&view, 37, 1, 0);
  EXPECT_EQ(tool.GetControls()->mode, 0);
}

TEST_F(MeasureTool, TheTypeTextNamesTheTypeTheEngineGivesForThePickedReference) {
  tool.OnKeyDown(&view, 9, 1, 0);  // attributes mode
  ASSERT_EQ(tool.GetControls()->mode, 1);
  view.typeAnswer = 5;
  view.evaluated.clear();
  click(pixelOf(20, 30));
  const auto& table = view.dialogs.AttribsDialogs();
  ASSERT_EQ(table.Used(), 1);
  EXPECT_EQ(table.At(0)->GetTexts().type, app.GetLineTypeName(&design.workspace, &view, 5));
  // The number came from a TYPE( of the line's reference.
  const auto asked = std::find_if(view.evaluated.begin(), view.evaluated.end(),
                                  [](const std::string& text) { return text.rfind("TYPE((", 0) == 0; });
  ASSERT_NE(asked, view.evaluated.end());
  EXPECT_EQ(asked->back(), ')');
}

TEST_F(MeasureTool, PaneButtonsDeleteTheMeasurementsAndLeaveTheTool) {
  click(pixelOf(20, 30));
  click(pixelOf(57.07f, 37.07f));
  ASSERT_EQ(view.dialogs.MeasureDialogs().Used(), 2);
  CMeasureToolControls* pane = tool.GetControls();
  pane->SendMessage(WM_COMMAND, kDeleteMeasurementsButton);
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 0);
  EXPECT_EQ(tool.IsFinished(), 0);

  pane->SendMessage(WM_COMMAND, kAttributesModeButton);
  EXPECT_EQ(pane->mode, 1);
  EXPECT_EQ(tool.GetShownMode(), 1);
  pane->SendMessage(WM_COMMAND, kExitMeasureButton);
  EXPECT_EQ(tool.IsFinished(), 1);
}

TEST_F(MeasureTool, TheHoverPicksWithinThreePixelsAndAPickedEndStartsAVector) {
  // Line 1 runs along x = 20: 2 pixels beside it the box shows its measure,
  // 4 pixels beside it (within the click's 5) nothing is picked.
  const CPoint on = pixelOf(20, 30);
  move(CPoint(on.x + 2, on.y));
  EXPECT_TRUE(tool.HasResultBox());
  move(CPoint(on.x + 4, on.y));
  EXPECT_FALSE(tool.HasResultBox());

  // A click on the line's end takes it as the first point of a vector: the
  // next moves snap to points only.
  app.SetSnapFlags(engine::kSnapEndPoint);
  click(pixelOf(20, 50));
  EXPECT_EQ(tool.GetState(), 1);
  EXPECT_FLOAT_EQ(tool.GetFirstPoint().x, 20.0f);
  EXPECT_FLOAT_EQ(tool.GetFirstPoint().y, 50.0f);
  move(CPoint(100, 100));
  EXPECT_EQ(app.GetPickTargets(), 0x600);
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 0);
}

TEST_F(MeasureTool, TheRubberBandRunsAroundTheResultBox) {
  // The first point at pixel (235, 235), the cursor at (100, 120): the box
  // stands below and right of the cursor, across the band.
  click(CPoint(235, 235), kControl);
  ASSERT_EQ(tool.GetState(), 1);
  move(CPoint(100, 120), kControl);
  ASSERT_TRUE(tool.HasResultBox());
  const RECT box = tool.GetResultBoxRect();
  ASSERT_EQ(box.left, 110);
  ASSERT_EQ(box.top, 130);
  pal::RecordingDc dc(kWindow, kWindow);
  tool.DrawToolFeedback(&dc);
  std::vector<std::string> strokes;
  for (const std::string& call : dc.calls)
    if (call.rfind("MoveToEx", 0) == 0 || call.rfind("LineTo", 0) == 0) strokes.push_back(call);
  ASSERT_EQ(strokes.size(), 4u) << ::testing::PrintToString(dc.calls);
  // From the first point to where the band leaves the box, and from the
  // cursor to where it enters it through the top edge.
  EXPECT_EQ(strokes[0], "MoveToEx 235,235");
  EXPECT_EQ(strokes[2], "MoveToEx 100,120");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(strokes[3].c_str(), "LineTo %d,%d", &x, &y), 2);
  EXPECT_EQ(y, box.top);
  const double slope = (235.0 - 120) / (235 - 100);
  EXPECT_NEAR(x, 100 + (box.top - 120) / slope, 1.0);
  ASSERT_EQ(std::sscanf(strokes[1].c_str(), "LineTo %d,%d", &x, &y), 2);
  EXPECT_TRUE(std::abs(x - box.right) <= 1 || std::abs(y - box.bottom) <= 1) << strokes[1];
  EXPECT_NEAR(y - 120, (x - 100) * slope, 1.0);  // on the band

  // Without the box the band is one line.
  move(CPoint(5, 5));
  tool.Suspend(1);
  EXPECT_FALSE(tool.HasResultBox());
  dc.clear();
  tool.DrawToolFeedback(&dc);
  EXPECT_EQ(dc.count("LineTo"), 1);
}

// A construction line through (10, 60) along (0.6, 0.8) and a construction
// circle of radius 5 about (10, 10).
TEST_F(MeasureTool, ConstructionItemsGiveOnlyTheirAngleOrRadius) {
  auto* line = engine::newItemOf<engine::ConItem>();
  line->number = 300;
  line->point = {10, 60};
  line->vector = {0.6f, 0.8f};
  design.add(line);
  auto* circle = engine::newItemOf<engine::ConItem>();
  circle->number = 400;
  circle->form = 1;
  circle->point = {10, 10};
  circle->vector = {3, 4};
  design.add(circle);

  move(pixelOf(7, 56));  // on the construction line
  EXPECT_TRUE(tool.HasResultBox());
  tool.OnLButtonUp(&view, 0, pixelOf(7, 56));
  CMeasureDlg* angle = lastMeasureDialog();
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->GetKind(), kMeasureConstructionLine);
  EXPECT_EQ(angle->GetTexts(), (MeasureTexts{"53.13", "", "", "", "", ""}));

  move(pixelOf(10, 15));  // on top of the circle
  EXPECT_TRUE(tool.HasResultBox());
  tool.OnLButtonUp(&view, 0, pixelOf(10, 15));
  CMeasureDlg* radius = lastMeasureDialog();
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->GetKind(), kMeasureConstructionCircle);
  // The radius stands in the radius place of a dialog.
  EXPECT_EQ(radius->GetTexts(), (MeasureTexts{"", "", "", "", "5.00", ""}));
  EXPECT_EQ(view.dialogs.MeasureDialogs().Used(), 2);
  EXPECT_EQ(tool.GetState(), 0);
}

// The measure tool locks both alignment axes (view flags 0x200 and 0x400):
// with automatic alignment on, a move level with an end point leaves no
// alignment lines, and nothing is left to erase.
TEST_F(MeasureTool, LockedAlignmentLeavesNoAlignmentLines) {
  app.GetSnapSettings().draftAssist = 1;
  app.GetSnapSettings().autoHorizVert = 1;
  app.SetSnapFlags(engine::kSnapEndPoint);
  move(pixelOf(20.4f, 62));  // above line 1's start (20, 50), on nothing
  EXPECT_FALSE(tool.HasResultBox());
  engine::AlignmentLine line;
  EXPECT_FALSE(engine::engineFindConx(view.GetPlotContext(), &line));
  EXPECT_FALSE(engine::engineFindCony(view.GetPlotContext(), &line));
  tool.Suspend(1);
  EXPECT_EQ(shot(), blankScreen);
}

}  // namespace measure_tool_test
}  // namespace
