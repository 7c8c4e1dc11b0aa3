/*
 * Decides whether two item lists draw nearly the same shape, whatever the order or direction of
 * their items. listsMatchShape first compares counts and total lengths, then looks for a
 * coinciding twin of each item, and falls back on nearest distances when a few twins are lacking.
 * transformedListMatches runs the same test on a transformed copy, which its owning pointer frees
 * on return.
 */
#include "engine/sections/list_match.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kTwinDistance = 0.02f;
constexpr float kNearDistance = 0.025f;
constexpr float kLongItem = 1.0f;

Point2D startOf(const Item& item) {
  if (const LineItem* l = asLine(&item)) return l->geometry.start;
  if (const BezierItem* b = asBezier(&item)) return b->start;
  return {};
}

Point2D endOf(const Item& item) {
  if (const LineItem* l = asLine(&item)) return l->geometry.end;
  if (const BezierItem* b = asBezier(&item)) return b->end;
  return {};
}

Point2D middleOf(const Item& item) {
  Point2D m;
  itemMidpoint(item, m);
  return m;
}

float lengthOf(const Item& item) {
  if (const LineItem* l = asLine(&item)) return l->geometry.length;
  return itemLength(&item);
}

// How far the point lies from the item: along a line or arc its foot, else
// the nearest of the item's ends and middle.
float distanceToItem(Point2D p, const Item& item) {
  if (const LineItem* l = asLine(&item)) {
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(p, l->geometry, foot, along, offset);
    float best = pointDistance(p, foot);
    best = std::fmin(best, pointDistance(p, l->geometry.start));
    return std::fmin(best, pointDistance(p, l->geometry.end));
  }
  // Only three points of a Bezier are measured, so a point on the curve between them still gets a
  // distance above 0.
  return std::fmin(pointDistance(p, startOf(item)),
                   std::fmin(pointDistance(p, endOf(item)), pointDistance(p, middleOf(item))));
}

// The item of q nearest the point and its distance.
const Item* nearestItem(Point2D p, const Item* q, float& distance) {
  // An empty q returns null with distance 0, so callers must test the pointer before they trust
  // the distance.
  const Item* best = nullptr;
  distance = 0.0f;
  for (const Item* item = q; item; item = item->next) {
    const float d = distanceToItem(p, *item);
    if (!best || d < distance) {
      best = item;
      distance = d;
    }
  }
  return best;
}

}  // namespace

bool itemsCoincide(const Item& a, const Item& b, float x) {
  if (a.kind != b.kind) return false;
  const Point2D as = startOf(a), ae = endOf(a), bs = startOf(b), be = endOf(b);
  const bool forward = pointDistance(as, bs) < x && pointDistance(ae, be) < x;
  const bool backward = pointDistance(as, be) < x && pointDistance(ae, bs) < x;
  // Equal ends are not enough: an arc and its chord share both, and only the middle tells them
  // apart.
  return (forward || backward) && pointDistance(middleOf(a), middleOf(b)) < x;
}

bool listsMatchShape(const Item* p, const Item* q, bool* sameTypes) {
  if (sameTypes) *sameTypes = false;
  int a = 0;
  int b = 0;
  float lengthP = 0.0f;
  float lengthQ = 0.0f;
  for (const Item* i = p; i; i = i->next, ++a) lengthP += lengthOf(*i);
  for (const Item* i = q; i; i = i->next, ++b) lengthQ += lengthOf(*i);
  // The allowance is an eighth of all items, rounded up, but at least 2: 10 and 12 items give 29 /
  // 8 = 3, while 4 and 4 give 2.
  const int c = std::max(2, (a + b + 7) / 8);
  if (std::abs(a - b) > c) return false;
  // An empty p is accepted before lengths are compared, and sameTypes stays false.
  if (a == 0) return true;
  if (std::fabs(lengthP - lengthQ) > 0.09f) return false;
  int lacking = 0;
  int typedTwins = 0;
  int longWithout = 0;
  // Counting ends at the third item without a twin. Twins are not used up, so one item of q can
  // serve several of p.
  for (const Item* i = p; i && lacking <= 2; i = i->next) {
    const Item* twin = nullptr;
    for (const Item* j = q; j && !twin; j = j->next)
      if (itemsCoincide(*i, *j, kTwinDistance)) twin = j;
    if (!twin) ++lacking;
    if (lengthOf(*i) > kLongItem) {
      if (twin && twin->typeCode == i->typeCode)
        ++typedTwins;
      else
        ++longWithout;
    }
  }
  if (lacking == 0) {
    // Items of length 1 or less have no say in the types; at least one longer item must have a
    // twin of its own type.
    if (sameTypes) *sameTypes = typedTwins > 0 && longWithout == 0;
    return true;
  }
  // As lacking stops at 3, this rejects only when c is 2; from 17 items in both lists together,
  // the distances below decide.
  if (lacking > c) return false;
  bool typed = true;
  for (const Item* i = p; i; i = i->next) {
    float d = 0.0f;
    const Item* near = nearestItem(middleOf(*i), q, d);
    if (!near || d > kNearDistance) return false;
    if (lengthOf(*i) > kLongItem && near->typeCode != i->typeCode) typed = false;
  }
  // Middles alone would let an item lie across q, so starts must be within 0.025 as well.
  for (const Item* i = p; i; i = i->next) {
    float d = 0.0f;
    if (!nearestItem(startOf(*i), q, d) || d > kNearDistance) return false;
  }
  if (sameTypes) *sameTypes = typed;
  return true;
}

bool transformedListMatches(const Item* p, const Transform2D& t, const Item* q) {
  ItemListPtr copy(copyItemList(p));
  transformItemList(t, copy.get());
  return listsMatchShape(copy.get(), q, nullptr);
}

}  // namespace engine
