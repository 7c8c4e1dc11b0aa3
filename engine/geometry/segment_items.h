#pragma once
// Line and arc items made from segment geometry.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// The line's geometry becomes the arc from s to e through m by the
// circumcentre, or the straight line (see arcThroughPointsCircumcentreSegment).
void arcThroughPointsCircumcentre(Point2D s, Point2D e, Point2D m, LineItem& line);

// A new line/arc item (line type 14, pointage 0) holding the shorter arc from
// start to end with radius abs(radius): counterclockwise with the centre on
// the left for a positive radius, clockwise with the centre on the right for a
// negative one. A radius below half the chord cannot reach both ends: the arc
// is then the half circle on the chord (radius half the chord), turning the
// same way.
LineItem* arcFromChordAndRadius(float startX, float startY, float endX, float endY, float radius);

// A new line/arc item with the segment's geometry, the line type and
// pointage 0, appended at the end of the list (*list may be null).
LineItem* itemFromSegment(const SegmentGeom& s, int16_t lineType, Item** list);

// A new straight line item from p to q with the line type and pointage 0,
// appended at the end of the list and returned.
LineItem* appendLineItem(int16_t lineType, Point2D p, Point2D q, Item** list);

// A copy of the template line turned into the counterclockwise half circle
// from p to q about their midpoint; with a list position the copy is linked in
// as its successor.
void halfCircleFromItem(Item* listPosition, const LineItem& tmpl, Point2D p, Point2D q,
                        LineItem*& out);

// A new line item (as makeLine builds it) turned into the counterclockwise
// half circle from p to q about their midpoint.
LineItem* makeHalfCircle(Point2D p, Point2D q);

}  // namespace engine
