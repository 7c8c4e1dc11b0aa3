/*
 * Builds straight line items; the radius of -1 makes segmentBox treat them as straight, since it
 * takes only positive radii as arcs.
 */
#include "engine/store/line_items.h"

#include "engine/geometry/points.h"

namespace engine {

LineItem* makeLine(Point2D p, Point2D q) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = 14;
  line->pointage = 0;
  line->geometry.start = p;
  line->geometry.end = q;
  line->geometry.radius = -1.0f;
  line->geometry.length = pointDistance(p, q);
  line->geometry.sweep = 0.0f;
  return line;
}

}  // namespace engine
