// The sheets of a canvas, the items attached to them and the layout a
// canvas view shows, as the item plotter draws them on the screen.
#include "engine/design_plot/sheet_overlays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/boxes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/design_plot/overlay_fixture.h"

namespace engine {
namespace {
namespace sheet_overlays_test {

// Checks the sheet drawing in two ways: the geometry helpers return item lists whose end points
// are compared with hand-worked values, while the drawing functions run on a recording device
// whose brush, line and pen calls are counted. Fixture tests first fill the workspace with sheets,
// parts or styles, then draw and read the record. The record grows until it is cleared, so a test
// that compares two draws clears it between them.
struct Piece {
  float x0, y0, x1, y1;
};

// Keeps list order, so tests can index a piece by its place in the drawing order. The cast result
// is used without a null check, so the list may hold nothing but line items.
std::vector<Piece> piecesOf(const Item* list) {
  std::vector<Piece> out;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    out.push_back({line->geometry.start.x, line->geometry.start.y, line->geometry.end.x, line->geometry.end.y});
    EXPECT_EQ(item->typeCode, 14);
  }
  return out;
}

TEST(SheetGeometry, CornerMarksAreTicksOnlyWhereTheBoxIsLongEnough) {
  const BoundingBox box{0.0f, 2.0f, 0.0f, 2.0f};
  // Two marks of 1.0 use up an edge of 2.0, so each edge comes back as one piece: four in all.
  ItemListPtr whole(boxCornerMarks(box, 1.0f));
  const std::vector<Piece> edges = piecesOf(whole.get());
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_FLOAT_EQ(edges[0].x1, 2.0f);  // the bottom edge first
  EXPECT_FLOAT_EQ(edges[1].y1, 2.0f);  // then up the right edge

  ItemListPtr ticked(boxCornerMarks(box, 0.5f));
  const std::vector<Piece> ticks = piecesOf(ticked.get());
  ASSERT_EQ(ticks.size(), 8u);
  // Marks of 0.5 leave a gap: the bottom edge gives 0 to 0.5 and 1.5 to 2, and four edges give
  // eight pieces.
  EXPECT_FLOAT_EQ(ticks[0].x1, 0.5f);
  EXPECT_FLOAT_EQ(ticks[1].x0, 1.5f);
  EXPECT_FLOAT_EQ(ticks[7].y1, 0.0f);  // the left edge runs down last
}

TEST(SheetGeometry, TheTriangleSitsAtTheFirstSheetsTopLeftCorner) {
  // 100 x 50: D = min(0.6 x 50, 0.18 x 150) = 27.
  ItemListPtr triangle(sheetTriangle(BoundingBox{0.0f, 100.0f, 0.0f, 50.0f}));
  const std::vector<Piece> sides = piecesOf(triangle.get());
  ASSERT_EQ(sides.size(), 3u);
  EXPECT_FLOAT_EQ(sides[0].x0, 0.0f);
  EXPECT_FLOAT_EQ(sides[0].y0, 50.0f);
  EXPECT_NEAR(sides[0].x1, 27.0f, testkit::kComputedTolerance);
  // The second side ends 0.75 x 27 = 20.25 below the top edge, at y = 29.75.
  EXPECT_NEAR(sides[1].y1, 50.0f - 0.75f * 27.0f, testkit::kComputedTolerance);
}

class SheetOverlays : public testing::ScreenOverlayTest {
 protected:
  // Returns the stored sheet, not the local one that was moved from. Tests finish with the
  // reference before adding another sheet, since growing the list may move its elements.
  CanvasSheet& addSheet(const BoundingBox& box, bool first, bool second) {
    CanvasSheet sheet;
    sheet.box = box;
    sheet.firstKind = first ? 1 : 0;
    sheet.secondKind = second ? 1 : 0;
    t.workspace.sheetList.sheets.push_back(std::move(sheet));
    return t.workspace.sheetList.sheets.back();
  }
};

TEST_F(SheetOverlays, SheetsInViewAreFilledByKindWithTheirTriangles) {
  addSheet({0, 40, 0, 40}, true, false);
  addSheet({50, 90, 0, 40}, false, false);
  addSheet({500, 540, 0, 40}, false, true);  // outside the view
  EXPECT_EQ(drawCanvasSheets(&t.workspace, view.get(), plot.get(), identityTransform()), 2);
  const pal::COLORREF first = contrastWithBackground(kFirstSheetColour);
  const pal::COLORREF other = contrastWithBackground(kOtherSheetColour);
  EXPECT_GE(brushes(first), 1);
  EXPECT_GE(brushes(other), 1);
  // The one sheet of the second kind lies outside the view, so its colour must not turn up at all.
  EXPECT_EQ(brushes(contrastWithBackground(kSecondSheetColour)), 0);
  EXPECT_EQ(brushes(scaleColorref(first, kSheetTriangleShade)), 1);
  EXPECT_EQ(brushes(scaleColorref(other, kSheetTriangleShade)), 1);
  EXPECT_EQ(plotGlobals().penColourLocked, 0);

  // The outlines only when the canvas shows them.
  dc.clear();
  // This draw is the baseline: the outlines are judged by the increase in line calls, so lines
  // drawn for other reasons do not matter.
  drawCanvasSheets(&t.workspace, view.get(), plot.get(), identityTransform());
  const int plain = lines();
  dc.clear();
  t.workspace.sheetList.showOutlines = 1;
  drawCanvasSheets(&t.workspace, view.get(), plot.get(), identityTransform());
  EXPECT_GT(lines(), plain);
}

TEST_F(SheetOverlays, TheItemsOfSheetsInViewArePlottedButNotThoseOfTheSecondKind) {
  CanvasSheet& shown = addSheet({0, 40, 0, 40}, false, false);
  Item* items = nullptr;
  appendItem(&items, makeLine({5, 5}, {30, 5}));
  appendItem(&items, makeLine({5, 10}, {30, 10}));
  shown.items.reset(items);
  CanvasSheet& second = addSheet({50, 90, 0, 40}, false, true);
  second.items.reset(makeLine({55, 5}, {80, 5}));
  DisplaySettings settings;
  constructDisplaySettings(&settings);
  EXPECT_GE(plotSheetContents(&t.workspace, view.get(), plot.get(), 1, identityTransform(), &settings, false), 2);
  EXPECT_GT(lines(), 0);

  // Now both sheets are of the second kind, so the exact result 0 shows that neither sheet's items
  // are plotted, which the lower bound above cannot show.
  t.workspace.sheetList.sheets.front().secondKind = 1;
  EXPECT_EQ(plotSheetContents(&t.workspace, view.get(), plot.get(), 1, identityTransform(), &settings, false), 0);
  releaseDisplaySettings(&settings);
}

TEST_F(SheetOverlays, TheLayoutsPartsAreFilledAndBoxedWithItsPictureStrip) {
  EXPECT_EQ(fillLayoutOutlines(&t.workspace, view.get(), plot.get(), identityTransform()), 0) << "no layout";
  view->layoutRecord = std::make_unique<ViewLayoutRecord>();
  // The record lists parts by their key in the workspace. Part 1 gets a box and a closed outline,
  // part 2 only a box, so filling counts one part and boxing counts two.
  view->layoutRecord->parts = {1, 2};
  PartEntry& part = t.workspace.parts[1];
  part.box = BoundingBox{10, 30, 10, 30};
  Item* outline = nullptr;
  appendItem(&outline, makeLine({10, 10}, {30, 10}));
  appendItem(&outline, makeLine({30, 10}, {30, 30}));
  appendItem(&outline, makeLine({30, 30}, {10, 10}));
  part.outline = outline;
  t.workspace.parts[2].box = BoundingBox{50, 70, 10, 30};

  EXPECT_EQ(fillLayoutOutlines(&t.workspace, view.get(), plot.get(), identityTransform()), 1);
  EXPECT_EQ(brushes(contrastWithBackground(kLayoutOutlineColour)), 2) << "the first outline is filled twice";

  dc.clear();
  EXPECT_EQ(drawLayoutPartBoxes(&t.workspace, view.get(), plot.get(), identityTransform()), 2);
  EXPECT_GT(lines(), 0);
  EXPECT_EQ(dc.count("FillRect"), 0) << "no pictures shown";
  view->layoutRecord->showPictures = 1;
  view->layoutRecord->pictureWidth = 20;
  view->layoutRecord->pictureMargin = 2;
  dc.clear();
  drawLayoutPartBoxes(&t.workspace, view.get(), plot.get(), identityTransform());
  EXPECT_EQ(dc.count("FillRect"), 6);
  // The part holds its outline as a plain pointer, so the test has to free the list itself.
  freeItemList(&part.outline);
}

}  // namespace sheet_overlays_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace sheet_overlays_test {

// Joins the matching calls in order, one to a line, so comparing two results compares the number,
// order and attributes of the pens.
std::string penCalls(const pal::RecordingDc& dc) {
  std::string out;
  for (const std::string& call : dc.calls)
    if (call.find("pen ") != std::string::npos) out += call + "\n";
  return out;
}

TEST_F(SheetOverlays, TheWalkOverASheetedCanvasDrawsInTheWorkspacesOwnStyles) {
  addSheet({0, 40, 0, 40}, false, false);
  t.workspace.mode = 1;  // a canvas
  Item* line = makeLine({5, 5}, {30, 20});
  line->number = 100;
  line->typeCode = 1;
  t.add(line);
  ItemFilter filter;
  initItemFilter(&filter);
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = t.workspace.root;
  ItemPlotRequest r;
  r.cursor = &cursor;
  r.filter = &filter;
  r.placement = identityTransform();
  r.settings = &view->display1;
  // The pens a plot on a fresh surface selects.
  const auto pens = [&] {
    dc.clear();
    // A new surface has no pen selected from the run before, so two runs can be compared. The
    // flush below comes before the record is read, so that buffered drawing is included.
    plot.reset(newPlotContext(std::make_shared<CScreenPlot>(&dc)));
    plot->clipBox = plot->viewBox = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f};
    plotItems(&t.workspace, view.get(), plot.get(), r);
    plot->surface->Flush();
    return penCalls(dc);
  };
  const std::string plain = pens();
  StyleSet* own = newStyleSet();
  addStyleRule(own, "", 1, 7, 0, 1.5f, 0);
  t.workspace.plotStyles = own;
  EXPECT_NE(pens(), plain);
  // The request points at these same settings, so a null here shows that the walk did not leave
  // the workspace's table in them.
  EXPECT_EQ(view->display1.plotStyles, nullptr);  // the settings' table is back
  // Without sheets the walk keeps the plot's table.
  t.workspace.sheetList.sheets.clear();
  const std::string unsheeted = pens();
  // Clearing the pointer gives the run without a table to compare with, and also ensures that the
  // workspace no longer refers to the set when it is freed below.
  t.workspace.plotStyles = nullptr;
  EXPECT_EQ(pens(), unsheeted);
  freeStyleSet(&own);
  freeStyleRulePool();  // rules go back to a pool
  resetItemFilter(&filter);
}

}  // namespace sheet_overlays_test
}  // namespace
}  // namespace engine
