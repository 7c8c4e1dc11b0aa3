#pragma once
// The value the window-edge functions (WBOTtom, WLEFt, WRIGht, WTOP) make of
// a corner of the current view's box: the lower-left corner for WBOTtom and
// WLEFt, the upper-right one for WRIGht and WTOP.
#include "engine/base/point2d.h"
#include "engine/session/engine_globals.h"

namespace engine {

// Mode 0: the corner divided by the unit scale. Mode 1: pushes a size of the
// text screen (rows for WBOTtom, width for WRIGht, 0 for the others) and
// leaves out as it is. Other modes: the corner mapped back through the
// current view's transform and divided by the unit scale; "UIPNOC" without a
// current plot. False on failure.
[[nodiscard]] bool viewBoxCorner(EngineGlobals& g, Point2D corner, int mode, int functionCode, Point2D& out);

}  // namespace engine
