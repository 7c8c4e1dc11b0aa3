#pragma once
// The arc the rubber band shows while three points are picked: from the
// first point through the second (the cursor, or a point picked before) to
// the third. Single precision throughout, square roots and the arc tangent
// taken in double.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Start is always the first point and end the third. When the sine of the
// turn at the second point reaches 1e-5 the result is the arc of the circle
// through the three points (sweep twice the turn, never normalised); else the
// straight line from first to last (radius -1, sweep 0, centre (0, 0)), or,
// when the path turns back onto its start, the full circle on first and
// through as a diameter (sweep +2 pi as a float).
void rubberBandArcSegment(Point2D first, Point2D through, Point2D last, SegmentGeom& out);

}  // namespace engine
