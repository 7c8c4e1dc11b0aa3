// The selection drawn marked or plainly, sections made the selection, and
// the marks drawn over a screen plot, checked on a raster surface.
#include "engine/design_plot/marked_items.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/screen_output.h"
#include "engine/scan/loop_table.h"
#include "engine/variables/variable_access.h"
#include "pal/gdi/recording_dc.h"
#include "tests/engine/design_plot/raster_view_fixture.h"

namespace engine {
namespace {
namespace marked_items_test {

using testing::kPaper;
using testing::kSide;
using testing::line;

class MarkedItems : public testing::RasterViewTest {
 protected:
  void SetUp() override {
    RasterViewTest::SetUp();
    clearEngineLoopTable();
    VariableWorkspace* vars = &t.workspace.variables.store;
    platform::StatusWord& s = engineStatus().statusCode;
    defineVariable(vars, s, "TYPES.");
    defineVariable(vars, s, "TYPES.C5.");
    for (const char* ink : {"CYAN", "MAGNTA", "YELLOW", "BLACK"}) {
      const std::string name = std::string("TYPES.C5.") + ink;
      defineVariable(vars, s, name);
      setNumberVariable(vars, s, name, ink[0] == 'C' ? 100.0f : 0.0f);
    }
  }
  void TearDown() override {
    clearEngineLoopTable();
    RasterViewTest::TearDown();
  }
};

TextItem* text(int16_t lineType) {
  auto* item = newItemOf<TextItem>();
  item->number = 100;
  item->typeCode = lineType;
  item->placement.position = Point2D{5, 20};
  item->placement.size = 8.0f;
  packStdString("HH", &item->text);
  return item;
}

// Colour line types put their colour (colour 5: 100% cyan) on the device
// when drawn plainly, texts and dimensions through a copy of line type 20
// (classes up to 1999) or class + 39; drawn marked, or with a plain line
// type, the colour is not used. The colour is never left locked.
TEST_F(MarkedItems, PlainlyDrawnColourLineTypesTakeTheirColour) {
  InkPercent cyan;
  cyan.cyan = 100;
  char colour[16];
  std::snprintf(colour, sizeof colour, "0x%06x", static_cast<unsigned>(cmykToColorref(cyan)));
  struct Case {
    const char* name;
    Item* item;
    bool mark;
    bool coloured;
  } cases[] = {
      {"line of colour type 1005", line(100, {5, 5}, {50, 40}), false, true},
      {"text of colour type 1005", text(1005), false, true},
      {"text of class 2 colour type 2005", text(2005), false, true},
      {"line of colour type 1005 marked", line(100, {5, 5}, {50, 40}), true, false},
      {"text of colour type 1005 marked", text(1005), true, false},
      {"line of line type 1", line(100, {5, 5}, {50, 40}), false, false},
  };
  cases[0].item->typeCode = 1005;
  cases[3].item->typeCode = 1005;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    pal::RecordingDc dc;
    deletePlotDevice(&view->plot);
    view->plot = newPlotContext(std::make_shared<CScreenPlot>(&dc));
    view->plot->viewBox = view->plot->clipBox = BoundingBox{0.0f, 58.0f, 0.0f, 58.0f};
    drawMarkedList(c.mark, c.item);
    flush();
    const bool text = c.item->kind == ItemKind::Text;
    EXPECT_GT(dc.count(text ? "TextOutW" : "Polyline"), 0);
    int uses = 0;
    for (const std::string& call : dc.calls) uses += call.find(colour) != std::string::npos;
    EXPECT_EQ(uses > 0, c.coloured);
    if (text && c.coloured) EXPECT_EQ(dc.count(std::string("SetTextColor ") + colour), 1);
    EXPECT_EQ(plotGlobals().penColourLocked, 0);
    freeItem(&c.item);
    deletePlotDevice(&view->plot);
  }
}

// A section made the selection holds copies of its items; a leaf node of
// one item selects that item alone. Either way the selection is drawn.
TEST_F(MarkedItems, SelectSectionMakesTheOnlyEntry) {
  ItemTreeNode* section = t.addSection("SUB", 5000);
  t.add(line(100, {5, 5}, {50, 5}), section);
  t.add(line(200, {5, 20}, {50, 20}), section);
  ItemTreeNode* lone = t.addSection("ONE", 6000);
  t.add(line(100, {5, 40}, {50, 40}), lone);
  addLoopTableEntry(line(700, {1, 1}, {2, 2}));
  addLoopTableEntry(nullptr);

  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  selectSection(true, section);
  flush();
  ASSERT_EQ(engineLoopTable().count(), 1);
  int lines = 0;
  for (const Item* item = loopTableChain(0); item; item = item->next) lines += item->kind == ItemKind::Line;
  EXPECT_EQ(lines, 2);
  EXPECT_GT(inked(dc), 0);

  ItemTreeNode* leaf = findItemByNumber(lone, 100);
  ASSERT_NE(leaf, nullptr);
  selectSection(false, leaf);
  ASSERT_EQ(engineLoopTable().count(), 1);
  const Item* only = loopTableChain(0);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->number, 100);
  EXPECT_EQ(only->next, nullptr);
  flush();
}

// The marks over a plot: a highlighted line of its own (second text) is
// passed over and the entries after it are drawn; a point mark whose pixel
// lies left of the view is still drawn (only the right and bottom bounds
// are tested).
TEST_F(MarkedItems, ViewMarksSkipOwnLinesAndKeepMarksLeftOfTheView) {
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  QueuedViewItem own;
  own.secondText = "CONX(END(:S,2))";
  own.item.reset(line(0, {1, 1}, {1, 57}));  // would be drawn at pixel column 3
  view->drawQueue.push_back(std::move(own));
  QueuedViewItem entry;
  entry.item.reset(line(200, {20, 10}, {50, 50}));
  view->drawQueue.push_back(std::move(entry));
  ViewPointMark mark;
  mark.point = Point2D{-0.29f, 29.0f};  // pixel x -1
  view->pointList.push_back(std::move(mark));

  EXPECT_EQ(drawViewMarks(nullptr), view.get());
  int column3 = 0, column0 = 0;
  for (int y = 0; y < kSide; ++y) {
    column3 += dc.GetPixel(3, y) != kPaper;
    column0 += dc.GetPixel(0, y) != kPaper;
  }
  EXPECT_EQ(column3, 0);
  EXPECT_GT(column0, 0);
  EXPECT_GT(inked(dc), column0 * 2);
}

// Drag feedback is drawn only once a range of items was drawn into the
// view, shifted by the drag offset in pixels.
TEST_F(MarkedItems, DragFeedbackIsShiftedByItsPixelOffset) {
  pal::RasterDc dc(kSide, kSide, kPaper);
  drawOn(dc);
  view->dragFeedbackItems.reset(line(100, {29, 5}, {29, 50}));  // pixel column 100
  view->dragOffset = {20, 0};
  drawViewMarks(nullptr);
  EXPECT_EQ(inked(dc), 0);
  view->rangeDrawn = 1;
  drawViewMarks(nullptr);
  int shifted = 0, original = 0;
  for (int y = 0; y < kSide; ++y) {
    shifted += dc.GetPixel(120, y) != kPaper;
    original += dc.GetPixel(100, y) != kPaper;
  }
  EXPECT_GT(shifted, 100);
  EXPECT_EQ(original, 0);
}

}  // namespace marked_items_test
}  // namespace
}  // namespace engine
