// The preview's text services: the face a text item is previewed in, the
// item drawn by its justification, the text cell's height in plot units and
// the pointer put at a plot point.
#include "frontend/text_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/engine_window_layer.h"
#include "pal/gdi/recording_dc.h"

namespace engine {
namespace {
namespace text_preview_test {

FontEntry fontEntry(int32_t number, const char* source, const char* name) {
  FontEntry entry;
  entry.number = number;
  entry.source = source;
  entry.name = name;
  return entry;
}

// The item's font number is looked up first, then the workspace's default, and an entry counts
// only if its source marks it as TTF. Item 3 with default 7 passes over HELVET.FT and takes
// Liberation Sans; with default 3 both steps fail and Arial remains. Number 9 is not in the table
// at all.
TEST(TextPreview, TheFaceIsTheItemsTrueTypeFontElseTheWorkspacesElseArial) {
  WorkspacePtr workspace = makeWorkspace(engineServices());
  workspace->fonts.entries.push_back(fontEntry(5, "TTF BI", "Liberation Serif"));
  workspace->fonts.entries.push_back(fontEntry(3, "HELVET.FT", "Helvet"));
  workspace->fonts.entries.push_back(fontEntry(7, "TTF R", "Liberation Sans"));
  workspace->fonts.entries.push_back(fontEntry(8, "TTF I", "Liberation Mono"));
  const struct {
    int16_t fileNumber;
    int16_t defaultFont;
    const char* face;
    int style;
  } cases[] = {
      {5, 7, "Liberation Serif", 4}, {8, 7, "Liberation Mono", 2}, {3, 7, "Liberation Sans", 1},
      {3, 3, "Arial", 1},            {9, 0, "Arial", 1},
  };
  for (const auto& c : cases) {
    TextItem item;
    item.fileNumber = c.fileNumber;
    workspace->drawingFontCode = c.defaultFont;
    // Face and style are reset for each case, so a call that wrote nothing would show up.
    std::string face;
    int style = 0;
    textPreviewFace(workspace.get(), item, face, style);
    EXPECT_EQ(face, c.face) << c.fileNumber << " / " << c.defaultFont;
    EXPECT_EQ(style, c.style) << c.fileNumber << " / " << c.defaultFont;
  }
  std::string face;
  int style = 0;
  // Without a workspace there is no font table to search, and the last resort still answers.
  textPreviewFace(nullptr, TextItem{}, face, style);
  EXPECT_EQ(face, "Arial");
}

// Where the first character of a text given at (100, 40) is put.
pal::POINT firstCharacterAt(int16_t justification) {
  pal::RecordingDc dc;
  TextItem item;
  item.justification = justification;
  item.placement.size = 2.9f;    // 18 pixels high
  item.placement.width = 5.8f;   // 36 pixels wide as measured
  item.placement.height = 2.9f;  // 18 pixels
  packStdString("HH", &item.text);
  drawTextItemPreview(nullptr, &dc, &item, 100, 40);
  // The text can go before the calls are read, because the recorded calls are strings of their
  // own.
  freeString(&item.text);
  for (const std::string& call : dc.calls) {
    pal::POINT at{};
    // Both numbers are read only from a TextOutW call, so the first match is the first character
    // drawn.
    if (std::sscanf(call.c_str(), "TextOutW %d,%d", &at.x, &at.y) == 2) return at;
  }
  // A place no drawing here reaches, by which the caller tells that nothing was drawn.
  return pal::POINT{-1000, -1000};
}

TEST(TextPreview, TheTextStandsByItsJustification) {
  const pal::POINT bottomLeft = firstCharacterAt(6);
  ASSERT_NE(bottomLeft.x, -1000) << "nothing drawn";
  const struct {
    int16_t justification;
    int dx, dy;  // from the bottom left placing, pixels
  } cases[] = {{7, -18, 0}, {8, -36, 0}, {3, 0, 9}, {0, 0, 18}, {2, -36, 18}};
  // Differences from justification 6 keep the test free of fixed margins. The 36 pixel width gives
  // 18 for centred and 36 for right; the 18 pixel height gives 9 for the middle and 18 for the
  // top, positive because y grows downwards on the screen.
  for (const auto& c : cases) {
    const pal::POINT at = firstCharacterAt(c.justification);
    EXPECT_EQ(at.x - bottomLeft.x, c.dx) << c.justification;
    EXPECT_EQ(at.y - bottomLeft.y, c.dy) << c.justification;
  }
}

TEST(TextPreview, CellHeightAndPointerPlacementInPlotUnits) {
  EngineWindowLayer layer;
  layer.grid.lineHeight = 16;
  float height = 0.0f;
  textCellHeight(layer, height);
  EXPECT_FLOAT_EQ(height, 16 * 0.29f);

  EngineView view;
  // Plot y grows upwards and pixel y downwards, so the pointer's row is counted back from this
  // height.
  view.displayHeight = 500;
  layer.view = &view;
  // At 0.29 units a pixel, 29 units are 100 pixels and 2.9 units are 10.
  moveTextCursorToPoint(layer, Point2D{29.0f, 2.9f});
  EXPECT_EQ(layer.band.cursorMoveCode, 1);
  EXPECT_EQ(layer.band.cursorMoveX, 100);  // floor(100 + 0.5)
  EXPECT_EQ(layer.band.cursorMoveY, 490);  // 500 - floor(10 + 0.5)
}

}  // namespace text_preview_test
}  // namespace
}  // namespace engine
