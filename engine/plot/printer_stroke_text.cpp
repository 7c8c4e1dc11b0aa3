/*
 * Draws each byte of a text as stroke font segments, handing them one at a time to the driver's
 * PlotVector.
 */
#include <cmath>

#include "engine/plot/plot_driver.h"
#include "engine/plot/printer_text.h"
#include "engine/plot/stroke_font.h"

namespace engine {

void drawPrinterStrokeText(CPlotDriver& driver, PlotDriverState& state, std::string_view text, Point2D position, float height, float angle,
                           float slant, int32_t pen, platform::StatusWord& status) {
  Point2D d;
  Point2D u;
  // The slant arrives as a tangent, while the axes need an angle.
  strokeTextAxes(TextStyle{height, angle, std::atan(slant)}, d, u);
  StrokeNode* list = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    strokeCharacter(static_cast<unsigned char>(text[i]), static_cast<int>(i + 1), position, d, u, list);
    // Freeing the head moves the list on, which ends this loop.
    while (list) {
      // Strokes of a text are drawn solid, whatever the dash of its pen.
      driver.PlotVector(&state, list->geom, pen - pen % 10, status);
      freeStrokeNode(list);
    }
  }
}

}  // namespace engine
