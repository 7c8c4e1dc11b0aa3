// A fill clipped to a window and drawn through the screen surface stays
// inside the window and covers what the fill covers there.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/geometry_kit.h"

namespace {
namespace clipped_fill_pixels_test {

using namespace engine;

ItemListPtr polygon(std::vector<Point2D> points) {
  return ItemListPtr(testkit::polygon(points, testkit::kMadeLineType));
}

int pixel(float v) { return static_cast<int>(std::lround(v)); }

// Fills each piece of a flat fill area (plot units taken as pixels).
void drawFillArea(CScreenPlot& surface, const Item* area) {
  bool open = false;
  for (const Item* item = area; item; item = item->next) {
    if (const SectionItem* section = asSection(item); section && section->typeCode == kFillPieceClass) {
      surface.BeginFill();
      open = true;
    } else if (const LineItem* line = asLine(item)) {
      const SegmentGeom& g = line->geometry;
      surface.AddSegment(pixel(g.start.x), pixel(g.start.y), pixel(g.end.x), pixel(g.end.y));
    } else if (item->kind == ItemKind::End && open) {
      surface.EndFill();
      open = false;
    }
  }
}

TEST(ClippedFillPixels, AClippedFillStaysInsideItsWindow) {
  const PlotGlobals saved = plotGlobals();
  plotGlobals().plotDevice = kPlotDeviceBitmap;
  pal::RasterDc dc(80, 60);
  CScreenPlot surface(&dc);
  surface.SetItemColour(1);  // black on a picture

  const BoundingBox window{20, 50, 15, 40};
  // A triangle much larger than the window, cutting across it.
  ItemListPtr triangle = polygon({{0, 0}, {75, 5}, {30, 58}});
  ItemListPtr area = clipAreaToBox(identityTransform(), window, triangle.get());
  ASSERT_NE(area, nullptr);
  drawFillArea(surface, area.get());

  int inside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool black = dc.GetPixel(x, y) == 0;
      const bool inWindow = x >= 20 && x < 50 && y >= 15 && y < 40;
      if (!inWindow) {
        EXPECT_FALSE(black) << "painted outside the window at " << x << "," << y;
      }
      inside += black ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 30 * 25 / 2);  // most of the window lies in the triangle
  EXPECT_EQ(dc.GetPixel(30, 30), 0u);         // inside both
  EXPECT_EQ(dc.GetPixel(48, 38), 0xFFFFFFu);  // in the window, beyond the triangle's right side
  plotGlobals() = saved;
}

}  // namespace clipped_fill_pixels_test
}  // namespace
