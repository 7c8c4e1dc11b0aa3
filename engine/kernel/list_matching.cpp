/*
 * Decides whether two item lists describe the same geometry by comparing the ends and midpoints of
 * their items, after cheap tests such as the item counts have thrown out clear mismatches. The
 * comparisons that transform or merge work on owned copies, so the caller's lists stay as they
 * are. Searches for a twin or a near item run from the first list into the second; items left over
 * in the second list are held in check only by the count and length tests.
 */
#include "engine/kernel/list_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kTwinDistance = 0.02f;
constexpr float kNearDistance = 0.025f;
constexpr float kLengthSlack = 0.09f;
constexpr float kLongItem = 1.0f;
constexpr float kEqualLengthSlack = 0.06f;
constexpr float kMergeTolerance = kPointTolerance;
constexpr int kMergeMode = 1;

// Items of other kinds fail this test, so they never have a twin and the nearness passes step over
// them. Arcs pass as Line items.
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
  // When q holds no path item the result is null and the distance stays at 1e30, so callers test
  // the pointer as well as the distance.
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
  // Ends alone can't tell an arc from its chord, since both are Line items. A half circle of
  // radius 1 from (0, 0) to (2, 0) shares both ends with the straight line, but their midpoints
  // lie 1 apart.
  Point2D am, bm;
  itemMidpoint(a, am);
  itemMidpoint(b, bm);
  return pointDistance(am, bm) < x;
}

bool sameElementPath(const Item& a, const Item& b) {
  if (a.kind != b.kind || !isPath(a)) return false;
  const Point2D as = pathStart(a), ae = pathEnd(a), bs = pathStart(b), be = pathEnd(b);
  const bool forward = pointsCoincide(as, bs) && pointsCoincide(ae, be);
  const bool backward = pointsCoincide(as, be) && pointsCoincide(ae, bs);
  if (!forward && !backward) return false;
  Point2D am, bm;
  itemMidpoint(a, am);
  itemMidpoint(b, bm);
  return pointsCoincide(am, bm);
}

bool listsMatchShape(const Item* p, const Item* q, bool* sameTypes) {
  if (sameTypes) *sameTypes = false;
  const int a = countItems(p), b = countItems(q);
  // With 4 and 4 items (4 + 4 + 7) / 8 gives 1, so the floor of 2 applies; with 10 and 12 items 29
  // / 8 gives 3.
  const int c = std::max(2, (a + b + 7) / 8);
  if (std::abs(a - b) > c) return false;
  // An empty p matches a q of up to 2 items, whatever their length, and sameTypes stays false.
  if (a == 0) return true;
  if (std::fabs(totalLength(p) - totalLength(q)) > kLengthSlack) return false;

  int withoutTwin = 0, longTyped = 0, longUntwinned = 0;
  for (const Item* item = p; item && withoutTwin <= 2; item = item->next) {
    const Item* twin = twinOf(*item, q);
    if (!twin) ++withoutTwin;
    if (lengthOf(*item) > kLongItem) {
      // A long item without a twin counts against the types just like one whose twin has another
      // line type.
      if (twin && twin->typeCode == item->typeCode) ++longTyped;
      else ++longUntwinned;
    }
  }
  if (sameTypes) *sameTypes = longTyped > 0 && longUntwinned == 0;
  if (withoutTwin == 0) return true;
  if (withoutTwin > c) return false;

  // Nearness: midpoints first, then starts.
  if (sameTypes) *sameTypes = true;
  // This pass accepts the same path cut up differently: a line of length 4 in q that p holds as
  // two halves gives no twins, yet the halves' midpoints lie on it. The verdict on types starts
  // again from true and now compares each long item with its nearest item.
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
  ItemListPtr copy = copyItemListPtr(p);
  transformItemList(t, copy.get());
  const bool match = listsMatchShape(copy.get(), q, sameTypes);
  return match;
}

bool transformedListEquals(const Item* p, const Transform2D& t, const Item* q) {
  if (countItems(p) != countItems(q)) return false;
  if (!p) return true;
  ItemListPtr copy(copyItemList(p));
  transformItemList(t, copy.get());
  if (std::fabs(totalLength(copy.get()) - totalLength(q)) > kEqualLengthSlack) return false;
  for (const Item* item = copy.get(); item; item = item->next) {
    bool found = false;
    // The line type is part of the search, so an item in the right place with another type is
    // passed over and a later one can still match.
    for (const Item* other = q; other && !found; other = other->next)
      found = other->typeCode == item->typeCode && itemsCoincide(*item, *other, kTwinDistance);
    if (!found) return false;
  }
  return true;
}

bool transformedItemsMatchInOrder(const Item* p, const Transform2D& t, const Item* q) {
  if (countItems(p) != countItems(q)) return false;
  ItemListPtr copy(copyItemList(p));
  transformItemList(t, copy.get());
  // The counts are equal here, so both walks end together; the same items in another order fail.
  for (const Item *a = copy.get(), *b = q; a && b; a = a->next, b = b->next)
    if (!sameElementPath(*a, *b)) return false;
  return true;
}

bool mergedListsMatch(const Item* p, float x, const Item* q) {
  ItemListPtr mp(copyItemList(p));
  ItemListPtr mq(copyItemList(q));
  mergeContinuingItems(mp.get(), kMergeTolerance, kMergeMode);
  mergeContinuingItems(mq.get(), kMergeTolerance, kMergeMode);
  if (std::abs(countItems(mp.get()) - countItems(mq.get())) > 1) return false;
  if (std::fabs(totalLength(mp.get()) - totalLength(mq.get())) > x) return false;
  bool anyLong = false;
  for (const Item* item = mp.get(); item; item = item->next) {
    // x is also the limit for short items: these need no partner, but they still count in the
    // totals above.
    if (!isPath(*item) || !(lengthOf(*item) > x)) continue;
    anyLong = true;
    bool found = false;
    for (const Item* other = mq.get(); other && !found; other = other->next) found = itemsCoincide(*item, *other, x);
    if (!found) return false;
  }
  return anyLong;
}

}  // namespace engine
