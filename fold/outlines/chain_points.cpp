/*
 * Finds the ends and the halfway point of a chain by walking its lines in list order.
 */
#include "fold/outlines/chain_points.h"

#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"

namespace fold {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

Point2D chainStartPoint(const Item* list) {
  Point2D p{};
  engine::itemStartPoint(list, &p);
  return p;
}

Point2D chainEndPoint(const Item* list) {
  Point2D p{};
  for (const Item* i = list; i; i = i->next)
    if (i->kind == engine::ItemKind::Line) p = static_cast<const LineItem*>(i)->geometry.end;
  return p;
}

Point2D chainMiddlePoint(const Item* list) {
  float half = engine::itemListLength(list) / 2.0f;
  for (const Item* i = list; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto& g = static_cast<const LineItem*>(i)->geometry;
    if (g.length >= half) {
      Point2D p = g.start;
      engine::pointAtDistanceOnSegment(g, half, p);
      return p;
    }
    // The distance still to go: for lines of 3 and 5, half is 4, then 1 after the first line, so
    // the middle lies 1 along the second.
    half -= g.length;
  }
  return chainEndPoint(list);
}

}  // namespace fold
