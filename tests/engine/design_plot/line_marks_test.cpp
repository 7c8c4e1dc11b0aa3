// The marks of lines and Bezier curves: which marks each device gets, the
// centre cross of nearly full circles, mid-point marks and direction arrows.
#include "engine/design_plot/line_marks.h"
#include "engine/design_plot/item_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace {
namespace line_marks_test {

using namespace engine;
using plotting_test::FakeDriver;

// Draws lines, arcs and Bezier curves through the marks code and checks which strokes or filled
// rectangles come out. Each test builds an item, switches on one kind of mark in the settings and
// lets the fixture draw it on a fake driver that records vectors. The last test uses a screen view
// on a recording device instead, because point marks are drawn only there. The plot globals choose
// the device as well as the plot's mode, so the fixture saves them first and puts them back after
// each test.
ItemPtrOf<LineItem> lineItem(const SegmentGeom& g, int16_t type = 1) {
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  line->geometry = g;
  line->typeCode = type;
  return line;
}

// The arc starts at angle 0 on a circle of radius 10 round (50, 50). The sweep keeps its sign,
// while the length is taken from its absolute value. A sweep of 4.8 or -4.8 gives length 48,
// ending near (50.9, 40.0) or (50.9, 60.0).
SegmentGeom arcOfSweep(float sweep) {
  SegmentGeom g;
  g.radius = 10.0f;
  g.centre = {50.0f, 50.0f};
  g.start = {60.0f, 50.0f};
  g.end = {static_cast<float>(50 + 10 * std::cos(sweep)), static_cast<float>(50 + 10 * std::sin(sweep))};
  g.sweep = sweep;
  g.length = 10.0f * std::fabs(sweep);
  return g;
}

struct LineMarks : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals().plotDevice = kPlotDeviceDriver;
    plot.reset(newPlotContext());
    plot->mode = kDeviceModeDriver;
    plot->driver = plotting_test::handleOn(*driver);
    plot->clipBox = BoundingBox{0.0f, 1000.0f, 0.0f, 1000.0f};
  }
  void TearDown() override { plotGlobals() = saved; }
  size_t vectorsFor(const Item& item) {
    // Clearing first makes the returned count belong to this item alone. The vectors stay in the
    // driver afterwards, so a test can go on to check their coordinates.
    driver->vectors.clear();
    drawLineMarks(nullptr, plot.get(), settings, &item, "", 1, 7);
    return driver->vectors.size();
  }
  PlotGlobals saved;
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  // Declared after the driver, so the plot is destroyed first, while the fake it draws on still
  // exists.
  std::unique_ptr<PlotContext> plot;
  ViewDisplayOptions settings;
};

TEST_F(LineMarks, CentreCrossOnlyBeyondThreeQuartersOfATurn) {
  settings.showArcCentres = 1;
  // Three quarters of a turn is 1.5π, about 4.712 radians, so 4.8 lies just beyond the limit and
  // 4.7 just short of it. The negative sweep shows that direction does not matter.
  EXPECT_GT(vectorsFor(*lineItem(arcOfSweep(4.8f))), 0u);
  EXPECT_GT(vectorsFor(*lineItem(arcOfSweep(-4.8f))), 0u);
  EXPECT_EQ(vectorsFor(*lineItem(arcOfSweep(4.7f))), 0u);
}

TEST_F(LineMarks, DirectionArrowIsTwoStrokesToATipSixtyPercentAlong) {
  settings.showDirection = 1;
  settings.showEndPoints = 1;  // screen marks: none on a driver
  ASSERT_EQ(vectorsFor(*lineItem(straightSegment({0, 50}, {10, 50}))), 2u);
  // The first stroke ends at the tip and the second starts there, so the head is drawn side, tip,
  // side. On this line from x 0 to 10 the tip is at 6.
  EXPECT_NEAR(driver->vectors[0].end.x, 6.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(driver->vectors[1].start.x, 6.0f, testkit::kComputedTolerance);
  // The head is 1.2 × the symbol size (2.6) long, its sides 0.3 of that apart.
  EXPECT_NEAR(driver->vectors[0].start.x, 6.0f - 3.12f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::fabs(driver->vectors[0].start.y - 50.0f), 0.936f, testkit::kComputedTolerance);
  // Lines of types 99 and 215 get no arrow although they are long enough for one.
  for (int16_t never : {99, 215}) EXPECT_EQ(vectorsFor(*lineItem(straightSegment({0, 0}, {10, 0}), never)), 0u);
  // No longer than a quarter of the head: no arrow.
  EXPECT_EQ(vectorsFor(*lineItem(straightSegment({0, 0}, {0.78f, 0}))), 0u);
  // A length of 0.2 is below the 0.78 limit, so only the forcing argument brings out the arrow.
  // The call bypasses vectorsFor, whose last run left the vectors empty, so the count of 2 is this
  // arrow's own.
  SegmentGeom tiny = straightSegment({0, 50}, {0.2f, 50});
  drawDirectionArrow(nullptr, plot.get(), tiny, true, 7);
  EXPECT_EQ(driver->vectors.size(), 2u);  // forced
}

TEST_F(LineMarks, BezierArrowUnlessTheCurveCloses) {
  settings.showDirection = 1;
  ItemPtrOf<BezierItem> b(newItemOf<BezierItem>());
  b->start = {0, 0};
  b->control1 = {0, 10};
  b->control2 = {10, 10};
  b->end = {10, 0};
  EXPECT_EQ(vectorsFor(*b), 2u);
  // The limit is 0.3 × 2.6 = 0.78, and the ends are now only 0.5 apart.
  b->end = {0.5f, 0};  // within 0.3 × 2.6 of the start
  EXPECT_EQ(vectorsFor(*b), 0u);
  Point2D p1;
  Point2D p2;
  // The control points are evenly spaced, so x is 0.003 times the parameter: 0.5 gives 0.0015 and
  // 0.7 gives 0.0021, the two sides of 0.6.
  curvePointsAround(0.6f, {Point2D{0, 0}, Point2D{0.001f, 0}, Point2D{0.002f, 0}, Point2D{0.003f, 0}}, p1, p2);
  EXPECT_NEAR(p1.x, 0.0015f, testkit::kRoundingTolerance);  // ends and legs this short step 0.1 either way
  EXPECT_NEAR(p2.x, 0.0021f, testkit::kRoundingTolerance);
}

TEST_F(LineMarks, PointMarksAreScreenOnlyAndSkipTinyMidPoints) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  pal::RecordingDc dc(200, 200);
  EngineViewPtr view{newEngineView()};
  view->displayWidth = 200;
  view->displayHeight = 200;
  view->plot = newPlotContext();
  view->plot->surface->deviceContext = &dc;
  view->plot->mode = kDeviceModeScreen;
  settings.showMidPoints = 1;
  drawLineMarks(view.get(), view->plot, settings, lineItem(straightSegment({1, 1}, {1.004f, 1}), 1).get(), "", 1, 7);
  EXPECT_EQ(dc.count("FillRect"), 0);
  drawLineMarks(view.get(), view->plot, settings, lineItem(straightSegment({1, 1}, {11, 1}), 1).get(), "", 1, 7);
  EXPECT_EQ(dc.count("FillRect"), 1);
  dc.clear();
  // With mid-points off and the record cleared, the two rectangles counted next can only be end
  // marks.
  settings.showMidPoints = 0;
  settings.showEndPoints = 1;
  drawLineMarks(view.get(), view->plot, settings, lineItem(straightSegment({1, 1}, {11, 1}), 1).get(), "", 1, 7);
  EXPECT_EQ(dc.count("FillRect"), 2);  // the end point, then the start
}

}  // namespace line_marks_test
}  // namespace
