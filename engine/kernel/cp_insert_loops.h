#pragma once
// The insert loops and the slot clearance of the counter-plate (CP) mode:
// the short extra items lying inside a periphery stretch of a loop get a
// thin closed insert loop round them (kept in the CP settings' insert-loop
// list, cp_settings.h), and the periphery pieces of a region loop are
// pushed clear of the long slot items. Insert-loop records are Loop records
// whose mark holds the extension flag and whose order the done flag.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;
struct Loop;

// Adds insert-loop records to the CP settings for the periphery stretches
// of the loop (rotated to begin a crease-end run); the design tree gives
// the nearest design items.
void collectInsertLoops(const ItemTreeNode* designTree, Item** loop);
// Stretches the insert loop at the end point of the end item x (inside the
// stretch region).
void cpExtendInsertEnd(const Item* stretchRegion, const ItemTreeNode* designTree, bool extended, Item* x,
                       Item* loop);
// Densifies the periphery pieces of the region near the slot items and
// pushes them clear; changed reports that the loop was changed.
void cpCheckRegionAgainstTree(const ItemTreeNode* designTree, Item** region, bool* changed);
// Moves the vertices of the periphery run round the item outward from the
// slot item (never nearer to it); [e, f] is the slot's extent along it, c
// the clearance searched, h the piece length. The slot's width share may
// shrink to the room found.
void cpPushOutline(const ItemTreeNode* designTree, Item* region, LineItem& slot, float e, float f, float c,
                   float h, Item* item, bool* changed);
// Moves the first item of the list and the items along its line (both ends
// within the tolerance) into the group, oriented and sorted along it.
void sortCollinearItems(Item** list, float tolerance, Item** group);

}  // namespace engine
