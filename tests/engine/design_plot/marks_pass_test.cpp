// The marks pass of the item plotter and the marks of one line: which marks
// the display settings ask for, and which lines get none.
#include "engine/design_plot/line_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "pal/gdi/recording_dc.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace marks_pass_test {

// Counts the drawing calls that marks add on a recording screen device, first for single items and
// then through the whole item plotter. The single-item tests call the marks code directly and
// mostly compare counts, since one mark may take several calls. The last test plots a section with
// marks off, on, and on while drawing is locked. The display settings live in the view and are
// read at each draw, so a test changes them between draws.
LineItem* arcOf(float sweep) {
  LineItem* arc = testkit::line({60, 50}, {60, 50}, {.type = 1, .number = 100});
  SegmentGeom& g = arc->geometry;
  g.centre = {50, 50};
  g.radius = 10;
  g.sweep = sweep;
  g.length = 10 * std::fabs(sweep);
  g.end = {50 + 10 * std::cos(sweep), 50 + 10 * std::sin(sweep)};
  return arc;
}

class MarksPass : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    // Starting from default globals keeps settings of earlier tests, such as a locked draw, out of
    // the counts.
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayHeight = 400;
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
  }
  void TearDown() override { plotGlobals() = saved; }
  // Drawing calls made for the marks of the item.
  int marksOf(const Item& item) {
    dc.clear();
    drawLineMarks(view.get(), plot.get(), view->display1, &item, "", 0, 1);
    // Buffered lines reach the device only when the surface is flushed, so the calls are counted
    // after this.
    plot->surface->Flush();
    return dc.count("Polyline") + dc.count("LineTo") + dc.count("TextOut") + dc.count("FillRect");
  }
  testing::StatusGuard guard;
  PlotGlobals saved;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  // The plot's surface is built on the address of this device. The device is declared first so
  // that it outlives the plot.
  pal::RecordingDc dc{400, 400};
  std::unique_ptr<PlotContext> plot;
};

TEST_F(MarksPass, OnlyArcsBeyondThreeQuartersOfATurnShowTheirCentreCross) {
  view->display1.showArcCentres = 1;
  // The limit of 1.5π, about 4.712, lies between 4.7 and 4.8.
  ItemListPtr wide(arcOf(4.8f)), narrow(arcOf(4.7f)), backwards(arcOf(-4.8f));
  EXPECT_GT(marksOf(*wide), 0);
  EXPECT_GT(marksOf(*backwards), 0);
  EXPECT_EQ(marksOf(*narrow), 0);
}

TEST_F(MarksPass, HiddenLinesAndTinyLinesGetNoDirectionArrow) {
  view->display1.showDirection = 1;
  ItemListPtr plain(testkit::line({10, 10}, {30, 10}, {.type = 1, .number = 100}));
  const int arrow = marksOf(*plain);
  EXPECT_GT(arrow, 0);
  for (int16_t type : {99, 215}) {
    ItemListPtr hidden(testkit::line({10, 10}, {30, 10}, {.type = type, .number = 100}));
    EXPECT_EQ(marksOf(*hidden), 0) << type;
  }
  ItemListPtr tiny(testkit::line({10, 10}, {10.004f, 10}, {.type = 1, .number = 100}));
  // The line is 0.004 long. The check asks only for fewer calls than a full arrow, not for none.
  EXPECT_LT(marksOf(*tiny), arrow);
}

TEST_F(MarksPass, ABezierWhoseEndsNearlyMeetGetsNoDirectionArrow) {
  view->display1.showDirection = 1;
  auto* open = newItemOf<BezierItem>();
  open->start = {10, 10};
  open->control1 = {20, 30};
  open->control2 = {40, 30};
  open->end = {50, 10};
  ItemListPtr openOwned(open);
  // The copy has the same control points, and moving its end leaves the open curve as it was. The
  // two then differ only in whether the ends meet, so a difference in the counts comes from that.
  auto* closed = static_cast<BezierItem*>(copyItem(open));
  closed->end = closed->start;
  ItemListPtr closedOwned(closed);
  view->display1.showEndPoints = 0;
  const int withArrow = marksOf(*open);
  const int withoutArrow = marksOf(*closed);
  EXPECT_GT(withArrow, withoutArrow);
}

TEST_F(MarksPass, ThePlotterRunsTheMarksPassUnlessDrawingIsSimplified) {
  t.add(testkit::line({10, 10}, {90, 10}, {.type = 1, .number = 100}));
  ItemFilter filter;
  initItemFilter(&filter);
  ItemPlotRequest r;
  r.cursor = &t.workspace.currentSection;
  r.filter = &filter;
  r.settings = &view->display1;
  // Each run clears the record and plots the section again through the same request.
  auto drawn = [&]() {
    dc.clear();
    plotItems(&t.workspace, view.get(), plot.get(), r);
    return dc.count("Polyline") + dc.count("LineTo") + dc.count("FillRect");
  };
  const int itemsOnly = drawn();
  // The request holds a pointer to these settings, so the change takes effect without filling it
  // in again.
  view->display1.showLineMarks = 1;
  view->display1.showDirection = 1;
  EXPECT_GT(drawn(), itemsOnly);
  // Both mark settings stay on, so falling back to the first count shows that the lock alone
  // suppresses the marks.
  plotGlobals().lockedDraw = 1;
  EXPECT_EQ(drawn(), itemsOnly);
  resetItemFilter(&filter);
}

}  // namespace marks_pass_test
}  // namespace
}  // namespace engine
