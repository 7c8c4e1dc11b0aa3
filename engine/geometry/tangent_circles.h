#pragma once
// Cursor-led tangent circles: while the user rounds a corner the cursor
// decides which circle tangent to the two picked segments is meant. The
// first call of a construction chooses a side from the picked points and
// the engine keeps that choice, so that the circle stays on its side while
// the cursor moves on (also across the bisector of the corner). One
// construction runs at a time: the side state is engine-wide and is used
// under the engine lock, which tangentCircleBetween takes.
//
// Also here: the small point constructions those solvers and the drafting
// code's tangent arcs lean on, and the first crossing of two segments.
// Single precision, radians, tolerance 0.005.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/construction_routines.h"  // directionAngle
#include "engine/geometry/segment_intersection.h"

namespace engine {

// The side chosen at the first call of a construction (0: none yet; +-1, +-2
// for the line cases, +-1..+-4 for two arcs), the touching points of the
// previous solution and the direction from the cursor to its centre.
struct TangentSideState {
  int16_t side = 0;
  Point2D touchA;
  Point2D touchB;
  Point2D direction;
  bool started = false;  // touchA and touchB hold a solution or the picks
};

// The engine-wide side state (use it under the engine lock).
TangentSideState& tangentSideState();
void resetTangentSide();

// The radius of the circle tangent to A and B nearest the cursor, its centre
// in *centre; 0 when there is none. With reset the side state is cleared
// first (the first call of a construction). Two lines, a line and an arc
// (either order) and two arcs each have their solver.
float tangentCircleBetween(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D cursor,
                           Point2D* centre, bool reset);
// Two straight segments: the circle tangent to both whose centre lies on the
// bisector of the sector holding the cursor and which passes through it (the
// middle line and half the distance for parallel lines); 0 when either is
// shorter than 0.005 or no circle fits.
float tangentCircleTwoLines(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D cursor,
                            Point2D* centre, TangentSideState& state);
// A straight segment and an arc: the circle tangent to the line and touching
// the arc's circle from outside (sides +-1) or inside (sides +-2) through
// the cursor; 0 when the chosen case has none.
float tangentCircleLineArc(const SegmentGeom& line, Point2D pickLine, const SegmentGeom& arc, Point2D pickArc,
                           Point2D cursor, Point2D* centre, TangentSideState& state);
// Two arcs: the circles through the cursor touching both circles, one for
// each sign combination of their radii, the choice kept by its quadrant
// code (magnitude the combination 1..4; sign + when the solution runs
// counterclockwise from its touching point on A to the one on B) or a
// permitted neighbour of it.
float tangentCircleTwoArcs(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D cursor,
                           Point2D* centre, TangentSideState& state);

// With u the unit vector from p to q ((0, 1) when they are closer than
// 0.005): q - u c when c exceeds their distance and b < c, else p + u b.
Point2D offsetToward(Point2D p, Point2D q, float b, float c);
// The crossings of the lines and circles of A and B (tolerance 0.005, no
// bounds) in the record: the first hit on A and the count (-1 for one line
// or concentric circles).
Point2D firstIntersection(SegmentIntersection& record, const SegmentGeom& a, const SegmentGeom& b, int* count);
// The unit direction from p of a tangent to the circle of the radius about
// r: the side by the code (the angle to r plus the tangent's half angle for
// codes of size 2 or 3, minus it otherwise). False when p lies within 0.005
// of r or inside the circle by more than 0.005.
bool tangentDirection(Point2D p, float radius, Point2D r, int code, Point2D* direction);

// The tolerance and the two answer flags of tangentArcThroughPoint and the
// touching-point constructions (drafting state; use under the engine lock).
struct TangentArcState {
  float tolerance = kPointTolerance;
  bool noSolution = false;
  bool tooSmall = false;
};
TangentArcState& tangentArcState();

// The centre of the arc of the signed radius that leaves the start along the
// start angle (centre on its normal there, to the left for a positive
// radius) and lies on the circle of that radius about the target, so that
// the arc passes through the target. Sets tooSmall for a radius below the
// tolerance and noSolution when the target lies out of reach (discriminant
// below -tolerance squared); the centre is then the start.
Point2D tangentArcThroughPoint(Point2D start, Point2D target, float radius, float startAngle);
// The signed radius (positive to the left) of the arc leaving the start
// along the angle through the target; half their distance when the target
// lies on the line of the angle.
float arcRadiusThroughPoint(Point2D start, Point2D target, float angle);
// The fillet of the radius between A and B nearest the point: the circle
// whose sides face the crossings of A and B with the circle of that radius
// about the point (their feet of the point where they do not cross it). The
// point becomes the fillet's touching point on A; returns the solution code,
// 0 when no fillet of that radius fits.
int filletNear(const SegmentGeom& a, const SegmentGeom& b, float radius, float tolerance, Point2D* point);

// The touching point on the circle of radius r about p of a tangent from q
// (the left one for r > 0, seen from q toward p); p with noSolution set when
// q lies within the tolerance of p or inside the circle.
Point2D tangentTouchPoint(Point2D p, Point2D q, float r);
// tangentTouchPoint(b, a, d) when |d| is below the distance from a to b,
// else the point |d| from a toward b or away from it, whichever lies nearer b.
Point2D touchPointToward(Point2D a, float d, Point2D b);
// The distance is negated in place; the angle from touchPointToward(a, that
// distance, b) to b is returned and stored.
float angleFromOffsetPoint(Point2D a, float& distance, Point2D b, float* angle);
// The tangent touching point of q on the circle of the radius about p.
Point2D touchPointOf(Point2D p, Point2D q, float radius);

}  // namespace engine
