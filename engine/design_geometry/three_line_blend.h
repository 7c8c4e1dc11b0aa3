#pragma once
// The three-item blend of BLEND3: the middle item of three consecutive lines
// becomes the arc tangent to all three, the outer two cut back to it.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The crossing of two segments taken as unbounded curves (lines infinite,
// arcs full circles; tolerance 0.005) that lies nearest to both pieces: of
// two crossings the one whose parameters lie less far outside the pieces (the
// first on a tie). 1 with the point, 0 when they do not meet.
int nearestSegmentIntersection(const SegmentGeom& a, const SegmentGeom& b, Point2D* out);

// Blends the lines or arcs a, b and c in place: b is oriented from its
// crossing with a to its crossing with c, a is turned to end and c to start
// at those crossings, and the corners are smoothed by the circle touching
// all three, which replaces b; a and c then end and start on it. The circle
// is found by offsetting the run to the side where its middle piece shrinks,
// in growing steps, until that piece would vanish (outer arcs taken by their
// 80 degrees nearest the blend). False, nothing changed, when a crossing is
// missing, both crossings lie at one place along b, or the circle cannot be
// had.
bool blendThreeItems(LineItem& a, LineItem& b, LineItem& c);

}  // namespace engine
