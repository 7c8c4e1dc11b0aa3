// Items drawn and erased in a view between repaints, checked pixel by pixel
// on a raster surface against a full repaint of the view.
#include "engine/design_plot/single_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/geometry/segments.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "pal/qt_gdi/raster_dc.h"
#include "platform/status_codes.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace single_items_test {

constexpr int kSide = 200;  // pixels; 58 mm at 0.29 mm a pixel
constexpr pal::COLORREF kPaper = 0x000000;  // the screen background

LineItem* line(int16_t number, Point2D a, Point2D b) {
  LineItem* item = newItemOf<LineItem>();
  item->number = number;
  item->typeCode = 1;
  item->geometry = straightSegment(a, b);
  return item;
}

class SingleItems : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = plotGlobals();
    plotGlobals() = PlotGlobals{};
    plotGlobals().plotDevice = kPlotDeviceScreen;
    initEngineView(view.get());
    view->displayWidth = view->displayHeight = kSide;
    setSectionCursor(&t.workspace, t.root(), &view->sectionCursor);
    scope = std::make_unique<CurrentContextScope>(&t.workspace, view.get());
  }
  void TearDown() override {
    scope.reset();
    plotGlobals() = saved;
  }
  // The view draws on dc from now on.
  void drawOn(pal::RasterDc& dc) {
    deletePlotDevice(&view->plot);
    view->plot = newPlotContext(std::make_shared<CScreenPlot>(&dc));
    view->plot->viewBox = view->plot->clipBox = BoundingBox{0.0f, 58.0f, 0.0f, 58.0f};
  }
  void flush() { view->plot->surface->Flush(); }
  // A full repaint of the view's section onto dc.
  void repaint(pal::RasterDc& dc) {
    drawOn(dc);
    redrawViewSection(1, false, view->sectionCursor);
    flush();
  }
  static int inked(const pal::RasterDc& dc) {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += dc.GetPixel(x, y) != kPaper;
    return n;
  }
  static bool samePixels(const pal::RasterDc& a, const pal::RasterDc& b) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  }
  SectionCursor cursorAt(ItemTreeNode* section) {
    SectionCursor c;
    setSectionCursor(&t.workspace, section, &c);
    return c;
  }

  PlotGlobals saved;
  testing::StatusGuard guard;
  testing::TreeWorkspace t;
  EngineViewPtr view{newEngineView()};
  std::unique_ptr<CurrentContextScope> scope;
};

// A line added to the design and drawn alone gives the pixels a repaint of
// the whole design gives: in the view's section, one section down, and in
// a colour section of class 1005 (drawn in colour 5 as the repaint draws it).
TEST_F(SingleItems, DrawnItemMatchesAFullRepaint) {
  t.add(line(100, {5, 5}, {40, 5}));
  ItemTreeNode* below = t.addSection("SUB", 5000);
  ItemTreeNode* coloured = t.addSection("RED", 6000);
  coloured->record->sectionClass = 1005;
  struct Case {
    const char* name;
    ItemTreeNode* section;
  } cases[] = {{"view section", t.root()}, {"section below", below}, {"colour section", coloured}};
  int16_t number = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pal::RasterDc before(kSide, kSide, kPaper), incremental(kSide, kSide, kPaper), full(kSide, kSide, kPaper);
    repaint(before);
    repaint(incremental);
    LineItem* added = line(number, {5, 20.0f + number / 50.0f}, {50, 50});
    number = static_cast<int16_t>(number + 100);
    t.add(added, c.section);
    drawItemInView(cursorAt(c.section), *added, false);
    flush();
    repaint(full);
    EXPECT_GT(inked(full), inked(before));
    EXPECT_TRUE(samePixels(incremental, full));
  }
}

// Erasing a line takes its pixels away: what is left is a repaint of the
// design without it. Erasing a line also draws away the items queued on the
// view, which leaves the queue empty.
TEST_F(SingleItems, ErasedItemMatchesARepaintWithoutIt) {
  t.add(line(100, {5, 5}, {40, 5}));
  LineItem* doomed = line(200, {5, 30}, {50, 50});
  t.add(doomed);
  view->drawQueue.emplace_back();
  pal::RasterDc incremental(kSide, kSide, kPaper), full(kSide, kSide, kPaper);
  repaint(incremental);
  const int withBoth = inked(incremental);
  drawItemInView(view->sectionCursor, *doomed, true);
  flush();
  EXPECT_TRUE(view->drawQueue.empty());
  EXPECT_EQ(view->plot->eraseMode, 0);
  deleteItemByNumber(t.root(), 200);
  repaint(full);
  EXPECT_LT(inked(full), withBoth);
  EXPECT_TRUE(samePixels(incremental, full));
}

// Erasing on a device other than the screen leaves "ADVERS" and draws the
// item normally.
TEST_F(SingleItems, EraseOffTheScreenLeavesAdversAndDraws) {
  LineItem* item = line(100, {5, 5}, {40, 40});
  t.add(item);
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  view->plot->mode = kDeviceModeDriver;
  EXPECT_FALSE(setEraseMode(view->plot, true));
  EXPECT_EQ(engineStatus().statusCode, status::ADVERS);
  EXPECT_EQ(view->plot->eraseMode, 0);
  view->plot->mode = kDeviceModeScreen;
  EXPECT_TRUE(setEraseMode(view->plot, true));
  EXPECT_EQ(view->plot->eraseMode, 1);
}

// What the view does not show is not drawn: after a plot whose item scan
// was special; an item outside the view filter's item ranges in the view's
// own section (the same item one section down is drawn); a section the
// view's section does not hold.
TEST_F(SingleItems, HiddenItemsAreNotDrawn) {
  LineItem* top = line(200, {5, 5}, {40, 40});
  t.add(top);
  ItemTreeNode* below = t.addSection("SUB", 5000);
  LineItem* inner = line(200, {5, 40}, {40, 5});
  t.add(inner, below);
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);

  view->display1.specialScan = 1;
  drawItemInView(view->sectionCursor, *top, false);
  flush();
  EXPECT_EQ(inked(dc), 0);
  view->display1.specialScan = 0;

  setFilterCategoryValue(kCatItems, 500, &view->filter);
  drawItemInView(view->sectionCursor, *top, false);
  flush();
  EXPECT_EQ(inked(dc), 0);
  drawItemInView(cursorAt(below), *inner, false);
  flush();
  EXPECT_GT(inked(dc), 0);

  resetItemFilter(&view->filter);
  pal::RasterDc other(kSide, kSide, kPaper);
  drawOn(other);
  view->sectionCursor = cursorAt(below);
  drawItemInView(cursorAt(t.root()), *top, false);
  flush();
  EXPECT_EQ(inked(other), 0);
}

// The queue is emptied even when no workspace is shown.
TEST_F(SingleItems, QueuedItemsAreDroppedWithoutAWorkspace) {
  view->drawQueue.emplace_back();
  view->drawQueue.emplace_back();
  scope.reset();
  CurrentContextScope none(nullptr, view.get());
  drawQueuedItems(nullptr, view.get());
  EXPECT_TRUE(view->drawQueue.empty());
}

}  // namespace single_items_test
}  // namespace
}  // namespace engine
