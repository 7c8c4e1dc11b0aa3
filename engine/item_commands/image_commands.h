#pragma once
// Commands that place raster images relative to design geometry.

#include "engine/dispatch/dispatcher.h"

namespace engine {

// CLIPIMAGE refs ITEMREF image: clips the image with the closed loops of the
// referenced lines, arcs and curves. The image moves into a clip group
// (class 992) holding the loops as section "CLIP" (class 991, item 1.00) and
// the image as item 2.00.
void clipImageCommand(const CommandCall& call);

}  // namespace engine
