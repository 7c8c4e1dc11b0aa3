#pragma once
// Building line items from points.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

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

// Direction of travel at the start (end) of a segment as an angle in
// (-pi, pi]: the chord direction of a straight segment, the tangent of an arc
// (turned by pi for a clockwise sweep).
float segmentStartTangentAngle(const SegmentGeom& s);
float segmentEndTangentAngle(const SegmentGeom& s);
// Unit tangent at a point of the segment: the chord direction of a straight
// segment ((0, 0) for one of length 0), perpendicular to the radius for an
// arc, pointing the way the sweep turns.
void segmentTangentAt(const SegmentGeom& s, Point2D p, Point2D& out);

}  // namespace engine
