#include "engine/plot/printer_text.h"
#include "platform/status_codes.h"

namespace engine {

// The built-in stroke font is not part of this build yet: a text without a
// face is not drawn, and the plot says so.
void drawPrinterStrokeText(CPlotDriver&, std::string_view, Point2D, float, float, float, int32_t,
                           platform::StatusWord& status) {
  status.set(status::UICSYS);
}

}  // namespace engine
