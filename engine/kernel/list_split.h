#pragma once
// Splitting a plain item list in two at a point of one of its items. The
// parts are new lists of copies (the caller frees them); the pieces of a cut
// line keep the bridges that still fit on them. Items are lines, arcs and
// Beziers.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// Splits at parameter t of the item (an item of the list) whose point p is:
// *first gets copies of the items before it and its piece up to t, *second
// its piece from t and copies of the items after it. When p coincides with
// the item's start the item goes whole to the second part, with its end
// whole to the first; so either part is null when p is the list's start or
// end. The list is not changed.
void splitListAtItem(const Item* list, Point2D p, const Item* item, float t, Item** first, Item** second);
// Splits *list at its point nearest to p (nearestItemAndParameter): the old
// items are freed, *list gets the first part and the second is returned.
// Null, with nothing changed, for a null reference or an empty list.
Item* splitListAtPoint(Point2D p, Item** list);

}  // namespace engine
