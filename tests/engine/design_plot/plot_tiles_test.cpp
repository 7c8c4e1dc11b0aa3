// Tiles of a plot (grid, gap splits, order codes, reading order) and the
// repaint of the pending area.
#include "engine/design_plot/plot_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/design_plot/overlay_fixture.h"

namespace engine {
namespace {
namespace plot_tiles_test {

void expectBox(const BoundingBox& b, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_NEAR(b.xmin, xmin, testkit::kChainedTolerance);
  EXPECT_NEAR(b.xmax, xmax, testkit::kChainedTolerance);
  EXPECT_NEAR(b.ymin, ymin, testkit::kChainedTolerance);
  EXPECT_NEAR(b.ymax, ymax, testkit::kChainedTolerance);
}

TileSettings sheets(float w, float h, int32_t arrangement) {
  TileSettings s;
  s.sheetWidth = w;
  s.sheetHeight = h;
  setTileOrder(s, arrangement);
  return s;
}

TEST(TileOrder, ArrangementCodesSetTheThreeFlags) {
  // code: rowByRow, bottomUp, leftToRight
  const int expected[8][3] = {{1, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
  for (int code = 1; code <= 8; ++code) {
    const TileSettings s = sheets(1, 1, code);
    EXPECT_EQ(s.rowByRow, expected[code - 1][0]) << code;
    EXPECT_EQ(s.bottomUp, expected[code - 1][1]) << code;
    EXPECT_EQ(s.leftToRight, expected[code - 1][2]) << code;
  }
}

// 500 x 300 on 400 x 280 sheets: a 2 x 2 grid, bottom row first, left to
// right with arrangement 1; column by column from the top right with 8.
TEST(TileGrid, VisitsTheCellsInTheArrangementsOrder) {
  const TileList parts = {BoundingBox{0, 500, 0, 300}};
  const BoundingBox drawing{0, 500, 0, 300};
  TileList tiles = tileGrid(drawing, sheets(400, 280, 1), parts);
  ASSERT_EQ(tiles.size(), 4u);
  expectBox(tiles[0], 0, 400, 0, 280);
  expectBox(tiles[1], 400, 500, 0, 280);
  expectBox(tiles[2], 0, 400, 280, 300);
  expectBox(tiles[3], 400, 500, 280, 300);

  tiles = tileGrid(drawing, sheets(400, 280, 8), parts);
  ASSERT_EQ(tiles.size(), 4u);
  expectBox(tiles[0], 100, 500, 20, 300);
  expectBox(tiles[1], 100, 500, 0, 20);
  expectBox(tiles[2], 0, 100, 20, 300);
  expectBox(tiles[3], 0, 100, 0, 20);

  // Within 0.005 of one sheet's width it is one column; cells with
  // nothing in them make no tile.
  tiles = tileGrid(BoundingBox{0, 400.004f, 0, 10}, sheets(400, 280, 1), {BoundingBox{0, 400.004f, 0, 10}});
  EXPECT_EQ(tiles.size(), 1u);
  tiles = tileGrid(drawing, sheets(400, 280, 1), {BoundingBox{0, 10, 0, 10}, BoundingBox{490, 500, 290, 300}});
  EXPECT_EQ(tiles.size(), 2u);
}

TEST(TileGaps, AGapWiderThanTheAllowanceSplitsATile) {
  const TileList apart = {BoundingBox{0, 20, 0, 10}, BoundingBox{70, 100, 0, 10}};
  TileList tiles = {BoundingBox{0, 100, 0, 10}};
  splitTilesAtGaps(apart, true, 10.0f, tiles);
  ASSERT_EQ(tiles.size(), 2u);
  expectBox(tiles[0], 0, 20, 0, 10);
  expectBox(tiles[1], 70, 100, 0, 10);

  const TileList close = {BoundingBox{0, 20, 0, 10}, BoundingBox{25, 55, 0, 10}};
  tiles = {BoundingBox{0, 55, 0, 10}};
  splitTilesAtGaps(close, true, 10.0f, tiles);
  ASSERT_EQ(tiles.size(), 1u);
  expectBox(tiles[0], 0, 55, 0, 10);

  // Across y the same way.
  tiles = {BoundingBox{0, 10, 0, 100}};
  splitTilesAtGaps({BoundingBox{0, 10, 0, 20}, BoundingBox{0, 10, 70, 100}}, false, 10.0f, tiles);
  EXPECT_EQ(tiles.size(), 2u);
}

// Two groups of parts inside one sheet stay one tile when close, become
// two when the gap between them is wider than the split gap; tiles come
// out in reading order whatever order they start in.
TEST(TileLayout, GroupsAndReadingOrder) {
  TileSettings s = sheets(400, 280, 1);
  s.gapX = s.gapY = 10.0f;
  s.marginX = s.marginY = 10.0f;
  s.pitchX = 410.0f;
  s.pitchY = 290.0f;
  const TileList apart = {BoundingBox{0, 50, 0, 50}, BoundingBox{100, 150, 0, 50}};
  EXPECT_EQ(layOutTiles(apart, BoundingBox{0, 150, 0, 50}, s).size(), 1u);  // joined again: cheap

  const TileList far = {BoundingBox{0, 50, 0, 50}, BoundingBox{350, 700, 0, 50}};
  const TileList tiles = layOutTiles(far, BoundingBox{0, 700, 0, 50}, s);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_LT(tiles[0].xmin, tiles[1].xmin);

  // Tiles within a pitch of each other are compared along the row.
  TileList shuffled = {BoundingBox{200, 300, 0, 50}, BoundingBox{0, 100, 0, 50}};
  orderTiles(s, shuffled);
  expectBox(shuffled[0], 0, 100, 0, 50);
  s = sheets(400, 280, 3);  // right to left
  s.marginX = s.marginY = 10.0f;
  s.pitchX = 410.0f;
  s.pitchY = 290.0f;
  orderTiles(s, shuffled);
  expectBox(shuffled[0], 200, 300, 0, 50);
}

TEST(TileContent, WindowCutsPartsAndEmptyIsVoid) {
  const TileList parts = {BoundingBox{0, 50, 0, 50}, BoundingBox{60, 80, 0, 10}};
  expectBox(contentBoxInWindow(parts, BoundingBox{40, 70, -10, 100}), 40, 70, 0, 50);
  EXPECT_TRUE(boxIsVoid(contentBoxInWindow(parts, BoundingBox{100, 200, 0, 10})));
}

using PlotTilesRun = testing::ScreenOverlayTest;

LineItem* straight(int16_t number, Point2D a, Point2D b) {
  return testkit::line(a, b, {.type = 1, .number = number});
}

// A design 250 wide and 50 high (with the margin of 1 about its lines: 252
// by 52) on sheets of 120 by 100 takes three tiles. The preview draws each
// frame with its number and plots nothing; a device run plots every tile
// with the tile as its clip box, left to right.
TEST_F(PlotTilesRun, PreviewNumbersTheFramesAndADevicePlotsEachTile) {
  t.add(straight(100, {0, 0}, {250, 0}));
  t.add(straight(200, {0, 50}, {250, 50}));
  t.add(straight(300, {0, 0}, {0, 50}));
  t.add(straight(400, {250, 0}, {250, 50}));
  view->plot = plot.release();
  CurrentContextScope scope(&t.workspace, view.get());
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);
  TileSettings s;
  s.sheetWidth = 120;
  s.sheetHeight = 100;
  std::vector<BoundingBox> plotted;
  auto step = [&](PlotContext* p, ItemFilter*, Transform2D&) { plotted.push_back(p->clipBox); };

  plotTiles(view.get(), view->plot, true, cursor, nullptr, identityTransform(), 1, s, step);
  view->plot->surface->Flush();
  EXPECT_TRUE(plotted.empty());
  EXPECT_EQ(dc.count("TextOutW"), 3);  // the numbers 1, 2 and 3

  plotGlobals().plotDevice = kPlotDeviceBitmap;
  plotTiles(view.get(), view->plot, false, cursor, nullptr, identityTransform(), 1, s, step);
  ASSERT_EQ(plotted.size(), 3u);
  for (size_t k = 0; k + 1 < plotted.size(); ++k) EXPECT_LT(plotted[k].xmin, plotted[k + 1].xmin);
  EXPECT_LE(plotted[0].xmin, 0.0f);
  EXPECT_GE(plotted[2].xmax, 250.0f);
  for (const BoundingBox& tile : plotted) EXPECT_LE(tile.xmax - tile.xmin, 120.005f);
  plotGlobals().plotDevice = kPlotDeviceScreen;

  deleteItemByNumber(t.root(), 100);
  deleteItemByNumber(t.root(), 200);
  deleteItemByNumber(t.root(), 300);
  deleteItemByNumber(t.root(), 400);
  plotTiles(view.get(), view->plot, true, cursor, nullptr, identityTransform(), 1, s, step);
  EXPECT_EQ(engineStatus().statusCode, status::WILNON);
}

// The boxes tiles must not cut: items one by one widened by 1 (an image
// exact), a plain sub-section's items each on their own, a clip group whole,
// a colour section with a fill as one block (a stroked one widened by 1.7
// times its stroke width); an empty section gives none.
TEST_F(PlotTilesRun, ContentBoxesFollowItemsAndGroups) {
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);
  EXPECT_TRUE(tileContentBoxes(cursor, nullptr).empty());

  t.add(straight(100, {0, 0}, {10, 0}));
  ImageItem* image = newItemOf<ImageItem>();
  image->number = 200;
  image->cornerSwitch = 1;
  image->corners = {Point2D{20, 0}, Point2D{30, 0}, Point2D{30, 5}, Point2D{20, 5}};
  t.add(image);
  ItemTreeNode* plain = t.addSection("SUB", 300);
  t.add(straight(100, {50, 0}, {55, 0}), plain);
  t.add(straight(200, {80, 0}, {85, 0}), plain);
  ItemTreeNode* clip = t.addSection("CLIP", 400);
  clip->record->sectionClass = 992;
  t.add(straight(100, {100, 0}, {110, 10}), clip);
  ItemTreeNode* filled = t.addSection("FILL", 500);
  filled->record->sectionClass = 1005;
  filled->record->marginMode = 10;
  t.add(straight(100, {200, 0}, {210, 0}), filled);
  t.add(straight(200, {230, 0}, {240, 0}), filled);
  ItemTreeNode* stroked = t.addSection("STROKE", 600);
  stroked->record->sectionClass = 1003;
  stroked->record->marginMode = 11;
  stroked->record->margin = 2.0f;
  t.add(straight(100, {300, 0}, {310, 0}), stroked);

  TileList boxes = tileContentBoxes(cursor, nullptr);
  std::sort(boxes.begin(), boxes.end(), [](const BoundingBox& a, const BoundingBox& b) { return a.xmin < b.xmin; });
  ASSERT_EQ(boxes.size(), 7u);
  expectBox(boxes[0], -1, 11, -1, 1);      // a line, widened by 1
  expectBox(boxes[1], 20, 30, 0, 5);       // the image, exact
  expectBox(boxes[2], 49, 56, -1, 1);      // the plain section's items, each
  expectBox(boxes[3], 79, 86, -1, 1);
  expectBox(boxes[4], 100, 110, 0, 10);    // the clip group, whole
  expectBox(boxes[5], 200, 240, 0, 0);     // the filled group, one block
  expectBox(boxes[6], 296.6f, 313.4f, -3.4f, 3.4f);  // stroked: 1.7 x 2 about its box
}

// Two tiles of 100 by 100 with 5 between them, on sheets of 210 by 100 with
// an x gap of 10, join into one of 205 by 100: the waste of 5 by 100 is
// within 0.15 of a sheet.
TEST(TileMerge, CheapNeighboursJoin) {
  TileSettings s = sheets(210, 100, 1);
  s.gapX = 10;
  s.gapY = 10;
  TileList tiles = {BoundingBox{0, 100, 0, 100}, BoundingBox{105, 205, 0, 100}};
  mergeTiles(s, tiles);
  ASSERT_EQ(tiles.size(), 1u);
  expectBox(tiles[0], 0, 205, 0, 100);
  // Too wide for one sheet: they stay apart.
  s.sheetWidth = 200;
  tiles = {BoundingBox{0, 100, 0, 100}, BoundingBox{105, 205, 0, 100}};
  mergeTiles(s, tiles);
  EXPECT_EQ(tiles.size(), 2u);
}

// A pending box from (0, 0) to (2.9, 2.9) in a view 400 pixels high:
// cleared as pixels (0, 389)-(11, 400); end points widen by 3, direction
// arrows by 6, cut at the view's left and bottom edges.
TEST(PendingRepaint, SnapsToPixelsAndWidensForMarks) {
  const BoundingBox box{0.0f, 2.9f, 0.0f, 2.9f};
  const RepaintRect plain = repaintPixels(box, 400, 400, 0);
  EXPECT_EQ((std::array<int32_t, 4>{plain.left, plain.top, plain.right, plain.bottom}),
            (std::array<int32_t, 4>{0, 389, 11, 400}));
  const RepaintRect marks = repaintPixels(box, 400, 400, 3);
  EXPECT_EQ((std::array<int32_t, 4>{marks.left, marks.top, marks.right, marks.bottom}),
            (std::array<int32_t, 4>{0, 386, 14, 400}));
  const RepaintRect arrows = repaintPixels(box, 400, 400, 6);
  EXPECT_EQ((std::array<int32_t, 4>{arrows.left, arrows.top, arrows.right, arrows.bottom}),
            (std::array<int32_t, 4>{0, 383, 17, 400}));
}

class PendingRepaintView : public testing::ScreenOverlayTest {
 protected:
  void SetUp() override {
    ScreenOverlayTest::SetUp();
    view->displayWidth = 400;
    view->plot = plot.release();
    view->plot->viewBox = view->plot->clipBox = BoundingBox{0.0f, 116.0f, 0.0f, 116.0f};
  }
  int fills() const { return dc.count("FillRect"); }
};

TEST_F(PendingRepaintView, AnEmptyBoxOnlyClearsTheFlag) {
  CurrentContextScope scope(&t.workspace, view.get());
  plotGlobals().redrawBox = emptyBox();
  plotGlobals().redrawPending = 1;
  repaintPendingArea(nullptr);
  EXPECT_EQ(plotGlobals().redrawPending, 0);
  EXPECT_EQ(fills(), 0);
}

TEST_F(PendingRepaintView, ClearsTheSnappedRectangleAndKeepsTheWindow) {
  CurrentContextScope scope(&t.workspace, view.get());
  view->display1.showEndPoints = 1;
  plotGlobals().redrawBox = BoundingBox{0.0f, 2.9f, 0.0f, 2.9f};
  plotGlobals().redrawPending = 1;
  repaintPendingArea(nullptr);
  EXPECT_EQ(plotGlobals().redrawPending, 0);
  bool found = false;
  for (const std::string& call : dc.calls) found = found || call.rfind("FillRect 0,386 14,400", 0) == 0;
  EXPECT_TRUE(found);
  // The view's window and view box are as they were.
  EXPECT_EQ(view->filter.windows, nullptr);
  EXPECT_EQ(view->plot->viewBox.xmax, 116.0f);
  // Nothing pending: nothing drawn.
  const int before = fills();
  repaintPendingArea(nullptr);
  EXPECT_EQ(fills(), before);
}

}  // namespace plot_tiles_test
}  // namespace
}  // namespace engine
