#pragma once
// Building line items from points.
#include "engine/geometry/point2d.h"
#include "engine/geometry/segment_geom.h"
#include "engine/store/item.h"

namespace engine {

// A new straight line item from p to q: line type 14, pointage 0, radius -1,
// length the distance of the ends, sweep 0, number 1.
LineItem* makeLine(Point2D p, Point2D q);
// The segment of an arrow's shaft: straight when abs(sweep) < 1e-5, else the
// arc of that sweep over the chord. Returns the length.
float segmentFromSweep(Point2D start, Point2D end, float sweep, SegmentGeom* out);
// The segment of a construction item: a line gives the straight piece of
// length 100 from its point along its vector; a circle the full circle through
// point + vector (counterclockwise for form 1). Returns the length.
float conToSegment(const ConItem& con, SegmentGeom* out);

}  // namespace engine
