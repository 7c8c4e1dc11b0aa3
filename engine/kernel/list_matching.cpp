#include "engine/kernel/list_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kTwinDistance = 0.02f;
constexpr float kNearDistance = 0.025f;
constexpr float kLengthSlack = 0.09f;
constexpr float kLongItem = 1.0f;

bool isPath(const Item& item) { return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier; }

// Stored lengths for lines and arcs, measured ones for the rest.
float lengthOf(const Item& item) {
  if (item.kind == ItemKind::Line) return static_cast<const LineItem&>(item).geometry.length;
  return itemLength(&item);
}

float totalLength(const Item* list) {
  float total = 0.0f;
  for (; list; list = list->next) total += lengthOf(*list);
  return total;
}

const Item* twinOf(const Item& item, const Item* q) {
  for (; q; q = q->next)
    if (itemsCoincide(item, *q, kTwinDistance)) return q;
  return nullptr;
}

// The item of q nearest to p (strict improvement) and its distance.
const Item* nearestItem(Point2D p, const Item* q, float& distance) {
  const Item* best = nullptr;
  distance = 1e30f;
  for (; q; q = q->next) {
    if (!isPath(*q)) continue;
    Point2D foot;
    float along = 0.0f, d = 0.0f;
    nearestPointOnPath(*q, p, foot, along, d);
    if (d < distance) {
      distance = d;
      best = q;
    }
  }
  return best;
}

}  // namespace

bool itemsCoincide(const Item& a, const Item& b, float x) {
  if (a.kind != b.kind || !isPath(a)) return false;
  const Point2D as = pathStart(a), ae = pathEnd(a), bs = pathStart(b), be = pathEnd(b);
  const bool forward = pointDistance(as, bs) < x && pointDistance(ae, be) < x;
  const bool backward = pointDistance(as, be) < x && pointDistance(ae, bs) < x;
  if (!forward && !backward) return false;
  Point2D am, bm;
  itemMidpoint(a, am);
  itemMidpoint(b, bm);
  return pointDistance(am, bm) < x;
}

bool listsMatchShape(const Item* p, const Item* q, bool* sameTypes) {
  if (sameTypes) *sameTypes = false;
  const int a = countItems(p), b = countItems(q);
  const int c = std::max(2, (a + b + 7) / 8);
  if (std::abs(a - b) > c) return false;
  if (a == 0) return true;
  if (std::fabs(totalLength(p) - totalLength(q)) > kLengthSlack) return false;

  int withoutTwin = 0, longTyped = 0, longUntwinned = 0;
  for (const Item* item = p; item && withoutTwin <= 2; item = item->next) {
    const Item* twin = twinOf(*item, q);
    if (!twin) ++withoutTwin;
    if (lengthOf(*item) > kLongItem) {
      if (twin && twin->typeCode == item->typeCode) ++longTyped;
      else ++longUntwinned;
    }
  }
  if (sameTypes) *sameTypes = longTyped > 0 && longUntwinned == 0;
  if (withoutTwin == 0) return true;
  if (withoutTwin > c) return false;

  // Nearness: midpoints first, then starts.
  if (sameTypes) *sameTypes = true;
  for (const Item* item = p; item; item = item->next) {
    if (!isPath(*item)) continue;
    Point2D middle;
    itemMidpoint(*item, middle);
    float distance = 0.0f;
    const Item* near = nearestItem(middle, q, distance);
    if (!near || distance > kNearDistance) return false;
    if (sameTypes && lengthOf(*item) > kLongItem && near->typeCode != item->typeCode) *sameTypes = false;
  }
  for (const Item* item = p; item; item = item->next) {
    if (!isPath(*item)) continue;
    float distance = 0.0f;
    if (!nearestItem(pathStart(*item), q, distance) || distance > kNearDistance) return false;
  }
  return true;
}

bool transformedListMatchesEx(const Item* p, const Transform2D& t, const Item* q, bool* sameTypes) {
  Item* copy = copyItemList(p);
  transformItemList(t, copy);
  const bool match = listsMatchShape(copy, q, sameTypes);
  freeItemList(&copy);
  return match;
}

}  // namespace engine
