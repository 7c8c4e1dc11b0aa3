#pragma once
// Small services on single items and item lists that most geometric
// commands use: splitting arcs into pieces monotone in x and y, turning
// nearly straight arcs (and straight cubic Beziers) into lines, moving one
// end of a line, arc or Bezier to a new point, and the tangent of an item
// at a parameter or at a point. Items are lines/arcs (LineItem) and cubic
// Beziers (BezierItem); lists are linked through next. New items come from
// newItem/copyItem and belong to the list they are linked into.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Modes of moveSegmentEnd and moveItemEnd.
inline constexpr int kMoveEnd = 1;
inline constexpr int kMoveStart = 2;
// As kMoveEnd and kMoveStart, with the bridges laid out as on a piece cut
// from a longer line.
inline constexpr int kMoveEndOfPiece = 3;
inline constexpr int kMoveStartOfPiece = 4;

// Splits the arcs of the list in place so that no arc turns through more
// than a half turn or crosses the horizontal or vertical line through its
// centre by more than 0.005: every arc piece is monotone in x and in y. The
// second piece of a split is a copy of the item linked right after it.
void splitLargeArcs(Item* list);
// A nearly straight arc item (sagitta below 0.005 + 5e-6 radius, under a
// half turn or shorter than 0.005), or one of radius below 0.005, becomes a
// straight line between the same ends. True when it did.
bool flattenArcItem(Item* item);
// flattenArcItem on every item of the list.
void flattenArcsInList(Item* list);
// An arc whose sagitta is below size x factor (and which turns less than a
// half turn or is shorter than 14 x size), or whose radius is below 1.2 x
// size, becomes a straight line. True when it did.
bool flattenArcWithin(float size, float factor, SegmentGeom& segment);
// A new straight LINE item from P0 to P3 (line type, subtype byte and pen
// as given) when the cubic is straight: its ends closer than 0.005, or both
// inner control points within 0.005 of the chord line. Null otherwise.
LineItem* straightBezierToLine(Point2D p0, Point2D p1, Point2D p2, Point2D p3, int16_t lineType, uint8_t flag,
                               int16_t pen);
// Every straight Bezier of the list (as straightBezierToLine) is replaced
// in place by its line, which keeps the curve's line type, subtype, pen,
// number and pointage.
void straightenBeziersInList(Item** list);
// Moves the end (kMoveEnd) or the start (kMoveStart) to the point; an arc
// keeps centre and radius and takes its sweep from the new ends in its old
// turning sense, unless the move reverses a short arc, which becomes a
// line. Returns the new length.
float moveSegmentEnd(int mode, Point2D point, SegmentGeom& segment);
// Moves an end of a line, arc or Bezier item (modes 1..4). A line's bridges
// are laid out again for its new length; a Bezier is cut at the curve point
// nearest to the new point and its cut end moved there.
void moveItemEnd(int mode, Point2D point, Item& item);
// Moves the start of an item to the point and keeps its end: a straight
// line takes the point and its new length; an arc (and a Bezier's control
// points) is turned and scaled about its end so that its start lands on the
// point, keeping its sweep; an arrow or a distance dimension takes the point
// as its start (or first defining point). A line's bridges are left as they
// were (the caller lays them out for the new length). An arc whose ends
// coincide (a full circle) moves its start along the circle instead.
void moveItemStartPoint(Point2D point, Item& item);
// The point of a line, arc or Bezier at parameter t; tangent gets its unit
// tangent there.
Point2D itemTangentAt(const Item& item, float t, Point2D& tangent);
// The unit tangent of the item at (the curve point nearest to) the point.
void itemTangentAtPoint(const Item& item, Point2D point, Point2D& tangent);

}  // namespace engine
