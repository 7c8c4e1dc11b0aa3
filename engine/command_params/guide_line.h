#pragma once
// Where a guide line from the command's options meets a segment. The guide
// starts at the from point and runs at the angle (AT), or upward along the
// vertical line x = from.x + BYX or x = TOX, or to the right along the
// horizontal line y = from.y + BYY or y = TOY. It is tried first as a piece
// of length 100 and then as a whole line; a hit behind its start does not
// count, and of two hits ahead the second is taken when the first lies at
// the start or further away. With LEFt the hit with the least x (then y) is
// taken, with RIGht the one with the greatest.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/session/engine_globals.h"

namespace engine {

// factor: the unit scale of the guide's lengths; angle: radians, used only
// when AT is given. A construction segment is a whole line (or circle) and is
// met beyond its ends. While the workspace is being rebuilt, a target shorter
// than 0.005 (a line shrunk to a point) gives the foot of its start on the
// guide. No hit: "UILCON".
[[nodiscard]] bool intersectGuideLine(EngineGlobals& g, float factor, Point2D from, float angle,
                                      const SegmentGeom& segment, bool construction, bool rebuilding,
                                      Point2D& out);

}  // namespace engine
