/*
 * Helpers that project points onto segments, straighten very wide arcs, and turn item lists into
 * vectors and back, so that callers can reorder or leave out items by index and relink the rest.
 */
#include "engine/kernel/cp_items.h"

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"

namespace engine::cp_items {

namespace {
constexpr float kWideSweep = 4.712389f;
}  // namespace

OnSegment projectOn(Point2D q, const SegmentGeom& s) {
  Point2D foot;
  OnSegment out;
  projectPointOnSegment(q, s, foot, out.along, out.offset);
  return out;
}

Point2D pointOn(const SegmentGeom& s, float d) {
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  return p;
}

void straightenWide(SegmentGeom& s) {
  if (s.radius > 0.0f && std::fabs(s.sweep) > kWideSweep) s = straightSegment(s.start, s.end);
}

std::vector<Item*> itemsOf(Item* list) {
  std::vector<Item*> out;
  for (Item* i = list; i; i = i->next) out.push_back(i);
  return out;
}

ItemListPtr relink(const std::vector<Item*>& items) {
  Item* head = nullptr;
  Item* tail = nullptr;
  for (Item* i : items) {
    if (!i) continue;
    // Cuts the link from the former list, which could still lead to an item the caller left out.
    i->next = nullptr;
    appendWithTail(i, &head, &tail);
  }
  return ItemListPtr(head);
}

}  // namespace engine::cp_items
