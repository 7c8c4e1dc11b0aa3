#pragma once
// Whether two items, or two item lists, describe the same geometry: items by
// their ends (either direction) and midpoints; lists by their counts, total
// lengths, item twins and nearness, optionally after moving one of them.
// Only lines, arcs and Beziers take part in the point tests.
#include "engine/base/item.h"
#include "engine/base/transform2d.h"

namespace engine {

// Same kind, a's start closer than x to one end of b and a's end closer than
// x to b's other end, and midpoints closer than x (all strict).
bool itemsCoincide(const Item& a, const Item& b, float x);
// The same test with the ends and the midpoints coinciding within the point
// tolerance (pointsCoincide).
bool sameElementPath(const Item& a, const Item& b);

// Whether list p has the shape of list q. sameTypes (may be null) is set when
// the long items (longer than 1) found in q agree in line type.
//  - counts a, b: c = max(2, (a + b + 7) / 8); |a - b| > c fails; a = 0 matches;
//  - total lengths differing by more than 0.09 fail;
//  - every item of p with a twin in q (itemsCoincide at 0.02) matches;
//  - more than c items without a twin fail;
//  - otherwise every item's midpoint, then every item's start, must lie
//    within 0.025 of q.
bool listsMatchShape(const Item* p, const Item* q, bool* sameTypes);
inline bool listsMatch(const Item* p, const Item* q) { return listsMatchShape(p, q, nullptr); }
// listsMatchShape of a transformed copy of p against q; the copy is freed.
bool transformedListMatchesEx(const Item* p, const Transform2D& t, const Item* q, bool* sameTypes);
inline bool transformedListMatches(const Item* p, const Transform2D& t, const Item* q) {
  return transformedListMatchesEx(p, t, q, nullptr);
}

// A transformed copy of p has as many items as q; with items, the total
// lengths differ by at most 0.06 and every item of the copy has an item of q
// with the same line type that coincides with it at 0.02. Two empty lists
// are equal.
bool transformedListEquals(const Item* p, const Transform2D& t, const Item* q);
// Both lists have as many items and, pair by pair in order, the transformed
// copy of p's item has the kind of q's item, their ends coincide (in either
// direction) and so do their midpoints.
bool transformedItemsMatchInOrder(const Item* p, const Transform2D& t, const Item* q);
// Merged copies of both lists (continuing items joined, tolerance 0.005)
// differ in count by at most 1 and in total length by at most x, and every
// path item of p's copy longer than x has an item in q's copy coinciding
// with it at x. False when p's copy has no item longer than x.
bool mergedListsMatch(const Item* p, float x, const Item* q);

}  // namespace engine
