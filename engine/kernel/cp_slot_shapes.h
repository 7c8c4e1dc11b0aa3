#pragma once
// The slot shapes of the counter-plate (CP) mode: a closed outline of
// periphery-tool items (line type 103, pen 4) round each long slot line of
// the CP settings, a side arc on each side flattened to the slot's depth
// and a cross item or half circle of the tool radius at each end. With
// every setting 0 the slot-item list is empty and no shape is made.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;

// Lays the slot shapes of every slot item of the CP settings after the item
// last of the list (the items after it are freed first; null: the whole
// list is replaced) and rebuilds the tree over the list.
void rebuildSlotShapes(Item** list, Item* last, ItemTreeNode** tree);

// Both halves of the slot shape round the item, chained onto out; with slot
// set the side angle is searched so that the shape keeps within the free
// reach left by prev's end and next's start (either may be null).
void slotShapeForItem(const Item* prev, const Item& item, const Item* next, bool atEnd, bool slot, Item** out,
                      Item** extras);

// One half of a slot shape of depth a: the side from q back to p and the
// end at p, appended to shape. Without atEnd the ends are pulled in by the
// splice distance, the end becomes a half circle where it fits and a
// crease-end cross at p goes to extras. With slot, a gap of the slot gap
// setting is left in the middle of a flattened side.
void slotShapeSide(Point2D p, Point2D q, float a, float angle, bool atEnd, bool slot, Item** shape, Item** extras);

}  // namespace engine
