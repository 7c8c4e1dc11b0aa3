// Grips of highlighted and selected items and the turned markers, checked
// on a raster surface at points worked out by hand.
#include "engine/design_plot/selection_grips.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/screen_output.h"
#include "tests/engine/design_plot/raster_view_fixture.h"

namespace engine {
namespace {
namespace selection_grips_test {

using testing::kPaper;
using testing::kSide;
using testing::line;

class SelectionGrips : public testing::RasterViewTest {
 protected:
  // Whether any pixel within r of the plot point is inked.
  bool inkNear(const pal::RasterDc& dc, Point2D p, int r) const {
    const pal::POINT c = mapPlotPoint(view.get(), p);
    for (int y = c.y - r; y <= c.y + r; ++y)
      for (int x = c.x - r; x <= c.x + r; ++x)
        if (x >= 0 && y >= 0 && x < kSide && y < kSide && dc.GetPixel(x, y) != kPaper) return true;
    return false;
  }
  pal::COLORREF pixelAt(const pal::RasterDc& dc, Point2D p, int dx = 0, int dy = 0) const {
    const pal::POINT c = mapPlotPoint(view.get(), p);
    return dc.GetPixel(c.x + dx, c.y + dy);
  }
};

// An arc of radius 1 about (29, 10) whose sweep is bisected by the upward
// direction.
LineItem* arc(float sweep) {
  LineItem* item = newItemOf<LineItem>();
  item->number = 100;
  item->typeCode = 1;
  SegmentGeom& g = item->geometry;
  const double from = M_PI / 2 - sweep / 2;
  g.radius = 1.0f;
  g.centre = Point2D{29, 10};
  g.start = Point2D{static_cast<float>(29 + std::cos(from)), static_cast<float>(10 + std::sin(from))};
  g.end = Point2D{static_cast<float>(29 + std::cos(from + sweep)), static_cast<float>(10 + std::sin(from + sweep))};
  g.sweep = sweep;
  g.length = sweep;
  return item;
}

// The end tangents of an arc meet 1 / cos(sweep / 2) from its centre along
// the bisector: an arc of sweep 2.5 gets the corner grip there with its two
// lines; one of sweep 3.0 (beyond 0.9 of a half turn) gets none, and nothing
// is drawn above its grips.
TEST_F(SelectionGrips, TangentCornerOnlyForArcsBelowNineTenthsOfAHalfTurn) {
  for (float sweep : {2.5f, 3.0f}) {
    SCOPED_TRACE(sweep);
    pal::RasterDc dc(kSide, kSide, kPaper);
    drawOn(dc);
    LineItem* item = arc(sweep);
    SectionCursor root = view->sectionCursor;
    drawItemGrips(*view->plot->surface, *item, root, identityTransform());
    flushSegmentBuffer(view.get(), view->plot);
    flush();
    const Point2D corner{29.0f, static_cast<float>(10 + 1 / std::cos(sweep / 2))};
    // The quadrant grip on top of the circle at (29, 11) reaches 2 pixels up.
    const int topGripRow = mapPlotPoint(view.get(), Point2D{29, 11}).y - 3;
    int above = 0;
    for (int y = 0; y < topGripRow; ++y)
      for (int x = 0; x < kSide; ++x) above += dc.GetPixel(x, y) != kPaper;
    if (sweep < 2.8f) {
      EXPECT_TRUE(inkNear(dc, corner, 1));
      EXPECT_GT(above, 0);
      // The line from the corner to the start passes its midpoint.
      EXPECT_TRUE(inkNear(dc, Point2D{(corner.x + item->geometry.start.x) / 2, (corner.y + item->geometry.start.y) / 2}, 1));
    } else {
      EXPECT_EQ(above, 0);
    }
    // Start, end, centre and the four quadrant points.
    for (Point2D p : {item->geometry.start, item->geometry.end, Point2D{29, 10}, Point2D{30, 10}, Point2D{28, 10},
                      Point2D{29, 9}})
      EXPECT_TRUE(inkNear(dc, p, 2));
    freeItem(reinterpret_cast<Item**>(&item));
  }
}

// The nine frame grips of a section: filled for a group section (class
// 950), hollow for a plain one; each of the nine points is marked.
TEST_F(SelectionGrips, GroupSectionsGetFilledFrameGrips) {
  for (int16_t sectionClass : {int16_t{950}, int16_t{5}}) {
    SCOPED_TRACE(sectionClass);
    pal::RasterDc dc(kSide, kSide, kPaper);
    drawOn(dc);
    SectionItem* section = newNamedSectionItem("G", 5000);
    section->typeCode = sectionClass;
    section->box = BoundingBox{10, 40, 10, 30};
    drawItemGrips(*view->plot->surface, *section, view->sectionCursor, identityTransform());
    flush();
    for (float x : {10.0f, 25.0f, 40.0f})
      for (float y : {10.0f, 20.0f, 30.0f}) EXPECT_TRUE(inkNear(dc, Point2D{x, y}, 2));
    const bool filled = pixelAt(dc, Point2D{25, 20}) != kPaper;
    EXPECT_EQ(filled, sectionClass == 950);
    EXPECT_NE(pixelAt(dc, Point2D{25, 20}, -2, -2), kPaper);
    Item* owned = section;
    freeItem(&owned);
  }
}

// Highlighted entries whose expiry value is negative get no grips; the grip
// list's entries always do.
TEST_F(SelectionGrips, NegativeExpiryHasNoGrips) {
  struct Case {
    int32_t expiry;
    bool onGripList;
    bool drawn;
  } cases[] = {{-1, false, false}, {0, false, true}, {5, false, true}, {-1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expiry);
    pal::RasterDc dc(kSide, kSide, kPaper);
    drawOn(dc);
    view->drawQueue.clear();
    view->gripList.clear();
    QueuedViewItem entry;
    entry.item.reset(line(100, {10, 10}, {40, 40}));
    entry.expiry = c.expiry;
    (c.onGripList ? view->gripList : view->drawQueue).push_back(std::move(entry));
    drawSelectionGrips(nullptr, identityTransform());
    EXPECT_EQ(inked(dc) > 0, c.drawn);
    if (c.drawn) EXPECT_TRUE(inkNear(dc, Point2D{25, 25}, 1));  // the midpoint grip
  }
}

// A turned marker: offsets in pixels, x along the direction. Pointing up,
// the start marker of a rule path ((0, 0), (3, -3), (11, 0), (3, 3)) covers
// the pixels just above its point and leaves those beside it.
TEST_F(SelectionGrips, RotatedMarkerIsFilledAlongItsDirection) {
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  constexpr pal::COLORREF kGreen = 0x00BF00;
  const Point2D at{29, 29};
  drawRotatedMarker(*view->plot->surface, view.get(), at, Point2D{0, 1}, kGreen,
                    {Point2D{0, 0}, Point2D{3, -3}, Point2D{11, 0}, Point2D{3, 3}});
  flush();
  EXPECT_EQ(pixelAt(dc, at, 0, -5), kGreen);
  EXPECT_EQ(pixelAt(dc, at, -6, 0), kPaper);
  EXPECT_EQ(pixelAt(dc, at, 6, 0), kPaper);
  EXPECT_EQ(pixelAt(dc, at, 0, 6), kPaper);
  EXPECT_NE(pixelAt(dc, at, 0, -11), kPaper);  // the tip, outlined
}

}  // namespace selection_grips_test
}  // namespace
}  // namespace engine
