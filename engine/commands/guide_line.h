#pragma once
// Where a guide line from the command's options meets a segment: the line
// through the from point at an angle (AT), or the vertical line x = from.x +
// BYX or x = TOX, or the horizontal line y = from.y + BYY or y = TOY. With
// several hits, LEFt takes the one with the least x (then y), RIGht the one
// with the greatest, and otherwise the one nearest the from point.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/session/engine_globals.h"

namespace engine {

// factor: the unit scale of the guide's lengths; angle: radians, used only
// when AT is given. A construction segment is a whole line (or circle) and is
// met beyond its ends. No hit: "UILCON", unless the workspace is being rebuilt,
// when the point of the segment nearest the from point is taken.
[[nodiscard]] bool intersectGuideLine(EngineGlobals& g, float factor, Point2D from, float angle,
                                      const SegmentGeom& segment, bool construction, bool rebuilding,
                                      Point2D& out);

}  // namespace engine
