// Single items drawn by the plot-context output into an image: where line
// pixels land, the dash phase of composite line types, pen values, arcs and
// raster images placed on a bitmap output (1 mm a pixel, y up from row 99).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/images/raster_image.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/raster_plot.h"
#include "engine/plot_output/screen_output.h"
#include "pal/qt_gdi/raster_dc.h"

namespace {
namespace plot_output_pixels_test {

using namespace engine;
using pal::COLORREF;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

struct PlotPixels : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceBitmap;  // slot 1 is black, slot 0 white
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = BoundingBox{0.0f, 99.0f, 0.0f, 99.0f};
    plot->viewBox = plot->clipBox;
    view.displayWidth = 100;
    view.displayHeight = 100;
  }
  void TearDown() override {
    plotGlobals() = saved;
    engineStatus().statusCode.clear();
  }
  // Row y from x0 to x1 (inclusive) as '#' (black), '.' (white), '?' (other).
  std::string row(int y, int x0, int x1) const {
    std::string text;
    for (int x = x0; x <= x1; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      text += c == kBlack ? '#' : c == kWhite ? '.' : '?';
    }
    return text;
  }
  void line(float x0, float y0, float x1, float y1, int32_t penCode) {
    drawStyledLine(&view, plot.get(), straightSegment(Point2D{x0, y0}, Point2D{x1, y1}), penCode);
    plot->surface->Flush();
  }
  PlotGlobals saved;
  pal::RasterDc dc{100, 100};
  EngineView view;
  std::unique_ptr<PlotContext> plot;
};

TEST_F(PlotPixels, PlotPointsMapToDevicePixels) {
  EXPECT_EQ(mapPlotPoint(&view, Point2D{0, 0}).y, 99);  // bitmap output
  plotGlobals().plotDevice = kPlotDeviceScreen;
  view.displayHeight = 300;
  const pal::POINT p = mapPlotPoint(&view, Point2D{0, 0});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 300);
  const pal::POINT q = mapPlotPoint(&view, Point2D{2.9f, 29.0f});
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 200);
  plotGlobals().plotDevice = kPlotDevicePng;
  EXPECT_EQ(mapPlotPoint(&view, Point2D{3.6f, 0.4f}).x, 4);
  EXPECT_EQ(mapPlotPoint(&view, Point2D{3.6f, 0.4f}).y, 300);
}

// A coordinate read from a design can be far beyond any device: it is clipped
// to the device's range, never wrapped through 32 bits, and a line towards
// it keeps its direction where it shows.
TEST_F(PlotPixels, HugeCoordinatesAreClippedNotWrapped) {
  constexpr int32_t kLimit = 1 << 26;
  const pal::POINT far = mapPlotPoint(&view, Point2D{3e9f, -3e9f});
  EXPECT_EQ(far.x, kLimit);
  EXPECT_EQ(far.y, kLimit);
  EXPECT_EQ(mapPlotPoint(&view, Point2D{-1e30f, 1e30f}).x, -kLimit);
  EXPECT_EQ(mapPlotPoint(&view, Point2D{std::nanf(""), 0}).x, 0);
  EXPECT_EQ(screenArcPieces(3e30f, 6.0f), 100);
  EXPECT_EQ(screenArcPieces(24.0f, 1.0f), 7);
  // Slope one half from (10, 10): at x = 50 the line is at y = 30, row 69.
  line(10, 10, 10 + 1e10f, 10 + 0.5e10f, 1);
  EXPECT_EQ(row(69, 50, 50), "#");
  EXPECT_EQ(row(49, 50, 50), ".");
}

TEST_F(PlotPixels, PlainLineLandsOnItsRow) {
  line(10, 50, 30, 50, 1);  // slot 1 solid; the end pixel is left out
  EXPECT_EQ(row(49, 8, 32), "..####################...");
  EXPECT_EQ(row(48, 8, 32), std::string(25, '.'));
}

TEST_F(PlotPixels, CompositeDashPhaseOnTheDevice) {
  // Pen code 1101: slot 1, short dashes (H = 1), two-tick pattern (T = 1).
  // On 100 mm the first dash is [0, 5] and the second [10, 22], drawn as the
  // short dashes [10, 14] and [18, 22] with the gap between them empty.
  line(0, 50, 100, 50, 1101);
  EXPECT_EQ(row(49, 0, 4), "#####");
  EXPECT_EQ(row(49, 10, 13), "####");
  EXPECT_EQ(row(49, 14, 17), "....");
  EXPECT_EQ(row(49, 18, 21), "####");
  // The ticks of the symbol lie along the path in the gap [5, 10].
  EXPECT_EQ(row(49, 6, 6), "#");
}

TEST_F(PlotPixels, WidePenSlotsDrawThreePixelsWide) {
  // Pen value 285: slot 28, that is slot 1 drawn with a 3-pixel pen.
  drawSegmentOnSurface(*plot->surface, &view, straightSegment(Point2D{10, 50}, Point2D{40, 50}), 285);
  plot->surface->Flush();
  // The digit 5 keeps a dash pattern: look at a drawn column.
  const size_t x = row(49, 10, 39).find('#');
  ASSERT_NE(x, std::string::npos);
  const int column = 10 + static_cast<int>(x) + 1;
  EXPECT_EQ(row(48, column, column) + row(49, column, column) + row(50, column, column), "###");
  EXPECT_EQ(row(46, 10, 39) + row(52, 10, 39), std::string(60, '.'));
}

TEST_F(PlotPixels, EraseModeDrawsInTheBackground) {
  line(10, 50, 40, 50, 1);
  ASSERT_EQ(row(49, 20, 20), "#");
  plot->eraseMode = 1;
  line(10, 50, 40, 50, 1);
  EXPECT_EQ(row(49, 10, 40), std::string(31, '.'));
}

TEST_F(PlotPixels, ArcsAreChainsOnTheCircle) {
  SegmentGeom circle;
  circle.radius = 30.0f;
  circle.centre = Point2D{50, 50};
  circle.start = circle.end = Point2D{50, 20};
  circle.sweep = static_cast<float>(2 * M_PI);
  circle.length = static_cast<float>(60 * M_PI);
  EXPECT_EQ(screenArcPieces(99.0f, static_cast<float>(M_PI)), 38);
  EXPECT_EQ(screenArcPieces(5000.0f, static_cast<float>(M_PI)), 100);
  drawStyledLine(&view, plot.get(), circle, 1);
  plot->surface->Flush();
  EXPECT_NE(row(49, 78, 81).find('#'), std::string::npos);  // rightmost point
  EXPECT_NE(row(19, 48, 52).find('#'), std::string::npos);  // top
  EXPECT_EQ(dc.GetPixel(50, 49), kWhite);  // centre
}

// A 10 x 10 RGB image in four quadrants: red, green (top), blue, black.
ImageItem* quadrantImage() {
  ImageItem* image = newRasterImage(10, 10, 24, 100, 2);
  uint8_t* px = image->pixels->pixels.data();
  const int stride = image->pixels->bytesPerRow;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      uint8_t* p = px + r * stride + 3 * c;
      const std::array<uint8_t, 3> colour = r < 5 ? (c < 5 ? std::array<uint8_t, 3>{255, 0, 0}
                                                           : std::array<uint8_t, 3>{0, 255, 0})
                                                   : (c < 5 ? std::array<uint8_t, 3>{0, 0, 255}
                                                            : std::array<uint8_t, 3>{0, 0, 0});
      std::memcpy(p, colour.data(), 3);
    }
  }
  image->pixels->pixelsValid = true;
  return image;
}

void placeImage(ImageItem& image, Point2D bl, Point2D br, Point2D tl, Point2D tr) {
  image.corners = {bl, br, tl, tr};
}

TEST_F(PlotPixels, PlacedImageShowsItsQuadrants) {
  ItemPtrOf<ImageItem> image(quadrantImage());
  placeImage(*image, {20, 20}, {40, 20}, {20, 40}, {40, 40});
  drawImageItem(nullptr, &view, plot.get(), ClipRecord{}, *image);
  EXPECT_EQ(dc.GetPixel(25, 99 - 35), 0x0000FFu);  // red (0x00BBGGRR)
  EXPECT_EQ(dc.GetPixel(35, 99 - 35), 0x00FF00u);  // green
  EXPECT_EQ(dc.GetPixel(25, 99 - 25), 0xFF0000u);  // blue
  EXPECT_EQ(dc.GetPixel(35, 99 - 25), kBlack);
  EXPECT_EQ(dc.GetPixel(15, 99 - 30), kWhite);     // outside the image
  EXPECT_EQ(dc.GetPixel(45, 99 - 30), kWhite);
  EXPECT_EQ(dc.GetPixel(30, 99 - 45), kWhite);
}

TEST_F(PlotPixels, TurnedImageFollowsItsCorners) {
  // Turned a quarter: the top-left corner (red) is now at the bottom left.
  ItemPtrOf<ImageItem> image(quadrantImage());
  placeImage(*image, {40, 20}, {40, 40}, {20, 20}, {20, 40});
  drawImageItem(nullptr, &view, plot.get(), ClipRecord{}, *image);
  EXPECT_EQ(dc.GetPixel(25, 99 - 25), 0x0000FFu);  // red
  EXPECT_EQ(dc.GetPixel(25, 99 - 35), 0x00FF00u);  // green
  EXPECT_EQ(dc.GetPixel(35, 99 - 25), 0xFF0000u);  // blue
}

TEST_F(PlotPixels, ImagesAreNotDrawnInEraseModeOrWithAnEmptyClip) {
  ItemPtrOf<ImageItem> image(quadrantImage());
  placeImage(*image, {20, 20}, {40, 20}, {20, 40}, {40, 40});
  plot->eraseMode = 1;
  drawImageItem(nullptr, &view, plot.get(), ClipRecord{}, *image);
  EXPECT_EQ(dc.GetPixel(25, 99 - 35), kWhite);
  plot->eraseMode = 0;
  // A closed clip outline without area: clipping is active, nothing is left.
  ItemPtrOf<LineItem> there(newItemOf<LineItem>());
  there->geometry = straightSegment(Point2D{0, 30}, Point2D{99, 30});
  ItemPtrOf<LineItem> back(newItemOf<LineItem>());
  back->geometry = straightSegment(Point2D{99, 30}, Point2D{0, 30});
  there->next = back.get();
  drawImageItem(nullptr, &view, plot.get(), ClipRecord{there.get(), true}, *image);
  there->next = nullptr;
  EXPECT_EQ(dc.GetPixel(25, 99 - 30), kWhite);
}

TEST_F(PlotPixels, ClipOutlineCutsTheImage) {
  ItemPtrOf<ImageItem> image(quadrantImage());
  placeImage(*image, {20, 20}, {40, 20}, {20, 40}, {40, 40});
  // A square (0, 0)-(30, 99), counter-clockwise.
  const std::array<Point2D, 4> p{Point2D{0, 0}, Point2D{30, 0}, Point2D{30, 99}, Point2D{0, 99}};
  Item* outline = nullptr;
  Item** tail = &outline;
  for (int i = 0; i < 4; ++i) {
    auto* l = newItemOf<LineItem>();
    l->geometry = straightSegment(p[i], p[(i + 1) % 4]);
    *tail = l;
    tail = &l->next;
  }
  drawImageItem(nullptr, &view, plot.get(), ClipRecord{outline, true}, *image);
  freeItemList(&outline);
  EXPECT_EQ(dc.GetPixel(25, 99 - 35), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(35, 99 - 35), kWhite);
}

}  // namespace plot_output_pixels_test
}  // namespace
