#pragma once
// Small plane constructions of the rubber-band input (the live echo while
// points are picked) and a few geometry services: directions and distances,
// crossings of lines given by a point and an angle, feet of perpendiculars,
// tangent points on circles and points at an offset. Angles are radians,
// directions in 0..2 pi.
//
// A routine that cannot construct its point sets the failure flag of the
// caller's slots and returns its first point; the caller tests the flag and
// clears it. The rubber band keeps one set of slots for its constructions.
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"

namespace engine {

struct ConstructionSlots {
  bool failed = false;  // ConstructionFailed
  Point2D secondPoint;  // filled by circlePointTowards for a point inside
  float tolerance = kPointTolerance;  // the point tolerance times the view's scale, set by the rubber band
};

// Two angles are equal within 1e-5, also across a full turn.
bool sameDirection(float a, float b);

float directionAngle(Point2D from, Point2D to);
float distanceBetween(Point2D a, Point2D b);
// +1 when p lies left of the direction (dx, dy) through q or within 0.5
// (area) of it, else -1.
int sideOfDirection(float dx, float dy, Point2D p, Point2D q);
Point2D lineIntersection(ConstructionSlots& slots, Point2D p1, float angle1, Point2D p2, float angle2);
Point2D perpendicularFoot(ConstructionSlots& slots, Point2D p, Point2D q, float angle);
Point2D projectOntoLine(Point2D a, Point2D b, Point2D p, float* parameter, int* side);
Point2D bisectorPoint(ConstructionSlots& slots, Point2D a, float angle, Point2D b);
Point2D tangentPointFrom(ConstructionSlots& slots, Point2D from, Point2D centre, float signedRadius);
Point2D circlePointTowards(ConstructionSlots& slots, Point2D centre, float signedRadius, Point2D p);
Point2D nearerPointAlong(Point2D p, float angle, float distance, Point2D q);
Point2D pointAtOffsetY(Point2D p, float angle, float dy);
Point2D pointAtOffsetX(Point2D p, float angle, float dx);
Point2D circlePointAtDy(Point2D centre, float radius, float dy, float sign);
Point2D circlePointAtDx(Point2D centre, float radius, float dx, float sign);

}  // namespace engine
