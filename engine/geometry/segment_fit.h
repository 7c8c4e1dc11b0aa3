#pragma once
// Fitting and crossing single segments (SegmentGeom): an arc from its chord
// and sweep, the tangent at a distance along a segment, refitting an arc
// whose centre or ends were moved, normalising a segment after its ends
// changed, and the crossings of two bounded segments.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The segment from a to b turning by sweep (radians, positive
// counterclockwise), as segmentFromSweep gives it; straight when |sweep| is
// below 1e-5 or the ends meet.
SegmentGeom segmentWithSweep(Point2D a, Point2D b, float sweep);
// The unit direction of travel at distance d from the start.
Point2D segmentTangentAt(const SegmentGeom& s, float d);
// The centre moves along the chord (for ends that meet: along the tangent at
// the start) onto the perpendicular bisector of the chord; the radius is its
// distance to the start, the sweep is taken again from the points with the
// old sweep's turning sense (counterclockwise only when it was positive) and
// the length follows. Returns the new length.
float refitArc(SegmentGeom& s);
// Recomputes the length: straight (radius -1) when the radius is 0 or less;
// an arc whose ends do not coincide is refitted; an arc whose ends coincide
// becomes straight when its sweep is below 0.1 in size, else a full circle
// (sweep +-2 pi by the old sweep's sign, end = start, radius the distance of
// the centre to the start). Returns the new length.
float normaliseSegment(SegmentGeom& s);
// Crossings of the two segments within the bounds of both (tolerance along
// each added at the ends): count 0, 1 or 2 and the points; -1 for straight
// segments lying on one line and overlapping by more than the tolerance
// (straight segments on one line that only meet give that one point).
int intersectSegmentsBounded(const SegmentGeom& a, const SegmentGeom& b, float tolerance,
                             Point2D out[2]);

}  // namespace engine
