// The engine's screen surface drawing into an image: the pixels that come
// out of XOR feedback, dashes, fills, marks and raster rows.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "pal/qt_gdi/raster_dc.h"

namespace {
namespace surface_pixels_test {

using namespace engine;
using pal::COLORREF;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

struct SurfacePixels : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceBitmap;  // slot 1 is black
  }
  void TearDown() override { plotGlobals() = saved; }
  // The pixels of row y from x0 to x1 (inclusive) as '#' (black) and '.'.
  std::string row(int y, int x0, int x1) const {
    std::string text;
    for (int x = x0; x <= x1; ++x) text += dc.GetPixel(x, y) == kBlack ? '#' : '.';
    return text;
  }
  PlotGlobals saved;
  pal::RasterDc dc{64, 48};
  CScreenPlot surface{&dc};
};

TEST_F(SurfacePixels, DrawingTwiceInXorModeGivesBackTheImage) {
  surface.FillRectColour(0x2040C0, 10, 10, 40, 30);
  surface.SetItemColour(1);
  surface.AddSegment(0, 47, 63, 0);
  surface.Flush();
  const QImage before = dc.image().copy();

  surface.BeginRubberBand();
  surface.SelectXorPen();
  surface.SetDrawMode(1);
  auto drawFeedback = [&] {
    surface.AddSegment(5, 5, 50, 5);
    surface.AddSegment(50, 5, 50, 40);
    surface.AddSegment(50, 40, 5, 5);
    surface.AddSegment(20, 0, 20, 47);
    surface.Flush();
  };
  drawFeedback();
  EXPECT_NE(dc.image(), before);
  drawFeedback();
  EXPECT_EQ(dc.image(), before);
}

TEST_F(SurfacePixels, DashesHaveTheLengthsOfTheirPattern) {
  surface.SetItemColour(1);
  struct Case {
    int pattern;
    const char* pixels;  // x = 0..30 on the line
  };
  const Case cases[] = {
      {1, "######......######......######."},
      {2, "##########...###...##########.."},
      {3, "###...###...###...###...###...."},
      {4, "###.........###.........###...."},
  };
  int y = 2;
  for (const Case& c : cases) {
    surface.SetDashPattern(c.pattern);
    surface.AddSegment(0, y, 30, y);
    surface.Flush();
    EXPECT_EQ(row(y, 0, 30), c.pixels) << "pattern " << c.pattern;
    y += 4;
  }
}

TEST_F(SurfacePixels, ADashedLineDrawnBackwardsShowsTheSameDashes) {
  surface.SetItemColour(1);
  surface.SetDashPattern(1);
  surface.AddSegment(3, 10, 40, 10);
  surface.AddSegment(40, 20, 3, 20);
  surface.Flush();
  // The dashes line up from the origin; only the end pixel that a line
  // leaves out differs between the two directions.
  EXPECT_EQ(row(10, 4, 39), row(20, 4, 39));
  EXPECT_EQ(row(10, 0, 13), "...###......##");
}

TEST_F(SurfacePixels, ACollectedFillCoversItsOutlineOnly) {
  surface.SetItemColour(1);
  surface.BeginFill();
  surface.AddSegment(10, 10, 30, 10);
  surface.AddSegment(30, 10, 30, 30);
  surface.AddSegment(30, 30, 10, 10);
  surface.EndFill();
  EXPECT_EQ(dc.GetPixel(25, 15), kBlack);   // inside the triangle
  EXPECT_EQ(dc.GetPixel(12, 25), kWhite);   // beside it
  EXPECT_EQ(dc.GetPixel(31, 20), kWhite);
}

TEST_F(SurfacePixels, PointMarksAndRasterRows) {
  surface.DrawPointMark(20, 20, 1);  // a filled square in the mark colour
  EXPECT_EQ(dc.GetPixel(18, 18), kBlack);
  EXPECT_EQ(dc.GetPixel(21, 21), kBlack);
  EXPECT_EQ(dc.GetPixel(23, 23), kWhite);

  const std::vector<uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255};
  surface.DrawRasterRow(40, 5, rgb.data(), 3);
  EXPECT_EQ(dc.GetPixel(5, 40), pal::RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(6, 40), pal::RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(7, 40), pal::RGB(0, 0, 255));
}

TEST_F(SurfacePixels, ARowLongerThanItsBufferIsDrawnWholeAndClippedToTheImage) {
  pal::RasterDc wide(kRasterRowPixels + 200, 2);
  CScreenPlot onWide(&wide);
  const int count = kRasterRowPixels + 500;  // beyond the buffer and the image
  std::vector<uint8_t> rgb(static_cast<size_t>(count) * 3, 0);
  onWide.DrawRasterRow(1, 0, rgb.data(), count);
  EXPECT_EQ(wide.GetPixel(0, 1), kBlack);
  EXPECT_EQ(wide.GetPixel(kRasterRowPixels + 199, 1), kBlack);  // past the first piece
  EXPECT_EQ(wide.GetPixel(kRasterRowPixels + 199, 0), kWhite);
}

}  // namespace surface_pixels_test
}  // namespace
