#pragma once
// Texts of the printer driver: TrueType text drawn with a face chosen as the
// screen surface chooses it, and texts without a face drawn in the built-in
// stroke font as vectors of the driver.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/point2d.h"
#include "pal/gdi/dc.h"
#include "platform/status_word.h"

namespace engine {

class CPlotDriver;
struct PlotDriverState;

struct PrinterTextRequest {
  std::string faceName;
  int16_t style = 0;          // 2 italic, 3 bold, 4 bold italic, other regular
  float widthFactor = 1.0f;   // text width factor
  float spacing = 0.0f;       // character spacing
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  pal::POINT anchor{};        // the text's position on the device
  float height = 0.0f;        // millimetres
  float angle = 0.0f;         // radians
  pal::COLORREF colour = 0;
};

// The font of a printer text: height trunc(dpiX × height × 1.569 ÷ 25.4)
// pixels, width from the face's proportions and the width factor, rotation
// in tenths of a degree (rounded), weight and italics by style.
pal::LOGFONTW printerTextFont(const PrinterTextRequest& request);

// Draws UTF-8 text in the request's TrueType face (the default face when the
// face is not installed) with its reference point shifted from the anchor.
void drawPrinterTrueTypeText(pal::Dc& dc, const PrinterTextRequest& request, std::string_view text);

// Draws text in the built-in stroke font: each character's segments go to
// the driver's PlotVector on the plot's state with the pen.
void drawPrinterStrokeText(CPlotDriver& driver, PlotDriverState& state, std::string_view text, Point2D position,
                           float height, float angle, float slant, int32_t pen, platform::StatusWord& status);

}  // namespace engine
