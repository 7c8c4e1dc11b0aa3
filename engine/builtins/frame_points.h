#pragma once
// Points of the blanking grid measured from the blanking frame: x from the
// middle of the frame's inner box, y from its bottom.
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// The point relative to the inner box of the section ":BLKFRAME:FRAME:INNER"
// of the workspace; false without a workspace or without that section.
bool frameRelativePoint(EngineContext* workspace, Point2D point, Point2D* out);

}  // namespace engine
