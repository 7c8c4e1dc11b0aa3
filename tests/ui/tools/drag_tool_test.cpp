// The drag tool driven by scripted mouse input on a recording view whose
// window is a raster image: snapped points, snap kinds, point expressions,
// status texts, the exclusive-or parity of the feedback and what an edit
// asks to redraw.
#include "ui/tools/drag_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/context/view.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"
#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/resources/lingpak_loader.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/variable_warnings.h"
#include "testkit/geometry_kit.h"

namespace {
namespace drag_tool_test {

constexpr int kWindow = 240;
constexpr int kPoints = 0x600;
constexpr int kLinesArcs = 0xC000;

// The application whose snap words the tool reads.
struct TestApp : CWinApp, CCadApp {};

// A view whose window is an image the feedback is drawn into.
class ScreenView : public FakeCadView {
 public:
  pal::RasterDc screen{kWindow, kWindow, 0};
  ScreenView() {
    area().width = kWindow;
    area().height = kWindow;
  }
  CDC* GetClientDC() override { return &screen; }
  // The view's last snap, as the views' tools leave it.
  void SetLastSnap(int kind, const CCoord& point) {
    snap_->kind = kind;
    snap_->point = point;
  }
};

// The least tool on the drag tool: no rubber band of its own.
class ProbeTool : public CDragTool {
 public:
  int commandId = 25600;
  int GetCommandId() override { return commandId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 1; }
  void AfterSnap() override {
    ++afterSnaps;
    CDragTool::AfterSnap();
  }
  int afterSnaps = 0;
};

// Line 1 from (0,0) to (10,0) and line 2 from (20,20) to (30,25), in a
// window where one design unit is 1/0.29 pixels (the snap tolerance of 5
// pixels is 1.45 design units).
class DragTool : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }

  void SetUp() override {
    pal_test::App::SetUp();
    design.add(testkit::line({0, 0}, {10, 0}, {.type = 0, .number = 100}));
    design.add(testkit::line({20, 20}, {30, 25}, {.type = 0, .number = 200}));
    view.workspace = &design.workspace;
    view.plotContext = &output;
    app.SetPickTargets(kLinesArcs | kPoints);
    app.SetSnapFlags(engine::kSnapEndPoint | engine::kSnapMiddlePoint);
    ASSERT_EQ(tool.Start(&view), 1);
  }

  CPoint pixelOf(float x, float y) {
    const CCoord p = view.DesignToDevice(CCoord(x, y));
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }
  void release(float x, float y, UINT flags = 0) { tool.OnLButtonUp(&view, flags, pixelOf(x, y)); }
  void move(float x, float y, UINT flags = 0) { tool.OnMouseMove(&view, flags, pixelOf(x, y)); }
  std::string lastStatus(int pane) {
    for (auto it = view.statusTexts.rbegin(); it != view.statusTexts.rend(); ++it) {
      if (it->second == pane) return it->first;
    }
    return "<none>";
  }
  std::vector<COLORREF> shot() {
    std::vector<COLORREF> pixels;
    pixels.reserve(kWindow * kWindow);
    for (int y = 0; y < kWindow; ++y) {
      for (int x = 0; x < kWindow; ++x) pixels.push_back(view.screen.GetPixel(x, y));
    }
    return pixels;
  }
  bool blank() {
    for (COLORREF c : shot()) {
      if (c != 0) return false;
    }
    return true;
  }

  TestApp app;
  engine::testing::TreeWorkspace design;
  engine::EngineView output;
  ScreenView view;
  ProbeTool tool;
};

TEST_F(DragTool, ReleaseTakesThePointTheSnapNames) {
  struct Case {
    const char* what;
    float x, y;
    int kind;
    const char* referenceHead;  // the reference text begins so
    float px, py;               // the current point
    const char* status;
    size_t expressions;
  };
  const Case cases[] = {
      {"an end point", 0.3f, 0.2f, kSnapKindEndPoint, "START(", 0, 0, "Snapped  point", 1},
      {"the middle", 5.2f, -0.3f, kSnapKindExpression, "MIDPT(", 5, 0, "Snapped  point", 1},
      {"along the line", 3.0f, 0.3f, kSnapKindLine, "(", 3, 0.3f, "Snapped  line", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeTool probe;
    ASSERT_EQ(probe.Start(&view), 1);
    probe.OnLButtonUp(&view, 0, pixelOf(c.x, c.y));
    EXPECT_EQ(probe.GetEntryMode(), c.kind);
    EXPECT_EQ(probe.GetReferenceText().rfind(c.referenceHead, 0), 0u) << probe.GetReferenceText();
    EXPECT_NEAR(probe.GetCurrentPoint().x, c.px, 0.15);
    EXPECT_NEAR(probe.GetCurrentPoint().y, c.py, 0.15);
    EXPECT_NE(std::find(view.statusTexts.begin(), view.statusTexts.end(), std::pair<std::string, int>(c.status, 1)),
              view.statusTexts.end());
    EXPECT_EQ(probe.GetSnapExpressions().size(), c.expressions);
    EXPECT_TRUE(probe.IsFeedbackVisible());
    EXPECT_EQ(probe.afterSnaps, 1);
    probe.End();
  }
}

TEST_F(DragTool, ReleaseOverNothingShowsTheNoSnapTextAndKeepsTheFeedbackAway) {
  release(5, 30);
  EXPECT_EQ(lastStatus(1), "Cannot select point");
  EXPECT_EQ(tool.afterSnaps, 0);
  EXPECT_EQ(tool.GetEntryMode(), kSnapKindNone);
  EXPECT_FALSE(tool.IsFeedbackVisible());
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, ReferencesThatCouldSplitACommandLineAreRefused) {
  // A section whose name holds a semicolon: its items' references could end
  // the command line they are put in.
  design.add(testkit::line({40, 30}, {50, 30}, {.type = 0, .number = 401}), design.addSection("SAFE", 400));
  design.add(testkit::line({40, 40}, {50, 40}, {.type = 0, .number = 501}), design.addSection("X;DEL ALL", 500));
  std::string message;
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(40.2f, 30.2f), message), 1);  // the same line in a plain section
  tool.End();
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(40.2f, 40.2f), message), 0);
  EXPECT_EQ(message, "Cannot select point");
  EXPECT_EQ(tool.GetSnappedItem(), nullptr);
  EXPECT_TRUE(tool.GetSnapExpressions().empty());
  // A typed point text is not evaluated either.
  view.SetSnapText("P);DEL ALL;(");
  view.numbers["xord(P);DEL ALL;()"] = 1;
  view.numbers["yord(P);DEL ALL;()"] = 1;
  tool.BuildCoordinateText(0);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, APickedLineWinsOverAFreeCoordinate) {
  app.SetPickTargets(kLinesArcs | kPoints | engine::kSnapCoordinates);
  app.SetSnapFlags(engine::kSnapFreeCoord);
  std::string message;
  tool.OnMouseMove(&view, 0, pixelOf(3, 0.3f));
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 1);
  EXPECT_EQ(tool.GetSnapResult()->hasExpression, 0);
  EXPECT_EQ(tool.GetEntryMode(), kSnapKindLine);
  EXPECT_EQ(tool.GetReferenceText(), tool.GetSnapResult()->itemReference);
  // Away from every item the free coordinate is the point, named by itself.
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(5, 30), message), 1);
  EXPECT_EQ(tool.GetEntryMode(), kSnapKindNone);
  EXPECT_EQ(message.rfind("COORD(", 0), 0u);
}

TEST_F(DragTool, AnItemOfTheWrongTypeIsRefused) {
  std::string message;
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 1);
  const std::string reference = tool.GetSnapResult()->itemReference;
  view.numbers["TYPE(" + reference + ")"] = 2;
  tool.SetRequiredType(3);
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 0);
  EXPECT_EQ(message, "Pick an item of the type line type 3.");
  tool.SetRequiredType(2);
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 1);
}

TEST_F(DragTool, DivideExpressionNamesTheFractionAlongThePickedItem) {
  move(2.9f, 0.29f);  // ten pixels along line 1 (length 10), one above it
  std::string message;
  ASSERT_EQ(tool.SnapPoint(&view, tool.GetLastCursorPoint(), message), 1);
  std::string text;
  CCoord point;
  float ratio = 0;
  tool.BuildDivideExpression(text, point, &ratio);
  EXPECT_EQ(text, "DIV(" + tool.GetReferenceText() + ", 0.2900)");
  EXPECT_NEAR(ratio, 0.29f, testkit::kComputedTolerance);
  EXPECT_NEAR(point.x, 2.9f, testkit::kComputedTolerance);
  EXPECT_NEAR(point.y, 0.0f, testkit::kComputedTolerance);
}

TEST_F(DragTool, FeedbackDrawnTwiceAtOnePlaceLeavesOneSetOfMarkers) {
  ASSERT_TRUE(blank());
  move(0.3f, 0.2f);  // over line 1's start: a snap marker
  EXPECT_TRUE(tool.IsMarkerDrawn());
  EXPECT_TRUE(tool.IsPointLocked());
  const std::vector<COLORREF> once = shot();
  EXPECT_FALSE(blank());
  move(0.3f, 0.2f);
  EXPECT_TRUE(shot() == once);
  move(3, 0.3f);  // along the line: end and middle point markers instead
  EXPECT_FALSE(tool.IsMarkerDrawn());
  EXPECT_FALSE(shot() == once);
  tool.EraseFeedback();
  EXPECT_TRUE(blank());
  EXPECT_FALSE(tool.IsFeedbackVisible());
}

TEST_F(DragTool, MovesWithoutPickablePointsRunNoFeedbackSnap) {
  app.SetPickTargets(kLinesArcs);
  move(0.3f, 0.2f);
  EXPECT_FALSE(tool.IsMarkerDrawn());
  EXPECT_EQ(tool.GetSnappedItem(), nullptr);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, AFullCircleShowsNoEndOrMiddleMarkers) {
  auto arc = [](int16_t number, engine::Point2D centre, float sweep) {
    auto* item = engine::newItemOf<engine::LineItem>();
    item->number = number;
    const engine::Point2D start{centre.x + 5, centre.y};
    const engine::Point2D end{centre.x + 5 * std::cos(sweep), centre.y + 5 * std::sin(sweep)};
    item->geometry = engine::SegmentGeom{5 * sweep, 5.0f, start, end, centre, sweep};
    return item;
  };
  design.add(arc(300, {40, 10}, 6.2831855f));  // a full circle
  design.add(arc(400, {40, 40}, 3.1415927f));  // a half circle
  move(40, 15);  // on top of the circle, far from its start
  EXPECT_NE(tool.GetSnappedItem(), nullptr);
  EXPECT_TRUE(blank());
  move(42.5f, 44.33f);  // on the half circle: markers of its named points
  EXPECT_NE(tool.GetSnappedItem(), nullptr);
  EXPECT_FALSE(blank());
}

TEST_F(DragTool, ShiftKeepsThePointFreeWhileTheMarkerShows) {
  move(0.3f, 0.2f, kMouseShiftKey);
  EXPECT_TRUE(tool.IsMarkerDrawn());
  EXPECT_FALSE(tool.IsPointLocked());
  EXPECT_NEAR(tool.GetLastCursorPoint().x, 0.3f, 0.2f);
}

TEST_F(DragTool, TheViewsLastPointSnapIsCircled) {
  pal::RecordingDc dc(kWindow, kWindow);
  // (10, 0) lies at pixel (34.48, 240): the circle's box is that +- 7.5.
  for (const int kind : {kSnapKindEndPoint, kSnapKindExpression, kSnapKindNone, kSnapKindLine}) {
    SCOPED_TRACE(kind);
    view.SetLastSnap(kind, CCoord(10, 0));
    dc.clear();
    tool.DrawFeedback(&dc);
    const bool circled = kind == kSnapKindEndPoint || kind == kSnapKindExpression;
    EXPECT_EQ(dc.count("Arc 26,232 41,247 41,239 41,239"), circled ? 1 : 0) << ::testing::PrintToString(dc.calls);
    EXPECT_EQ(dc.count("Arc"), circled ? 1 : 0);
  }
}

TEST_F(DragTool, TheTypedPointsMarkerStandsAtItsPointInDisplayUnits) {
  // xord and yord of the text are in display units: the marker's centre is
  // their design point, (20, 40) with a unit factor of 2.
  view.unitFactor = 2.0f;
  view.SetSnapText("P");
  view.numbers["xord(P)"] = 10;
  view.numbers["yord(P)"] = 20;
  tool.BuildCoordinateText(1);
  const CCoord centre = view.DesignToDevice(CCoord(20, 40));
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  EXPECT_EQ(view.screen.GetPixel(cx, cy), 0u);  // a ring, not a disc
  int lit = 0, far = 0;
  for (int y = 0; y < kWindow; ++y)
    for (int x = 0; x < kWindow; ++x) {
      if (view.screen.GetPixel(x, y) == 0) continue;
      const double d = std::hypot(x - centre.x, y - centre.y);
      (d > 5.5 && d < 9.5 ? lit : far) += 1;
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(far, 0);
  tool.BuildCoordinateText(1);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, TheTypedPointsMarkerComesAndGoes) {
  view.SetSnapText("P");
  view.numbers["xord(P)"] = 10;
  view.numbers["yord(P)"] = 20;
  tool.BuildCoordinateText(0);
  EXPECT_FALSE(blank());
  EXPECT_EQ(lastStatus(1), "Snapped  dimension");
  tool.BuildCoordinateText(1);
  EXPECT_TRUE(blank());
  view.SetSnapText("Q");  // not evaluable: nothing drawn
  tool.BuildCoordinateText(1);
  EXPECT_TRUE(blank());
}

class Alignment : public DragTool {
 protected:
  void SetUp() override {
    DragTool::SetUp();
    app.GetSnapSettings().draftAssist = 1;
    app.GetSnapSettings().autoHorizVert = 1;
    app.SetPickTargets(kLinesArcs | kPoints | engine::kSnapCoordinates);
    // Alignment looks for the points the snap itself takes: here the ends.
    app.SetSnapFlags(engine::kSnapFreeCoord | engine::kSnapEndPoint);
  }
};

TEST_F(Alignment, TwoAlignmentLinesGiveTheirCrossing) {
  // Below line 1's start (x 0) and level with line 2's start (y 20).
  release(0.4f, 20.3f);
  const std::string text = tool.GetReferenceText();
  EXPECT_EQ(text.rfind("(XORD(START(", 0), 0u) << text;
  EXPECT_NE(text.find("),YORD(START("), std::string::npos) << text;
  EXPECT_NEAR(tool.GetCurrentPoint().x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tool.GetCurrentPoint().y, 20.0f, testkit::kComputedTolerance);
  EXPECT_EQ(tool.GetSnapExpressions(), std::vector<std::string>{text});
}

TEST_F(Alignment, LinesAndTrackedPointsEraseByDrawingAgain) {
  app.SetSnapFlags(engine::kSnapEndPoint);  // tracked points are marked without free coordinates
  move(0.4f, 20.3f);
  EXPECT_TRUE(tool.IsAlignmentUsed());
  const std::vector<COLORREF> once = shot();
  EXPECT_FALSE(blank());
  move(0.4f, 20.3f);
  EXPECT_TRUE(shot() == once);
  move(0.4f, 30.0f);  // only the vertical line now; line 2's start stays tracked
  EXPECT_FALSE(shot() == once);
  tool.EraseFeedback();
  EXPECT_TRUE(blank());
}

TEST_F(Alignment, OneVerticalLineNamesTheXAndKeepsTheY) {
  std::string message;
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(0.4f, 40.0f), message), 1);
  tool.AfterSnap();
  const std::string text = tool.GetReferenceText();
  EXPECT_EQ(tool.GetEntryMode(), kSnapKindExpression);
  EXPECT_EQ(text.rfind("CooRD((XORD(START(", 0), 0u) << text;
  EXPECT_NE(text.find(")," + FormatNumber(40.0, 'D', 3) + "*#m))"), std::string::npos) << text;
  EXPECT_FLOAT_EQ(tool.GetSnapResult()->x, 0.0f);
  EXPECT_EQ(tool.GetSnapResult()->expression, text);
  // The snap's construction lines are gone after it.
  engine::AlignmentLine line;
  EXPECT_FALSE(engine::engineFindConx(&output, &line));
}

TEST_F(Alignment, ShiftWithoutControlTurnsAlignmentOff) {
  std::string message;
  move(0.4f, 20.3f, kMouseShiftKey);
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(0.4f, 20.3f), message), 1);
  EXPECT_EQ(output.snapFlags, 0);
  engine::AlignmentLine line;
  EXPECT_FALSE(engine::engineFindConx(&output, &line));
  move(0.4f, 20.3f, kMouseShiftKey | kMouseControlKey);
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(0.4f, 20.3f), message), 1);
  EXPECT_EQ(output.snapFlags, 0x101);
}

TEST_F(Alignment, OverrunToolsSnapWithoutFreeCoordinates) {
  app.GetOverrunSettings().enabled = 1;
  tool.commandId = 25529;
  std::string message;
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(5, 30), message), 0);  // no coordinate to fall back on
  EXPECT_FALSE(tool.IsAlignmentAllowed());
  tool.commandId = 25600;
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(5, 30), message), 1);
}

TEST_F(DragTool, ExtensionAlongAnAlignmentLineLeavesItsSpanUndrawn) {
  output.constructionLines.push_back({{10, 20}, {30, 20}, "CONY(END((,1)))"});
  const CCoord a = view.DesignToDevice(CCoord(10, 20)), b = view.DesignToDevice(CCoord(30, 20));
  tool.DrawExtensionLines(&view.screen, CCoord(a.x + 5, a.y), CCoord(a.x + 10, a.y), 0.0);
  const int y = static_cast<int>(std::lround(a.y));
  auto lit = [&](int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) count += view.screen.GetPixel(x, y) != 0 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(lit(static_cast<int>(a.x) + 2, static_cast<int>(b.x) - 2), 0);
  EXPECT_GT(lit(0, static_cast<int>(a.x)), 0);
  EXPECT_GT(lit(static_cast<int>(b.x) + 1, kWindow), 0);
}

TEST_F(DragTool, ExtensionLinesRunFromTheEndsToTheWindowEdges) {
  // A horizontal rubber band from x 100 to x 140 at y 50: dotted pieces from
  // each end to its edge, none between the ends.
  tool.DrawExtensionLines(&view.screen, CCoord(100, 50), CCoord(140, 50), 0.0);
  auto lit = [&](int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) count += view.screen.GetPixel(x, 50) != 0 ? 1 : 0;
    return count;
  };
  EXPECT_GT(lit(0, 10), 0);
  EXPECT_GT(lit(kWindow - 10, kWindow), 0);
  EXPECT_EQ(lit(102, 138), 0);
  tool.DrawExtensionLines(&view.screen, CCoord(100, 50), CCoord(140, 50), 0.0);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, AnEditMarksTheReferencedItemsAndForgetsTheExpressions) {
  release(0.3f, 0.2f);
  ASSERT_EQ(tool.GetSnapExpressions().size(), 1u);
  CQNPlotHint hint(&view);
  tool.AddToEditHint(&hint);
  EXPECT_TRUE(tool.GetSnapExpressions().empty());
  EXPECT_EQ(hint.GetData()->fullRedraw, 1);  // a straight line: the whole view
}

TEST_F(DragTool, AnEditOnAnArcAsksToRedrawOnlyItsBox) {
  // A half circle about (40, 40) from (45, 40) to (35, 40).
  auto* arc = engine::newItemOf<engine::LineItem>();
  arc->number = 300;
  arc->geometry = engine::SegmentGeom{5 * 3.1415927f, 5.0f, {45, 40}, {35, 40}, {40, 40}, 3.1415927f};
  design.add(arc);
  release(44.8f, 40.2f);  // its start
  ASSERT_EQ(tool.GetEntryMode(), kSnapKindEndPoint);
  CQNPlotHint hint(&view);
  tool.AddToEditHint(&hint);
  EXPECT_TRUE(tool.GetSnapExpressions().empty());
  const engine::HintRecord* record = hint.GetData();
  EXPECT_EQ(record->fullRedraw, 0);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_NEAR(record->boxes[0].xmin, 35.0f, 0.01f);
  EXPECT_NEAR(record->boxes[0].xmax, 45.0f, 0.01f);
  EXPECT_NEAR(record->boxes[0].ymax, 45.0f, 0.01f);
}

TEST_F(DragTool, EndClearsTheViewsItemsAndTheSnap) {
  release(0.3f, 0.2f);
  view.clearedKinds.clear();
  tool.End();
  EXPECT_EQ(view.clearedKinds, (std::vector<int>{12, 0, 5, 8}));
  EXPECT_TRUE(tool.GetSnapExpressions().empty());
  EXPECT_EQ(tool.GetSnappedItem(), nullptr);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, AlignmentLocksChangeOnlyWhileNoFeedbackShows) {
  tool.SetAlignmentLocks(1, 1);
  EXPECT_EQ(tool.GetAlignmentLocks(), 0x600);
  move(3, 0.3f);  // every move starts without locks
  EXPECT_EQ(tool.GetAlignmentLocks(), 0);
  tool.SetAlignmentLocks(1, 0);
  EXPECT_EQ(tool.GetAlignmentLocks(), 0);
  tool.EraseFeedback();
  tool.SetAlignmentLocks(1, 0);
  EXPECT_EQ(tool.GetAlignmentLocks(), 0x200);
}

TEST_F(DragTool, APaintPutsTheFeedbackBackOverTheFreshWindow) {
  move(0.3f, 0.2f);  // a snap marker over line 1's start
  const std::vector<COLORREF> shown = shot();
  ASSERT_FALSE(blank());
  view.screen.FillRect(RECT{0, 0, kWindow, kWindow}, CreateSolidBrush(0));  // the window painted afresh
  tool.OnViewPaint(&view, &view.screen);
  EXPECT_TRUE(shot() == shown);
  // A paint of another window draws nothing of it.
  ScreenView other;
  tool.OnViewPaint(&other, &view.screen);
  EXPECT_TRUE(shot() == shown);
  // The next move erases it as usual.
  move(5, 30);
  EXPECT_TRUE(blank());
}

TEST_F(DragTool, RedrawingTakesTheMarkersAwayAndAClosingViewForgetsTheFeedback) {
  move(0.3f, 0.2f);
  ASSERT_TRUE(tool.IsMarkerDrawn());
  tool.RedrawFeedback();
  EXPECT_FALSE(tool.IsMarkerDrawn());
  EXPECT_TRUE(blank());

  move(3, 0.3f);
  ASSERT_FALSE(blank());
  ScreenView other;
  tool.OnViewClosing(&other);  // not the drag view: nothing changes
  EXPECT_TRUE(tool.IsFeedbackVisible());
  tool.OnViewClosing(&view);
  EXPECT_FALSE(tool.IsFeedbackVisible());
  EXPECT_EQ(tool.GetDragView(), nullptr);
  const std::vector<COLORREF> left = shot();
  tool.EraseFeedback();  // nothing to erase in a closed view
  EXPECT_TRUE(shot() == left);
}

TEST_F(DragTool, LinesOfAPlacedLayoutCannotBeChanged) {
  std::string message;
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 1);
  EXPECT_EQ(tool.CheckAddedLayoutItem(), 0);
  tool.GetSnapSectionCursor()->depth = 1;  // the line lies inside a placed layout
  pal_test::ModalScript script;
  script.expectMessageBox("The picked lines lie on an added layout and cannot be changed.", IDOK);
  EXPECT_EQ(tool.CheckAddedLayoutItem(), 1);
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DragTool, TheConstructionFilterIsTheOutputObjects) {
  tool.SetConstructionFilter(1, 1);  // skipped
  EXPECT_EQ(tool.GetConstructionFilter(), 0);
  tool.SetConstructionFilter(1, 0);
  EXPECT_EQ(output.filter.construction, 1);
  EXPECT_EQ(tool.GetConstructionFilter(), 1);
}

// The shapes a drawing leaves on a recording context: its polylines, arcs,
// moves and Bezier segments, in order.
template <typename Draw>
std::vector<std::string> shapesDrawn(pal::RecordingDc& dc, Draw&& draw) {
  dc.clear();
  draw();
  std::vector<std::string> shapes;
  for (const std::string& call : dc.calls)
    for (const char* shape : {"Polyline", "Arc", "PolyBezierTo", "MoveToEx"})
      if (call.rfind(shape, 0) == 0) shapes.push_back(call);
  return shapes;
}

TEST_F(DragTool, PrimitivesDrawWhereTheirRulesPutThem) {
  pal::RecordingDc dc(kWindow, kWindow);
  auto drawn = [&](auto&& draw) { return shapesDrawn(dc, draw); };
  using Shapes = std::vector<std::string>;
  // Shortened by 10 pixels towards the start; an axis keeps its coordinate.
  EXPECT_EQ(drawn([&] { tool.DrawShortenedLine(&dc, CCoord(0, 0), CCoord(30, 40), 0); }),
            Shapes{"Polyline 0,0 24,32"});
  EXPECT_EQ(drawn([&] { tool.DrawShortenedLine(&dc, CCoord(5, 0), CCoord(5, 50), 0); }),
            Shapes{"Polyline 5,0 5,40"});
  // Rectangles close on their first corner; a quad runs b, c, d, a.
  EXPECT_EQ(drawn([&] { tool.DrawRectangle(&dc, CCoord(1, 2), CCoord(11, 22), 0); }),
            Shapes{"Polyline 1,2 11,2 11,22 1,22 1,2"});
  EXPECT_EQ(drawn([&] { tool.DrawQuad(&dc, CCoord(0, 0), CCoord(1, 0), CCoord(1, 1), CCoord(0, 1), 0); }),
            Shapes{"Polyline 1,0 1,1 0,1 0,0"});
  // A tick 14 pixels long across the direction, the length beyond p.
  EXPECT_EQ(drawn([&] { tool.DrawTickAfter(&dc, CCoord(100, 100), CCoord(), 0.0, 10); }),
            Shapes{"Polyline 110,93 110,107"});
  EXPECT_EQ(drawn([&] { tool.DrawTickBefore(&dc, CCoord(100, 100), CCoord(), 0.0, 10); }),
            Shapes{"Polyline 90,93 90,107"});
  // Item outlines: a straight line, and an arc in its counter-clockwise order.
  engine::LineItem* line = testkit::line({0, 0}, {29, 0}, {.type = 0, .number = 900});
  EXPECT_EQ(drawn([&] { tool.DrawItemOutline(&dc, line); }), Shapes{"Polyline 0,240 100,240"});
  // A clockwise quarter about (2.9, 2.9) from (5.8, 2.9) to (2.9, 0): the
  // arc is drawn from its end to its start.
  line->geometry = engine::SegmentGeom{4.555f, 2.9f, {5.8f, 2.9f}, {2.9f, 0.0f}, {2.9f, 2.9f}, -1.5707964f};
  EXPECT_EQ(drawn([&] { tool.DrawItemOutline(&dc, line); }), Shapes{"Arc 0,220 20,240 10,240 20,230"});
  engine::Item* item = line;
  engine::freeItem(&item);
}

TEST_F(DragTool, CirclesCurvesExtensionsAndGuidesDrawWhereTheirRulesPutThem) {
  pal::RecordingDc dc(kWindow, kWindow);
  auto drawn = [&](auto&& draw) { return shapesDrawn(dc, draw); };
  using Shapes = std::vector<std::string>;
  // A full circle in the box centre +- (radius + 0.5), from and to its
  // rightmost point; an ellipse the same in its box.
  EXPECT_EQ(drawn([&] { tool.DrawCircle(&dc, CCoord(100, 100), 7, 0, 360, 0); }),
            Shapes{"Arc 92,92 107,107 107,99 107,99"});
  EXPECT_EQ(drawn([&] { tool.DrawEllipse(&dc, CCoord(10, 20), CCoord(30, 60), 0); }),
            Shapes{"Arc 10,20 30,60 30,40 30,40"});
  // The cubic through start, control 1, control 2, end.
  EXPECT_EQ(drawn([&] { tool.DrawBezier(&dc, CCoord(0, 0), CCoord(30, 0), CCoord(10, 10), CCoord(20, 10), 0); }),
            (Shapes{"MoveToEx 0,0", "PolyBezierTo 10,10 20,10 30,0"}));
  // Extension lines from the ends of a band to the window's edges; the
  // before and after forms first move p1 back or p2 on by 10 pixels.
  EXPECT_EQ(drawn([&] { tool.DrawExtensionLines(&dc, CCoord(100, 50), CCoord(140, 50), 0.0); }),
            (Shapes{"Polyline 100,50 0,50", "Polyline 140,50 240,50"}));
  EXPECT_EQ(drawn([&] { tool.DrawExtensionLinesBefore(&dc, CCoord(100, 50), CCoord(140, 50), 0.0); }),
            (Shapes{"Polyline 90,50 0,50", "Polyline 140,50 240,50"}));
  EXPECT_EQ(drawn([&] { tool.DrawExtensionLinesAfter(&dc, CCoord(100, 50), CCoord(140, 50), 0.0); }),
            (Shapes{"Polyline 100,50 0,50", "Polyline 150,50 240,50"}));
  // Guides run across the window; on an alignment line they leave out the
  // span between its two points.
  EXPECT_EQ(drawn([&] { tool.DrawHorizontalGuide(&dc, CCoord(50, 60), CCoord()); }),
            Shapes{"Polyline 0,60 240,60"});
  EXPECT_EQ(drawn([&] { tool.DrawVerticalGuide(&dc, CCoord(50, 60), CCoord()); }), Shapes{"Polyline 50,0 50,240"});
  output.constructionLines.push_back({{10, 20}, {30, 20}, "CONY(END((,1)))"});
  output.constructionLines.push_back({{40, 10}, {40, 50}, "CONX(END((,2)))"});
  auto px = [](float v) { return std::to_string(static_cast<int>(v + 0.5f)); };
  const CCoord left = view.DesignToDevice(CCoord(10, 20)), right = view.DesignToDevice(CCoord(30, 20));
  const std::string y = px(left.y);
  EXPECT_EQ(drawn([&] { tool.DrawHorizontalGuide(&dc, view.DesignToDevice(CCoord(50, 20)), CCoord()); }),
            (Shapes{"Polyline 0," + y + " " + px(left.x) + "," + y, "Polyline " + px(right.x) + "," + y + " 240," + y}));
  const CCoord low = view.DesignToDevice(CCoord(40, 10)), high = view.DesignToDevice(CCoord(40, 50));
  const std::string x = px(low.x);
  EXPECT_EQ(drawn([&] { tool.DrawVerticalGuide(&dc, view.DesignToDevice(CCoord(40, 30)), CCoord()); }),
            (Shapes{"Polyline " + x + ",0 " + x + "," + px(high.y), "Polyline " + x + "," + px(low.y) + " " + x + ",240"}));
}

TEST_F(DragTool, OverrunMarksFollowTheOverrunKind) {
  pal::RecordingDc dc(kWindow, kWindow);
  app.GetOverrunSettings().valueMM = 2.9f;  // ten pixels
  auto ticks = [&] {
    dc.clear();
    tool.DrawOverrunMarks(&dc, CCoord(100, 100), CCoord(50, 100), 0.0);
    return dc.count("Polyline");
  };
  EXPECT_EQ(ticks(), 0);  // over/underrun off
  app.GetOverrunSettings().enabled = 1;
  EXPECT_EQ(ticks(), 0);  // not an over/underrun tool
  tool.commandId = 25529;
  struct Case {
    int kind;
    std::vector<std::string> ticks;
  };
  for (const Case& c : {Case{1, {"Polyline 110,93 110,107"}}, Case{2, {"Polyline 90,93 90,107"}},
                        Case{0, {"Polyline 110,93 110,107", "Polyline 90,93 90,107"}}}) {
    app.GetOverrunSettings().type = c.kind;
    ticks();
    std::vector<std::string> drawn;
    for (const std::string& call : dc.calls)
      if (call.rfind("Polyline", 0) == 0) drawn.push_back(call);
    EXPECT_EQ(drawn, c.ticks) << c.kind;
  }
  // The direction of the marks: the horizontal form points from q to p, the
  // vertical one down when p lies below q; the end form along q to p.
  app.GetOverrunSettings().type = 1;
  auto tick = [&](auto&& draw) {
    dc.clear();
    draw();
    for (const std::string& call : dc.calls)
      if (call.rfind("Polyline", 0) == 0) return call;
    return std::string("<none>");
  };
  EXPECT_EQ(tick([&] { tool.DrawHorizontalOverrun(&dc, CCoord(100, 100), CCoord(50, 100)); }), "Polyline 110,93 110,107");
  EXPECT_EQ(tick([&] { tool.DrawHorizontalOverrun(&dc, CCoord(100, 100), CCoord(150, 100)); }), "Polyline 90,107 90,93");
  EXPECT_EQ(tick([&] { tool.DrawVerticalOverrun(&dc, CCoord(100, 100), CCoord(100, 50)); }), "Polyline 107,110 93,110");
  EXPECT_EQ(tick([&] { tool.DrawVerticalOverrun(&dc, CCoord(100, 100), CCoord(100, 150)); }), "Polyline 93,90 107,90");
  EXPECT_EQ(tick([&] { tool.DrawOverrunAtEnd(&dc, CCoord(100, 100), CCoord(100, 150)); }), "Polyline 93,90 107,90");
  EXPECT_EQ(tick([&] { tool.DrawOverrunAtAngle(&dc, CCoord(100, 100), CCoord(), 0.0); }), "Polyline 110,93 110,107");
}

TEST_F(DragTool, TextsAreCombinedIntoTheWindowByExclusiveOr) {
  // The lit pixels of a text drawn at (40, 100): inside its measured box,
  // which stands on the point (above) or 2 pixels below it (below), and
  // reaching across that box (a long text is not cut short).
  struct Extent {
    int left = kWindow, top = kWindow, right = -1, bottom = -1;
  };
  auto litExtent = [&] {
    Extent e;
    for (int y = 0; y < kWindow; ++y)
      for (int x = 0; x < kWindow; ++x)
        if (view.screen.GetPixel(x, y) != 0)
          e = Extent{std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
    return e;
  };
  const std::string text = "WWWWWWWW 12.5";
  const SIZE size = MeasureResultText(text);
  ASSERT_GT(size.cx, 13 * 8);  // wider than eight pixels a character
  for (const bool above : {true, false}) {
    SCOPED_TRACE(above ? "above" : "below");
    const int top = above ? 100 - size.cy : 102;
    if (above) tool.DrawTextAbove(&view.screen, 0, CCoord(40, 100), text);
    else tool.DrawTextBelow(&view.screen, 0, CCoord(40, 100), text);
    const Extent e = litExtent();
    ASSERT_GE(e.right, 0);
    EXPECT_GE(e.left, 40);
    EXPECT_GE(e.top, top);
    EXPECT_LT(e.right, 40 + size.cx);
    EXPECT_LT(e.bottom, top + size.cy);
    EXPECT_GT(e.right, 40 + size.cx * 9 / 10);
    if (above) tool.DrawTextAbove(&view.screen, 0, CCoord(40, 100), text);
    else tool.DrawTextBelow(&view.screen, 0, CCoord(40, 100), text);
    EXPECT_TRUE(blank());
  }
}

TEST_F(DragTool, EachPickedKindIsNamedInTheStatus) {
  // An arc about (40, 40) from (45, 40) to (35, 40), a construction line
  // along y = 60, a construction circle of radius 5 about (80, 20) and a
  // Bezier curve from (60, 40) to (90, 40) bulging upwards.
  auto* arc = engine::newItemOf<engine::LineItem>();
  arc->number = 300;
  arc->geometry = engine::SegmentGeom{5 * 3.1415927f, 5.0f, {45, 40}, {35, 40}, {40, 40}, 3.1415927f};
  design.add(arc);
  auto con = [&](int16_t number, int16_t form, engine::Point2D point, engine::Point2D vector) {
    auto* item = engine::newItemOf<engine::ConItem>();
    item->number = number;
    item->form = form;
    item->point = point;
    item->vector = vector;
    design.add(item);
  };
  con(400, 0, {0, 60}, {1, 0});
  con(500, 1, {80, 20}, {5, 0});
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->number = 600;
  curve->start = {60, 40};
  curve->control1 = {65, 52};
  curve->control2 = {85, 52};
  curve->end = {90, 40};
  design.add(curve);
  app.SetPickTargets(0xF800 | kPoints);
  struct Case {
    float x, y;
    int kind;
    const char* status;
  } cases[] = {
      {3.0f, 0.3f, kSnapKindLine, "Snapped  line"},
      {43.53f, 43.53f, kSnapKindArc, "Snapped  arc"},
      {30.0f, 60.3f, kSnapKindConLine, "Snapped  construction line"},
      {80.0f, 25.3f, kSnapKindConArc, "Snapped  construction arc"},
      {68.0f, 48.5f, kSnapKindBezier, "Snapped  Bezier curve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    std::string message;
    ASSERT_EQ(tool.SnapPoint(&view, CCoord(c.x, c.y), message), 1);
    EXPECT_EQ(tool.GetEntryMode(), c.kind);
    EXPECT_EQ(message, c.status);
    EXPECT_EQ(tool.GetReferenceText(), tool.GetSnapResult()->itemReference);
    EXPECT_TRUE(tool.GetSnapExpressions().empty());  // no point expression taken
  }
}

TEST_F(DragTool, WithoutAViewNothingOfAnEarlierSnapStays) {
  std::string message;
  ASSERT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 1);
  ASSERT_NE(tool.GetSnappedItem(), nullptr);
  tool.DetachView();
  EXPECT_EQ(tool.SnapPoint(&view, CCoord(3, 0.3f), message), 0);
  EXPECT_EQ(tool.GetSnapResult()->item, nullptr);
  EXPECT_EQ(tool.GetSnapResult()->hasItem, 0);
  EXPECT_EQ(tool.GetSnapResult()->itemReference, "");
}

TEST(LastSnapRecord, StartsWithNothingSnapped) {
  FakeCadView view;
  EXPECT_EQ(view.GetSnapMode(), kSnapKindNone);
  EXPECT_FLOAT_EQ(view.GetSnapPoint().x, 0.0f);
  EXPECT_FLOAT_EQ(view.GetSnapPoint().y, 0.0f);
  EXPECT_EQ(view.GetSnapText(), "");
  LastSnapRecord record;
  record.SetText("(XORD(a),YORD(b))");
  std::string text;
  record.GetText(text);
  EXPECT_EQ(text, "(XORD(a),YORD(b))");
}

TEST(VariableWarnings, AWorkspaceWithRoomGivesNoWarning) {
  engine::testing::TreeWorkspace design;
  struct Handler : CMessageHandler {
    int shown = 0;
    int ShowMessage(const std::string&, int, CWnd*) override { return ++shown; }
  } handler;
  EXPECT_FALSE(WarnTooManyVariables(&design.workspace, &handler));
  EXPECT_EQ(handler.shown, 0);
}

// The questions about variables, answered by a script of message boxes.
class VariableQuestions : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  engine::testing::TreeWorkspace design;
};

TEST_F(VariableQuestions, UndefinedVariablesMayBeDefinedWhileThereIsRoom) {
  struct Case {
    int answer;
    bool defined;
  };
  for (const Case c : {Case{IDYES, true}, Case{IDNO, false}}) {
    pal_test::ModalScript script;
    script.expectMessageBox("These variables are not defined. Define them now?", c.answer);
    EXPECT_EQ(AskDefineUndefinedVariables(&design.workspace, "A1, B2"), c.defined);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_NE(script.seen()[0].find("A1, B2"), std::string::npos) << script.seen()[0];
    EXPECT_EQ(script.pending(), 0u);
  }
}

TEST_F(VariableQuestions, WithTooManyVariablesTheUserIsNeverOfferedToDefineThem) {
  design.workspace.variables.store.topLevelCounter = 6384;  // the store is nearly full
  struct Handler : CMessageHandler {
    std::vector<std::string> texts;
    int ShowMessage(const std::string& text, int, CWnd*) override {
      texts.push_back(text);
      return 1;
    }
  } handler;
  EXPECT_TRUE(WarnTooManyVariables(&design.workspace, &handler));
  EXPECT_EQ(handler.texts, std::vector<std::string>{"The design contains too many workspace variables."});
  EXPECT_TRUE(WarnTooManyVariables(&design.workspace, nullptr));  // without a handler: only the answer

  // Even a Yes to the box does not define anything: it only says why not.
  pal_test::ModalScript script;
  script.expectMessageBox("The workspace is nearly full. These variables cannot be defined: A1", IDYES);
  EXPECT_FALSE(AskDefineUndefinedVariables(&design.workspace, "A1"));
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DragTool, RebuildWarningsNameTheGeometryARebuildMayMove) {
  const std::string head = "The snap point is unreliable when rebuilding: ";
  EXPECT_EQ(RebuildWarningText(0), "");
  EXPECT_EQ(RebuildWarningText(9), head + "Hatch");
  EXPECT_EQ(RebuildWarningText(10), head + "Detail");
  EXPECT_EQ(RebuildWarningText(11), head + "Line type label");
  EXPECT_EQ(RebuildWarningText(-3), head + "Line type label");
}

}  // namespace drag_tool_test
}  // namespace

namespace {
namespace drag_tool_test {

// A 3D view over the same window.
class ScreenView3D : public ScreenView {
 public:
  bool Is3DView() const override { return true; }
};

TEST_F(DragTool, InA3DViewAMoveAsksForTheHighlightAndDrawsNoSnapMarkers) {
  fold::newScene3D(&design.workspace.scene3d);
  ScreenView3D view3D;
  view3D.workspace = &design.workspace;
  view3D.plotContext = &output;
  ProbeTool tool3D;
  ASSERT_EQ(tool3D.Start(&view3D), 1);
  engine::clearEngineLastError();
  const CCoord end = view3D.DesignToDevice(CCoord(10, 0));
  tool3D.OnMouseMove(&view3D, 0, CPoint(static_cast<int>(end.x), static_cast<int>(end.y)));
  // No 2D snap runs: nothing is picked and nothing is drawn; the highlight
  // under the point is asked for and, over an empty scene, finds nothing
  // without refusing.
  EXPECT_EQ(tool3D.GetSnappedItem(), nullptr);
  for (int y = 0; y < kWindow; ++y)
    for (int x = 0; x < kWindow; ++x) ASSERT_EQ(view3D.screen.GetPixel(x, y), 0u) << x << "," << y;
  EXPECT_EQ(std::string(engine::engineLastErrorCode().data(), 6), "      ");
  EXPECT_EQ(fold::sceneOf(&design.workspace)->hovers, nullptr);
  tool3D.End();
  engine::freeScene3D(&design.workspace.scene3d);
}

}  // namespace drag_tool_test
}  // namespace
