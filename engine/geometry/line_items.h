#pragma once
// Line and arc items and their segments: making straight lines and circles,
// segments from points, from a sweep or from a construction item, the start
// and end points of items, directions, tangents and normals of a segment.
// Angles are radians; points coincide within the point tolerance (0.005).
#include <array>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// --- making items ---
// A new straight line item from p to q: line type 14, pointage 0, radius -1,
// length the distance of the ends, sweep 0, number 1.
LineItem* makeLine(Point2D p, Point2D q);
LineItem* makeLineXY(float x1, float y1, float x2, float y2);
// A new straight line item from p to q, number 0, with the pointage and the
// line type of the flags (0 when bit 15 of the flags is set), its length
// from normaliseSegment; *out gets the item. Returns the length.
float makeLineTyped(Point2D p, Point2D q, int typeFlags, int16_t pointage, LineItem** out);
// A new full circle of the diameter about the centre with the line type,
// pointage 0: sweep 2 pi, starting and ending at its lowest point.
LineItem* makeCircle(Point2D centre, float diameter, int16_t lineType);
// Appends a straight line from p to q (line type 0, pointage 1, number 0)
// after the last item of the list. 1, or 0 when no item could be made.
int appendChordLine(Item** list, Point2D p, Point2D q);

// --- building segments ---
// The straight segment from p to q; returns its length.
float segmentFromPoints(Point2D p, Point2D q, SegmentGeom* out);
float segmentFromCoords(float x1, float y1, float x2, float y2, SegmentGeom* out);
// The zero-length straight segment at the point.
void pointSegment(Point2D p, SegmentGeom* out);
// The counterclockwise full circle about the centre, starting and ending at
// its rightmost point.
void circleSegment(SegmentGeom* out, Point2D centre, float radius);
// The segment of an arrow's shaft: straight when abs(sweep) < 1e-5, else the
// arc of that sweep over the chord. Returns the length.
float segmentFromSweep(Point2D start, Point2D end, float sweep, SegmentGeom* out);
// The segment of a construction item: a line gives the straight piece of
// length 100 from its point along its vector; a circle the full circle through
// point + vector (counterclockwise for form 1). Returns the length.
float conToSegment(const ConItem& con, SegmentGeom* out);
// The construction fields of a segment: a straight one gives form 0, its
// start and its unit direction ((0, 0) for length 0); an arc form 1 (sweep
// of 0 or more) or 2, its centre and the vector from the centre to its
// start. Returns the form.
int16_t segmentToConstruction(const SegmentGeom& s, ConItem* out);

// --- reading items ---
// The start of a line, arc or Bezier; for other kinds their first point (an
// arrow's start, a construction's point, a dimension's first defining point,
// a text's position, a mask's position, a file window's lower left corner).
void itemStartPoint(const Item* item, Point2D* out);
Point2D itemStartPointValue(const Item* item);
// The end of a line, arc, Bezier or arrow; (0, 0) for other kinds.
void lineEndPoint(const Item* line, Point2D* out);
Point2D lineEndPointValue(const Item* line);

// Direction of travel at the start (end) of a segment as an angle in
// (-pi, pi]: the chord direction of a straight segment, the tangent of an arc
// (turned by pi for a clockwise sweep).
float segmentStartTangentAngle(const SegmentGeom& s);
float segmentEndTangentAngle(const SegmentGeom& s);
// Unit tangent at a point of the segment: the chord direction of a straight
// segment ((0, 0) for one of length 0), perpendicular to the radius for an
// arc, pointing the way the sweep turns.
void segmentTangentAt(const SegmentGeom& s, Point2D p, Point2D& out);
// Unit normal at a point of the segment: the right-hand side of a straight
// segment ((0, 0) for length 0); for an arc away from the centre, towards it
// when the sweep is not positive.
void segmentNormalAt(const SegmentGeom& s, Point2D p, Point2D& out);
// As normaliseSegment (segment_fit.h), except that ends that coincide always
// give a straight segment (radius -1) of their tiny length.
float normaliseSegmentOpen(SegmentGeom& s);
// normaliseSegment on the line's geometry; returns the new length.
float normaliseLineSegment(LineItem& line);

// A point with three values (an item anchor with its angle and sizes).
struct PointValues {
  Point2D point;
  std::array<float, 3> values{};
};
// The points coincide and each value differs by less than 1e-5.
bool pointValuesMatch(const PointValues& a, const PointValues& b);
// The points lie closer than the distance and each value differs by less
// than 1e-5.
bool pointValuesMatchWithin(const PointValues& a, const PointValues& b, float distance);

}  // namespace engine
