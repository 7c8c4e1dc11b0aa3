// Corners of the view box as the window-edge functions give them.
#include "engine/builtins/view_corners.h"

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {

bool viewBoxCorner(EngineGlobals& g, Point2D corner, int mode, int functionCode, Point2D& out) {
  const float scale = builtinUnitScale();
  if (mode == 0) {
    out = Point2D{corner.x / scale, corner.y / scale};
    return true;
  }
  if (mode == 1) {
    // Both codes are looked up by spelling once, on the first call in this mode, and kept for
    // later calls.
    static const int kBottom = builtinCodeOf("WBOTtom");
    static const int kRight = builtinCodeOf("WRIGht");
    const TextScreen& screen = textScreen();
    float value = 0.0f;
    // WLEFt and WTOP match neither test, so 0 is pushed for them. The result goes to the stack
    // alone, and a caller must not read out after this mode.
    if (functionCode == kBottom) value = static_cast<float>(screen.screenRows);
    else if (functionCode == kRight) value = static_cast<float>(screen.width);
    return pushNumber(g, value);
  }
  const EngineView* view = currentView();
  // Must precede the mapping, which dereferences the view for its transform.
  if (currentWorkspace() == nullptr || view == nullptr || view->plot == nullptr) {
    g.statusCode.set(status::UIPNOC);
    return false;
  }
  Point2D p;
  untransformPoint(corner, view->transform, p);
  // Scaling comes after the mapping: with a unit scale of 2, a mapped point 30, 10 is given as 15,
  // 5.
  out = Point2D{p.x / scale, p.y / scale};
  return true;
}

}  // namespace engine
