#pragma once
// Points, vectors and angles: the fixed turns and the small value operations
// every part of the geometry code builds on (the tolerances are in
// engine/base/tolerances.h, the vector operators in engine/base/vectors.h).
// Coordinates and results are 32-bit floats; square roots and trigonometric
// functions are evaluated in double and rounded to float.
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"

namespace engine {

// A vector shorter than this has the direction of a quarter turn.
inline constexpr float kPolarCutoff = 1e-6f;
inline constexpr float kFullTurn = 6.2831855f;
inline constexpr double kFullTurnD = 6.2831854820251465;
inline constexpr float kHalfTurn = 3.1415927f;
inline constexpr float kQuarterTurn = 1.5707964f;

// Both coordinates differ by less than the point tolerance (strict).
bool pointsCoincide(const Point2D& p, const Point2D& q);
bool pointsCoincideValue(Point2D p, Point2D q);
// True when d exceeds the distance between p and q.
bool pointsWithin(Point2D p, Point2D q, float d);
// Distance between p and q; returns the larger coordinate difference
// unchanged when the other one is negligible beside it.
float pointDistance(Point2D p, Point2D q);

// out = q - p; returns out.x.
float subtractPoints(Point2D p, Point2D q, Point2D& out);
Point2D addPoints(Point2D v, Point2D w);
Point2D scaleVector(float k, Point2D v);
Point2D midPoint(Point2D p, Point2D q);
// The point on the perpendicular bisector of p and q at the signed offset
// from their midpoint, positive to the left of the way from p to q; the
// midpoint itself when the two coincide.
Point2D bisectorOffsetPoint(Point2D p, Point2D q, float offset);
// out = p + v * t; returns out.y.
float offsetPoint(Point2D p, Point2D v, float t, Point2D& out);
float dotProduct(Point2D v, Point2D w);
// Positive when w lies counterclockwise of v.
float crossProduct(Point2D v, Point2D w);
Point2D rotateVector(Point2D v, float angle);
Point2D angleToUnitVector(float angle);
// out = c + r * (cos a, sin a).
void polarPoint(Point2D c, float r, float angle, Point2D& out);

// Length of (x, y) and its angle in [0, 2 pi); a vector shorter than the
// polar cut-off has the angle pi/2.
void vectorToPolar(double x, double y, float& length, float& angle);
// vectorToPolar of q - p.
void polarBetween(Point2D p, Point2D q, float& length, float& angle);
// The angle of p about centre, by the vectorToPolar rule.
float angleAboutCentre(Point2D centre, Point2D p);

// Unit vector from p to q and its distance; a distance below the point
// tolerance gives (0, 0) and the result 0 (the distance output still holds it).
float unitVectorBetween(Point2D p, Point2D q, Point2D& unit, float& distance);
// The unit vector of unitVectorBetween alone.
Point2D unitBetween(Point2D p, Point2D q);
// The distance is written first; the unit vector from p to q, or (0, 0) when
// the view tolerance exceeds the distance.
Point2D unitVectorTol(Point2D p, Point2D q, float& distance);
// Parameter of r's projection on the line p to q: 0 at p, 1 at q.
float projectionAlong(Point2D p, Point2D q, Point2D r);

// The angle reduced to (-pi, pi].
float normalizeAngle(double angle);
bool anglesEqual(float a, float b);
bool anglesEqualDegrees(float a, float b);
// Quadrant number of an angle in degrees (0 round 0 degrees, 1 round 90...;
// angles from 315 upward give 4).
int quadrantOfAngle(float degrees);
// A direction within 1e-5 of an axis becomes that axis' unit vector.
void snapDirectionToAxis(float& x, float& y);
// Distance of a point given as (along b, across c) in the frame of a straight
// piece from 0 to a along its axis.
float segmentDistanceLocal(float a, float b, float c);

}  // namespace engine
