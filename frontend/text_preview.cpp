/*
 * Picks a face for a text item and draws the item through a short-lived plot surface on the
 * caller's device. Two further helpers convert between pixels and plot units, for the text cell
 * height and for a pointer position.
 */
#include "frontend/text_preview.h"

#include <cmath>
#include <string_view>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot/screen_text.h"
#include "frontend/engine_window_layer.h"
#include "frontend/text_grid.h"
#include "frontend/window_echo.h"
#include "pal/gdi/dc.h"

namespace engine {

namespace {

constexpr int kRegular = 1;
// Thousandths of a pixel per millimetre of text size in a preview.
constexpr float kPreviewHeightScale = 1800.0f / kPlotUnitsPerPixel;

// The TrueType entry of that font number: its face and style.
bool trueTypeEntry(const EngineContext* workspace, int32_t number, std::string& face, int& style) {
  // The first entry with the number and a "TTF" source decides. If its name is empty the answer is
  // false although face and style have been written, so a caller must set them again.
  if (workspace == nullptr) return false;
  for (const FontEntry& entry : workspace->fonts.entries) {
    if (entry.number != number || entry.source.rfind("TTF", 0) != 0) continue;
    const std::string_view code = std::string_view(entry.source).substr(3);
    const size_t letters = code.find_first_not_of(' ');
    const std::string_view kind = letters == std::string_view::npos ? std::string_view() : code.substr(letters);
    // "BI" is tested before "B", which would match it too and lose the italic.
    style = kind.rfind("BI", 0) == 0 ? 4 : kind.rfind("B", 0) == 0 ? 3 : kind.rfind("I", 0) == 0 ? 2 : kRegular;
    face = entry.name;
    return !face.empty();
  }
  return false;
}

}  // namespace

// Each lookup runs only when the one before failed, and the last step overwrites whatever a failed
// lookup left behind.
void textPreviewFace(const EngineContext* workspace, const TextItem& item, std::string& face, int& style) {
  if (trueTypeEntry(workspace, item.fileNumber, face, style)) return;
  if (workspace != nullptr && trueTypeEntry(workspace, workspace->drawingFontCode, face, style)) return;
  face = "Arial";
  style = kRegular;
}

void drawTextItemPreview(EngineContext* workspace, pal::Dc* dc, const TextItem* item, int32_t x, int32_t y) {
  if (dc == nullptr || item == nullptr) return;
  CScreenPlot surface(dc);
  std::string face;
  int style = kRegular;
  textPreviewFace(workspace, *item, face, style);
  SurfaceTextFont font;
  font.height = item->placement.size;
  font.angle = item->placement.angle;
  font.widthRatio = item->widthScale > 0.0f ? item->widthScale : 1.0f;
  SurfaceTextView view;
  // The preview writes in black, whatever pens the plotting would choose.
  surface.brushColour = 0x000000;
  setSurfaceTextFont(surface, font, face, style, 1, &view);
  // Size 1 gives 1800 / 0.29 = 6206.9, rounded to 6207 thousandths of a pixel.
  const int height = static_cast<int>(std::floor(item->placement.size * kPreviewHeightScale + 0.5f));
  // Justification: vertical * 3 + horizontal (6 bottom left), the text's
  // measured extent scaled as its height is.
  const float scale = kPreviewHeightScale / 1000.0f;
  const int horizontal = item->justification % 3;
  const int vertical = item->justification / 3;
  const float width = item->placement.width * scale;
  const float tall = item->placement.height * scale;
  // Justification 5 is horizontal 2 and vertical 1: the text moves left by its full width and down
  // by half its height, as pixel y grows downwards.
  const float dx = horizontal == 1 ? width / 2 : horizontal == 2 ? width : 0.0f;
  const float dy = vertical == 1 ? tall / 2 : vertical == 0 ? tall : 0.0f;
  drawSurfaceText(surface, &view, x - static_cast<int32_t>(dx), y + static_cast<int32_t>(dy), height,
                  stringToStd(item->text), 0);
  surface.Flush();
}

// With a line height of 16, row 1 is at -16 and row 2 at 0, so the height is 16 x 0.29 = 4.64. The
// zero starting values make it 0 if cellToPixel writes nothing.
void textCellHeight(const EngineWindowLayer& layer, float& height) {
  int32_t x = 0, first = 0, second = 0;
  cellToPixel(layer, false, 1.0f, 1.0f, x, first);
  cellToPixel(layer, false, 2.0f, 1.0f, x, second);
  height = static_cast<float>(second - first) * kPlotUnitsPerPixel;
}

// Plot y grows upwards and pixel y downwards, hence the subtraction. In a view 400 high, point
// (29, 2.9) lands on pixel (100, 390). Without a view the height counts as 0.
void moveTextCursorToPoint(EngineWindowLayer& layer, Point2D point) {
  const int32_t viewHeight = layer.view != nullptr ? layer.view->displayHeight : 0;
  const auto x = static_cast<int32_t>(std::floor(point.x / kPlotUnitsPerPixel + 0.5f));
  const auto y = viewHeight - static_cast<int32_t>(std::floor(point.y / kPlotUnitsPerPixel + 0.5f));
  requestCursorMove(layer, 0, x, y);
}

}  // namespace engine
