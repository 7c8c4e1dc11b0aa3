// Image items on a plot driver and the image-coordinate arithmetic of the
// row scan.
#include "engine/plot_output/raster_plot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/images/raster_image.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/plot_output/fake_driver.h"
#include "testkit/geometry_kit.h"

namespace {
namespace raster_plot_test {

using namespace engine;
using plotting_test::FakeDriver;

TEST(ImageCoordinates, ParallelEdgesRunLinearly) {
  ImageAxis columns;
  ImageAxis rows;
  imageAxes({Point2D{0, 0}, Point2D{100, 0}, Point2D{0, 50}, Point2D{100, 50}}, 200, 10, columns, rows);
  EXPECT_FALSE(columns.hasVanishingPoint);
  EXPECT_NEAR(imageCoordinate(columns, Point2D{50, 20}), 100.0, testkit::kComputedTolerance);
  EXPECT_NEAR(imageCoordinate(columns, Point2D{25, 0}), 50.0, testkit::kComputedTolerance);
  EXPECT_NEAR(imageCoordinate(rows, Point2D{50, 50}), 0.0,
              testkit::kComputedTolerance);  // row 0 at the top edge
  EXPECT_NEAR(imageCoordinate(rows, Point2D{50, 10}), 8.0, testkit::kComputedTolerance);
  // Limited to the image: at most count - 0.1, never negative.
  EXPECT_NEAR(imageCoordinate(columns, Point2D{150, 20}), 199.9, testkit::kComputedTolerance);
  EXPECT_EQ(imageCoordinate(columns, Point2D{-10, 20}), 0.0);
}

TEST(ImageCoordinates, ConvergingEdgesUseTheVanishingPoint) {
  // A trapezoid: bottom 0..100, top 25..75; rows converge towards y = 100.
  ImageAxis columns;
  ImageAxis rows;
  imageAxes({Point2D{0, 0}, Point2D{100, 0}, Point2D{25, 50}, Point2D{75, 50}}, 10, 10, columns, rows);
  ASSERT_TRUE(rows.hasVanishingPoint);
  EXPECT_NEAR(rows.vanishingPoint.y, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(imageCoordinate(rows, Point2D{50, 50}), 0.0, testkit::kComputedTolerance);
  EXPECT_NEAR(imageCoordinate(rows, Point2D{50, 0.001f}), 9.9, testkit::kChainedTolerance);
  // Halfway down the trapezoid: Q1 on the top edge, Q2 on the bottom, D = 50,
  // v = -50 (V lies above), t = 25, w = (v / D - 1) N = -20:
  // w v / (v - t) - w = 20 - 13.33, so the picture's rows crowd towards V.
  EXPECT_NEAR(imageCoordinate(rows, Point2D{50, 25}), 20.0 - 1000.0 / 75.0, testkit::kChainedTolerance);
  EXPECT_FALSE(columns.hasVanishingPoint);
}

TEST(ImageCoordinates, RowSpanOfALoop) {
  const std::vector<SegmentGeom> square{straightSegment(Point2D{0, 0}, Point2D{10, 0}),
                                        straightSegment(Point2D{10, 0}, Point2D{10, 10}),
                                        straightSegment(Point2D{10, 10}, Point2D{0, 10}),
                                        straightSegment(Point2D{0, 10}, Point2D{0, 0})};
  double x0 = 0;
  double x1 = 0;
  rowSpan(5.0, square, x0, x1);
  EXPECT_DOUBLE_EQ(x0, 0.0);
  EXPECT_DOUBLE_EQ(x1, 10.0);
  rowSpan(20.0, square, x0, x1);
  EXPECT_GE(x0, x1);  // nothing crosses
}

struct DriverImages : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceDriver;
    plot.reset(newPlotContext());
    plot->mode = 2;
    plot->driver = plotting_test::handleOn(*driver);
    plot->clipBox = BoundingBox{0.0f, 200.0f, 0.0f, 200.0f};
    plot->viewBox = plot->clipBox;
    image.reset(newRasterImage(100, 100, 24, 100, 2));
    image->pixels->pixelsValid = true;
    image->corners = {Point2D{10, 10}, Point2D{110, 10}, Point2D{10, 110}, Point2D{110, 110}};
  }
  void TearDown() override { plotGlobals() = saved; }
  PlotGlobals saved;
  std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
  std::unique_ptr<PlotContext> plot;
  ItemPtrOf<ImageItem> image;
};

TEST_F(DriverImages, NoRasterOutputDrawsNoImage) {
  driver->intAnswers[1411] = 0;
  drawImageItem(nullptr, nullptr, plot.get(), ClipRecord{}, *image);
  EXPECT_TRUE(driver->rows.empty());
}

TEST_F(DriverImages, PrinterRepeatsImagePixels) {
  // 600 dpi: 0.0423 mm a dot; 100 pixels over 100 mm repeat 24 times.
  driver->intAnswers[1411] = 2;
  driver->intAnswers[1415] = 1;
  driver->floatAnswers[1413] = 0.0423;
  driver->floatAnswers[1414] = 0.0423;
  drawImageItem(nullptr, nullptr, plot.get(), ClipRecord{}, *image);
  ASSERT_FALSE(driver->rows.empty());
  EXPECT_EQ(driver->rows[0].repeatX, 24);
  EXPECT_EQ(driver->rows[0].repeatY, 24);
  // Rows are scanned from the top down, in steps of 24 dots.
  EXPECT_GT(driver->rows.front().y, driver->rows.back().y);
  EXPECT_NEAR(driver->rows.size(), 100.0 / (0.0423 * 24), 2.0);
  const std::pair<int32_t, int32_t> noFills{1250, 0};
  ASSERT_FALSE(driver->intsSet.empty());
  EXPECT_EQ(driver->intsSet[0], noFills);
}

}  // namespace raster_plot_test
}  // namespace

namespace {
namespace raster_plot_test {

using namespace engine;

// A U-shaped clip outline over the image: rows through the notch draw two
// runs and leave the notch out; rows below it draw one run.
TEST_F(DriverImages, AConcaveClipOutlineLeavesItsNotchUndrawn) {
  driver->intAnswers[1411] = 2;
  driver->floatAnswers[1413] = 1.0;
  driver->floatAnswers[1414] = 1.0;
  const std::vector<Point2D> u{{0, 0}, {120, 0}, {120, 120}, {70, 120}, {70, 40}, {50, 40}, {50, 120}, {0, 120}};
  Item* outline = nullptr;
  for (size_t k = 0; k < u.size(); ++k) appendItem(&outline, testkit::line(u[k], u[(k + 1) % u.size()], testkit::kMadeLineType));
  ClipRecord clip{outline, true};
  drawImageItem(nullptr, nullptr, plot.get(), clip, *image);
  freeItemList(&outline);
  using Runs = std::vector<std::pair<int32_t, int32_t>>;
  const struct {
    int32_t y;
    Runs runs;
  } cases[] = {{80, {{10, 50}, {70, 110}}}, {20, {{10, 110}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    Runs runs;
    for (const auto& r : driver->rows)
      if (r.y == c.y) runs.emplace_back(r.x, r.x + static_cast<int32_t>(r.rgb.size() / 3) - 1);
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace raster_plot_test
}  // namespace
