#pragma once
// The three-item blend of BLEND3: the middle item of three consecutive lines
// or arcs becomes the arc tangent to all three, the outer two cut back to it.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The crossing of two segments taken as unbounded curves (lines infinite,
// arcs full circles; tolerance 0.005) that lies nearest to both pieces: of
// two crossings the one whose parameters lie less far outside the pieces (the
// first on a tie). 1 with the point, 0 when they do not meet.
int nearestSegmentIntersection(const SegmentGeom& a, const SegmentGeom& b, Point2D* out);

// Blends a, b and c (lines or arcs) in place: b is oriented from its
// crossing with a to its crossing with c, a is turned to end and c to start
// there, and b becomes the arc that touches a and c where the offsets of the
// run a -> b -> c lose their middle piece (outer arcs of more than 80
// degrees taken by their 80 degrees nearest the blend); a and c then end and
// start on it. With check the arc must meet both within 0.999 of a straight
// tangent. False, nothing changed, when a crossing is missing, both
// crossings lie at one place along b, no offset keeps three pieces, or the
// arc does not meet a and c.
bool blendThreeItems(LineItem& a, LineItem& b, LineItem& c, bool check = false);

}  // namespace engine
