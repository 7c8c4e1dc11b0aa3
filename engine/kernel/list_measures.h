#pragma once
// Measures along plain item lists of lines, arcs and Beziers that need more
// than the items' own geometry: the point and tangent at a distance along an
// item or a list (a Bezier is measured along its arc approximation), the
// test whether a closed list is nearly a circle, and a centre point of a
// list. The lists are not changed.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/curves.h"

namespace engine {

struct EngineContext;

// The point at distance d along the list (itemLength of each item) and the
// item holding it; beyond the end the end of the last item and the last
// item. The list holds only lines, arcs and Beziers and is not empty (null
// and nothing written for an empty list).
const Item* pointAtDistanceOnList(const Item* list, float d, Point2D* out);
// The point and unit tangent at distance d along the item. A line or arc
// gives only those (t and speed are left as they are). A Bezier is followed
// along its arcs (tolerance 0.0254) and the point found is taken back onto
// the curve: the frame is the curve's at that parameter. The workspace may
// be null.
void pointAndTangentOnItem(EngineContext* workspace, const Item& item, float d, CurveFrame* frame);
// The point at distance d along the list with the unit tangent there: the
// item holding it is measured at min(d, its length) from its start. An
// empty list gives (0, 0) and the tangent (1, 0).
Point2D pointAndTangentOnList(EngineContext* workspace, const Item* list, float d, Point2D* tangent);
// A closed list that encloses at least 0.998 of the area of the circle with
// its perimeter.
bool isCircularList(const Item* list);
// A point to show the list by: for a list with a gap the middle of its first
// item's box, for a closed list a point inside it, else the point halfway
// along it. False, with (0, 0), for an empty list; false without writing for
// a null output.
bool listCentrePoint(const Item* list, Point2D* out);

}  // namespace engine
