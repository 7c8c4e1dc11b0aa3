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

}  // namespace engine
