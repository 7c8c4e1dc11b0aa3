#pragma once
// Measures of single path items and of plain item lists that need nothing
// beyond the items' own geometry: end points, directions and line types,
// samples of a Bezier, the nearest point of an item or a list to a point,
// the offset point at a distance along a list of lines and arcs, and box
// tests. Path items are LINE items (straight or arc) and BEZIER items; other
// kinds are skipped or answer 0 where a function says so. The lists are not
// changed; the items found belong to the list.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// --- ends, directions, kinds ---
// The n + 1 points of a Bezier at t = i / n: slot 0 its start, slot n its
// end (for n = 0 slot 0 holds the end).
void sampleBezierPoints(const BezierItem& curve, int n, Point2D* out);
// Lines, arcs, Beziers and arrows: their start and end; dimensions their
// first two defining points. 1, or 0 (nothing written) for other kinds.
int itemEndPoints(const Item* item, Point2D* start, Point2D* end);
// The start of the first item and the end of the last; nothing for an
// empty list.
void itemListEndPoints(const Item* list, Point2D* start, Point2D* end);
// The start of the first item, and the end of the last; (0, 0) for an empty
// list.
Point2D itemListStart(const Item* list);
Point2D itemListEnd(const Item* list);
// The line type of a line, arc or Bezier; 0 for other kinds.
int16_t itemLineType(const Item* item);
// An arc of positive radius turning by more than 6.2831755 either way.
bool isFullCircle(const Item* item);
// Direction of travel at the start of a line or arc, in (-pi, pi]: a line's
// chord angle, an arc's radius angle a quarter turn on in the way it turns;
// 0 when the two points it is taken from are equal.
float itemStartDirection(const LineItem& line);
// Direction of travel at the end, in (-pi, pi]: the start direction of the
// reversed item turned back by a half turn.
float itemEndDirection(const LineItem& line);
// Radius and centre of the arc of an arrow's shaft (segmentFromSweep).
void arrowArc(const ArrowItem& arrow, float* radius, Point2D* centre);

// --- nearest points ---
// Parameter and point of the Bezier (control points P0..P3) nearest to q,
// sampled and narrowed until the step along the control polygon is within
// the tolerance; returns the squared distance.
double nearestPointOnBezier(Point2D q, float tolerance, const Point2D control[4], float* t, Point2D* point);
// Nearest point of a line, arc or Bezier to q, clamped to the item: the
// point, its distance along the item and its distance from q. Other kinds
// give their start point, along 0 and distance 1e10.
void nearestPointOnItem(Point2D q, const Item& item, Point2D* nearest, float* along, float* distance);
float distanceToItem(Point2D q, const Item& item);
// The smallest distance to the list's items; 1e10 for an empty list.
float distanceToList(Point2D q, const Item* list);
// The item nearest to q (the first of equals) and the nearest point on it;
// along is its distance along the list, counting the lengths of every item
// before it. Null for an empty list.
const Item* nearestItemInList(const Item* list, Point2D q, Point2D* nearest, float* along);
// The same item, with the parameter 0..1 of the nearest point on it (0 for
// an item without length).
const Item* nearestItemAndParameter(const Item* list, Point2D q, float* parameter, Point2D* nearest);
// The nearest of the lines and arcs whose line type is not 0; along counts
// the stored lengths of those items only.
const Item* nearestLineItemInList(const Item* list, Point2D q, Point2D* nearest, float* along);

// --- lists of lines and arcs ---
// The item with the greatest stored length (the first of equals); null for
// an empty list.
const Item* longestItem(const Item* list);
// The point at distance d along a list of lines and arcs (stored lengths),
// moved by h to the left of the direction of travel; beyond the end the last
// item is followed on. (0, 0) for a list without lines.
void offsetPointAtDistance(const Item* list, float d, float h, Point2D* out);

// 1 when the point lies strictly inside the box grown by the margin, else 0.
int pointInBox(Point2D p, const BoundingBox& box, float margin);

}  // namespace engine
