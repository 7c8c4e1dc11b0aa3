#pragma once
// Constructions built on intersections, for the geometry editing commands and
// the command language's functions: the meeting point of two items picked by
// a selector (construction items taken as unbounded), the meeting point of
// two segments picked by which ends are free and by orientation (with a
// nearest-point fallback that the workspace can allow), two items joined at
// the corner where their extensions meet, and the circle tangent to three
// lines.
//
// Failures set "UILCON" in the engine's status word; the out point is then
// not written. Points found by a fallback are marked in the current
// workspace. Engine thread only.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Selectors of itemIntersectionPoint: the first hit, the last hit (1..5),
// and from 6 on hit number selector - 6 (counted from 0, capped at the last).
inline constexpr int kFirstHit = 0;
inline constexpr int kNumberedHit = 6;

// The meeting point of a and b picked by the selector. Returns the number of
// hits (2 for two construction items, 0 when none).
int itemIntersectionPoint(const Item& a, const Item& b, int selector, Point2D& out);

// The meeting point of two segments (either may be taken unbounded). Modes
// 0 and 1: hits must lie on the bounded segments; 2 and 3: only a's start and
// b's end bound them. Even modes take the hit nearer a's start, odd modes the
// farther. Modes 4 and 5 take both unbounded and pick by orientation.
void segmentIntersectionChoice(const SegmentGeom& a, const SegmentGeom& b, bool aUnbounded, bool bUnbounded,
                               int mode, Point2D& out);
// segmentIntersectionChoice; when the current workspace allows it (the upper
// byte of its status word set, or the design rebuild's flag) a failure is retried unbounded and then
// answered by the nearest point (two lines have none). Such a point is marked.
void segmentIntersectionOrNearest(const SegmentGeom& a, const SegmentGeom& b, bool aUnbounded, bool bUnbounded,
                                  int mode, Point2D& out);
// The meeting point of unbounded a with b: returns 1 for one hit; for two
// the orientation flag of mode 4, taking the first hit when side equals it.
// 0 with "UILCON" when none.
int unboundedIntersectionSide(const SegmentGeom& a, const SegmentGeom& b, int side, Point2D& out);

// Lengthens a straight line so that it spans the box; never shortens it.
void extendLineOverBox(const BoundingBox& box, SegmentGeom& line);
// The unit normal of the line and the arc's radius signed so that centre +
// direction x signedRadius is the point of the circle facing the line.
void circleNormalTowardsLine(const SegmentGeom& arc, const SegmentGeom& line, Point2D& direction,
                             float& signedRadius);

// Copies of a (ending where the extensions of a's end and b's start meet) and
// of b (starting there); both null when they do not meet. Lines, arcs and
// Beziers.
void extendItemsToMeet(const Item& a, const Item& b, Item** aOut, Item** bOut);
// Replaces *a and *b by their versions joined at the corner; two collinear
// lines become a's line on to b's end and a zero-length b. "UILCON" otherwise.
void joinItemsAtCorner(Item** a, Item** b);

// The circle tangent to three lines. Bit 0 of sides picks the bisector at the
// first corner and bit 1 at the second: clear, the bisector of the turn from
// one line into the next; set, the other one. Returns 1 with the circle, 0
// when lines are parallel or shorter than 0.005.
int circleTangentToThreeLines(const SegmentGeom& l1, const SegmentGeom& l2, const SegmentGeom& l3, int sides,
                              Point2D& centre, float& radius);

}  // namespace engine
