#pragma once
// Item lists split by layer, and the sizes that parts keep when commands
// take their geometry away.
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct ItemListEntry;

// The layer of an item-list entry: the number of its top-level section when
// that is named "O" and a decimal number, else 0.
int itemListEntryLayer(const ItemListEntry& entry);

// A copy of the list distributed by layer: layers ascending (0..250), each
// with its entries in the order of the given list. The given list is left
// as it is; the caller releases the lists.
struct LayerItemLists {
  std::vector<int> layers;
  std::vector<ItemListEntry*> lists;
};
LayerItemLists groupItemListByLayer(const ItemListEntry* list);
void releaseLayerItemLists(LayerItemLists& groups);

// For the design parts (types 0, 1, 2) that no longer give a box of their
// own geometry: the box they had before (boxes by part number, a void box
// for none) becomes their size section, and the parts-changed flag is set.
// Parts whose geometry still gives a box, deleted parts and parts of other
// types are left alone. The number of sizes stored.
int keepStoredPartSizes(EngineContext* workspace, const std::vector<BoundingBox>& boxes);

}  // namespace engine
