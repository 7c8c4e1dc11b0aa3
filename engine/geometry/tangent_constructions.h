#pragma once
// Two circle constructions of the command language's point functions: the
// direction in which a run along a circle leaves it toward a point, and the
// circle tangent to a line at the foot of a point that passes through
// another point. Single precision, internal units, radians.
#include "engine/base/point2d.h"

namespace engine {

// The circle about the centre with radius |r|; r is negated in place. When
// the point lies outside the circle, T is the point of the circle from
// which a tangent runs to it: with the negated r negative the one a
// counterclockwise run along the circle leaves from, with it positive the
// one a clockwise run leaves from. Otherwise T is the point of the circle
// on the ray from the centre through the point (the point of the circle
// nearest to it). Returns the direction from T to the point in [0, 2 pi);
// 0 when they coincide.
float tangentExitAngle(Point2D centre, float& r, Point2D point);

// L is the line through p1 at angle theta and a the foot of p3 on L. The
// answer is the radius of the circle tangent to L at a that passes through
// p2, signed +1 / -1 by the side of L its centre lies on (a centre closer
// than 0.5 to L counts as +1, the left side of L's direction being +).
// When p2's projection on L lies before a (toward p1) and p3 lies ahead of
// p1, it is half the distance from p2 to L with that sign. When the radius
// is below the tolerance, or no such circle exists (p2 on L), the radius of
// the circle tangent to L at p1 through p2 stands in, replaced by half the
// distance from p2 to L when it is larger than the first one, signed by its
// own side; 0 when p2 lies on L.
float scatterConstruction(Point2D p1, Point2D p2, float theta, Point2D p3, float tolerance);

}  // namespace engine
