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

// The point on the target reached from start along the guide of the current
// command's options, in the engine's global block: intersectGuideLine with a
// bounded target met only on the piece itself, and with pointTarget a target
// shorter than 0.005 answered by the foot of its start on the guide.
[[nodiscard]] inline bool pointOnSegmentFrom(float factor, Point2D start, float angle, const SegmentGeom& target,
                                             bool bounded, bool pointTarget, Point2D& out) {
  return intersectGuideLine(engineGlobals(), factor, start, angle, target, !bounded, pointTarget, out);
}

}  // namespace engine
