#pragma once
// Small drawing services of the preview controls: a text item previewed on a
// device in the workspace's fonts, the height of a character cell of the
// engine's text window in plot units, and the pointer placed at a plot
// point of the engine's graphics window.
#include <cstdint>
#include <string>

#include "engine/base/point2d.h"

namespace pal {
class Dc;
}

namespace engine {

struct EngineContext;
struct EngineWindowLayer;
struct TextItem;

// The face and style (1 regular, 2 italic, 3 bold, 4 bold italic) a text
// item is previewed in: the workspace's font of the item's font number when
// that is a TrueType font, else the workspace's own TrueType font (its
// drawing font code), else "Arial" regular.
void textPreviewFace(const EngineContext* workspace, const TextItem& item, std::string& face, int& style);

// Draws the item's text at pixel (x, y) of the device in that face, its
// height the item's size x 1800 / 0.29 (thousandths of a pixel, plus 0.5,
// rounded down), placed by the item's justification from its measured
// extent. Nothing without a device or item.
void drawTextItemPreview(EngineContext* workspace, pal::Dc* dc, const TextItem* item, int32_t x, int32_t y);

// The height of a text cell: the pixel distance between rows 1 and 2 of
// the text window times 0.29.
void textCellHeight(const EngineWindowLayer& layer, float& height);

// Puts the pointer at the pixel of the plot point: (x / 0.29 + 0.5, view
// height - (y / 0.29 + 0.5)), each rounded down.
void moveTextCursorToPoint(EngineWindowLayer& layer, Point2D point);

}  // namespace engine
