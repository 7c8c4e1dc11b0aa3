/*
 * Creates line and arc items by filling in their segment geometry. Two of the makers append the
 * new item to a list, one can link it in behind a given item, and the others return it unlinked.
 * Centre, radius, sweep and length are written together because each item stores all of them.
 */
#include "engine/geometry/segment_items.h"

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

LineItem* newLineItem(int16_t lineType) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->pointage = 0;
  return line;
}

}  // namespace

void arcThroughPointsCircumcentre(Point2D s, Point2D e, Point2D m, LineItem& line) {
  arcThroughPointsCircumcentreSegment(s, e, m, line.geometry);
}

LineItem* arcFromChordAndRadius(float startX, float startY, float endX, float endY, float radius) {
  LineItem* line = newLineItem(14);
  SegmentGeom& g = line->geometry;
  g.start = {startX, startY};
  g.end = {endX, endY};
  Point2D u;
  float d = 0.0f;
  unitVectorBetween(g.start, g.end, u, d);
  const float f = d / 2.0f;
  const float r = std::fabs(radius);
  // Below half the chord no circle of that radius reaches both ends: take the
  // smallest one that does, the half circle on the chord.
  const float reach = r < f ? f : r;
  float x = static_cast<float>(std::sqrt(static_cast<double>(reach * reach - f * f)));
  float sweep = 2.0f * static_cast<float>(std::atan2(static_cast<double>(f), static_cast<double>(x)));
  // Negating both keeps them consistent: the centre moves to the right of the chord and the arc
  // turns clockwise.
  if (radius < 0.0f) {
    sweep = -sweep;
    x = -x;
  }
  const Point2D mid = midPoint(g.start, g.end);
  g.centre = {mid.x - x * u.y, mid.y + x * u.x};
  g.radius = reach;
  g.sweep = sweep;
  g.length = std::fabs(sweep) * reach;
  return line;
}

LineItem* itemFromSegment(const SegmentGeom& s, int16_t lineType, Item** list) {
  LineItem* line = newLineItem(lineType);
  line->geometry = s;
  appendItem(list, line);
  return line;
}

LineItem* appendLineItem(int16_t lineType, Point2D p, Point2D q, Item** list) {
  LineItem* line = newLineItem(lineType);
  line->geometry.start = p;
  line->geometry.end = q;
  // The negative radius marks the item as straight.
  line->geometry.radius = -1.0f;
  line->geometry.length = pointDistance(p, q);
  appendItem(list, line);
  return line;
}

void halfCircleFromItem(Item* listPosition, const LineItem& tmpl, Point2D p, Point2D q,
                        LineItem*& out) {
  out = static_cast<LineItem*>(copyItem(&tmpl));
  SegmentGeom& g = out->geometry;
  g.start = p;
  g.end = q;
  g.centre = midPoint(p, q);
  g.radius = pointDistance(g.centre, p);
  g.sweep = kHalfTurn;
  g.length = g.radius * kHalfTurn;
  if (listPosition) {
    // The copy must take over the successor first; otherwise the rest of the list would be lost
    // when listPosition is relinked.
    out->next = listPosition->next;
    listPosition->next = out;
  }
}

LineItem* makeHalfCircle(Point2D p, Point2D q) {
  LineItem* line = makeLine(p, q);
  SegmentGeom& g = line->geometry;
  g.centre = midPoint(p, q);
  // Uses the length makeLine stored, the chord, as the diameter, so it must run before the length
  // is overwritten below.
  g.radius = g.length / 2.0f;
  g.sweep = kHalfTurn;
  g.length = g.radius * kHalfTurn;
  return line;
}

}  // namespace engine
