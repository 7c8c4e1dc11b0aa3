#pragma once
// Fitting and crossing single segments (SegmentGeom): an arc from its chord
// and sweep, the tangent at a distance along a segment, refitting an arc
// whose centre or ends were moved, normalising a segment after its ends
// changed, and the crossings of two bounded segments.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The segment from a to b turning by sweep (radians, positive
// counterclockwise); straight when |sweep| is below 1e-5 or the ends meet.
SegmentGeom segmentWithSweep(Point2D a, Point2D b, float sweep);
// The unit direction of travel at distance d from the start.
Point2D segmentTangentAt(const SegmentGeom& s, float d);
// The centre moves onto the perpendicular bisector of the chord, at the mean
// of its distances to the two ends and on the side it was on; the sweep is
// taken again from the points with its sign kept and the length follows.
void refitArc(SegmentGeom& s);
// Recomputes the length: straight when the radius is 0 or less; an arc with
// different ends is refitted; an arc whose ends meet becomes a full circle
// (sweep +-2 pi), or straight when its sweep is below 0.1 in size.
void normaliseSegment(SegmentGeom& s);
// Crossings of the two segments within the bounds of both (tolerance along
// each added at the ends): count 0, 1 or 2 and the points; -1 for straight
// segments lying on one line and overlapping by more than the tolerance
// (straight segments on one line that only meet give that one point).
int intersectSegmentsBounded(const SegmentGeom& a, const SegmentGeom& b, float tolerance,
                             Point2D out[2]);

}  // namespace engine
