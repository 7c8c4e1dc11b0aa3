#pragma once
// The ending that SMOOTH and LGAPTYPE share: the items they built replace
// the listed items as one new section at the place of the first of them.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemListEntry;
struct ItemTreeNode;

// Every item of every entry's ranges is recorded in the undo group (when
// the workspace records) and removed from its section.
void deleteItemListItems(EngineContext* workspace, const ItemListEntry* list);

// The items (consumed) become an item tree numbered from 1.00; the listed
// items are deleted; the tree becomes the section named prefix followed by
// n (hundredths) at item number n of the section the first entry names,
// with the class given, and is noted as changed for undo. The list is
// released. The new section, null when nothing could be built.
ItemTreeNode* replaceListedItems(EngineContext* workspace, ItemListEntry** list, Item* items, const char* prefix,
                                 int16_t sectionClass);

}  // namespace engine
