/*
 * Maps items through a transform that may scale x and y differently, replacing each circular arc
 * by a chain of circular pieces. The two stretch factors are worked out once per transform and
 * handed to arcPieces together with the tolerance. transformListUnequal rebuilds a whole list,
 * while scaleItemUnequal handles one item with factors prepared by unequalScaleOf. Items are
 * unlinked before they are mapped, so a caller of scaleItemUnequal that walks a list must take the
 * next pointer first.
 */
#include "engine/kernel/unequal_scale.h"

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/text_outlines.h"
#include "engine/sections/transform_items.h"

namespace engine {

void transformStretchFactors(const Transform2D& t, float& larger, float& smaller) {
  const double e = (t.a + t.d) / 2.0, f = (t.a - t.d) / 2.0, g = (t.c + t.b) / 2.0, h = (t.c - t.b) / 2.0;
  // Without mirroring, q and r are half the sum and half the difference of the factors: a = 2, d =
  // 1, b = c = 0 gives 1.5 and 0.5, hence 2 and 1. A mirroring transform makes r the larger, which
  // the absolute value covers.
  const double q = std::hypot(e, h), r = std::hypot(f, g);
  larger = static_cast<float>(q + r);
  smaller = static_cast<float>(std::fabs(q - r));
}

void transformListUnequal(const Transform2D& transform, float tolerance, Item** list) {
  float larger = 0.0f;
  float smaller = 0.0f;
  transformStretchFactors(transform, larger, smaller);
  Item* out = nullptr;
  for (Item* item = *list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    const LineItem* line = asLine(item);
    Item* placed = item;
    if (line && line->geometry.radius > 0.0f) {
      placed = arcPieces(transform, larger, smaller, tolerance, item).release();
    } else {
      transformItem(transform, item);
    }
    if (placed) appendItemChain(placed, &out);
    item = next;
  }
  *list = out;
}

ItemListPtr splitArcEvenly(const Transform2D& transform, int count, Item* item) {
  LineItem* arc = asLine(item);
  if (!arc || arc->geometry.radius <= 0.0f || count < 1) {
    transformItem(transform, item);
    return ItemListPtr(item);
  }
  // Copied by value: the first piece reuses the arc and overwrites its geometry, while later
  // pieces still need the original centre, start and sweep.
  const SegmentGeom g = arc->geometry;
  const double a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  auto at = [&](double angle) {
    Point2D p{static_cast<float>(g.centre.x + g.radius * std::cos(angle)),
              static_cast<float>(g.centre.y + g.radius * std::sin(angle))};
    Point2D out;
    transformPoint(p, transform, out);
    return out;
  };
  ItemListPtr chain;
  for (int i = 0; i < count; ++i) {
    LineItem* piece = i == 0 ? arc : static_cast<LineItem*>(copyItem(arc));
    piece->next = nullptr;
    // With a sweep of 1.2 and count 3, piece 1 runs from 0.4 to 0.8 past the start angle.
    const double from = a0 + g.sweep * static_cast<double>(i) / count;
    const double to = a0 + g.sweep * static_cast<double>(i + 1) / count;
    arcThroughThreePoints(at(from), at((from + to) / 2.0), at(to), piece->geometry);
    appendItem(chain.head(), piece);
  }
  return chain;
}

UnequalScale unequalScaleOf(const Transform2D& transform) {
  UnequalScale scale;
  scale.transform = transform;
  transformStretchFactors(transform, scale.larger, scale.smaller);
  return scale;
}

ItemListPtr scaleItemUnequal(const UnequalScale& scale, Item* item) {
  if (!item) return nullptr;
  item->next = nullptr;
  switch (item->kind) {
    case ItemKind::Line:
      return arcPieces(scale.transform, scale.larger, scale.smaller, scale.tolerance, item, true);
    case ItemKind::Text:
    case ItemKind::Bezier:
    case ItemKind::Section:
    case ItemKind::End:
    case ItemKind::Con:
    case ItemKind::Mask:
    case ItemKind::Image:
      transformItem(scale.transform, item);
      return ItemListPtr(item);
    default:
      freeItem(&item);
      return nullptr;
  }
}

}  // namespace engine
