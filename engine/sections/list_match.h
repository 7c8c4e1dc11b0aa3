#pragma once
// Whether two item lists have the same shape: item by item within a small
// distance, with a few items allowed to differ, as the grouping of equal
// pieces needs it.
#include "engine/base/item.h"
#include "engine/base/transform2d.h"

namespace engine {

// Same kind, a's start closer than x to one end of b and its end closer
// than x to b's other end, and their midpoints closer than x (all strict).
bool itemsCoincide(const Item& a, const Item& b, float x);

// The shape test: counts within c = max(2, (a + b + 7) / 8), total lengths
// within 0.09, every item of p with a twin in q at 0.02, or (with at most c
// lacking one) every midpoint and start of p within 0.025 of q. sameTypes
// (may be null) tells whether the long items (longer than 1) of p found
// twins of their own line type.
bool listsMatchShape(const Item* p, const Item* q, bool* sameTypes);
// listsMatchShape of a transformed copy of p against q.
bool transformedListMatches(const Item* p, const Transform2D& t, const Item* q);

}  // namespace engine
