#pragma once
// Operations on one straight line or circular arc (SegmentGeom): points along
// it, projection onto it, arcs from points, tangents, chord steps for drawing
// and intersections of infinite lines. None of them reports a status:
// degenerate input yields a documented fallback (start point, straight line,
// zero sweep, count 0).
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// A segment is straight when its radius is negative.
inline bool isStraight(const SegmentGeom& s) { return s.radius < 0.0f; }

// The point at distance d from the start along the segment; distances outside
// [0, length] extrapolate along the line or the circle.
// The straight segment from a to b.
SegmentGeom straightSegment(Point2D a, Point2D b);
void pointAtDistanceOnSegment(const SegmentGeom& s, float d, Point2D& out);

// Foot of q on the segment's line or circle, signed distance along from the
// start and signed offset (positive left of a line, outside a circle). The
// foot is not clamped to the piece; on an arc a point nearer to the start is
// reported before the start with a negative distance.
void projectPointOnSegment(Point2D q, const SegmentGeom& s, Point2D& foot, float& along,
                           float& offset);

// Sets the sweep from start, end and centre: counterclockwise in [0, 2 pi) for
// a sign of 0 or above, clockwise for a negative sign; ends closer than the
// point tolerance (sum of both differences) give 0. Length and radius stay.
void arcSweepFromPoints(float sign, SegmentGeom& s);

// The arc from a through b to c; the straight line a to c when the points are
// (nearly) in line; the full circle with diameter a-b when c returns onto a.
void arcThroughThreePoints(Point2D a, Point2D b, Point2D c, SegmentGeom& out);

// The arc from a to c bending toward b, its turning scaled by (1 - r) when
// r > 0; the straight line a to c when the arc would turn back too far.
void arcThroughPointsRelaxed(Point2D a, Point2D b, Point2D c, float r, SegmentGeom& out);

// The segment becomes the arc from s to e through m by the circumcentre
// (clockwise when m lies left of the chord), or the straight line s to e for a
// chord of 0.1 or less, points in line, or an arc over three quarter turns.
void arcThroughPointsCircumcentreSegment(Point2D s, Point2D e, Point2D m, SegmentGeom& seg);

// Where the tangents at the start and end of an arc meet. Segments with a
// radius below the point tolerance (every straight line), and half circles,
// whose end tangents are parallel, give the start point.
void arcTangentCorner(const SegmentGeom& s, Point2D& out);

// Unit direction of travel at the end of the segment.
void segmentEndTangent(const SegmentGeom& s, Point2D& out);

// Number of chord steps that draw an elliptic arc of the given span with half
// axes a and b at the scale within the tolerance, and the step angle. A count
// of 0 (nothing to draw) leaves the step angle unwritten.
void arcStepCount(float scale, float span, float a, float b, float tolerance,
                  float& stepAngle, int& count);

// Intersection of the line P1-P3 with the line P2-P4 (points in the order
// P1, P2, P3, P4, as an angle dimension holds them); P1 when they are parallel.
void lineLineIntersection(const Point2D points[4], Point2D& out);

// Intersection of the infinite lines p0-p1 and q0-q1: found 0 when either
// piece is shorter than the point tolerance or they are parallel.
void lineIntersectionFlag(Point2D p0, Point2D p1, Point2D q0, Point2D q1, int& found,
                          Point2D& out);

// p lies in the rectangle of length a along the unit direction v and width b
// across it, centred on q (with the point tolerance added on every side).
bool pointInBand(Point2D p, Point2D q, float a, float b, Point2D v);

}  // namespace engine
