#pragma once
// Item lists put into a section as whole groups: the paste entries of COPYC
// and the groups of MOVELAYER. A list is first tidied for pasting; one list
// goes in directly, several each inside a section "I" plus its position.
#include <cstdint>
#include <vector>

#include "engine/item_commands/item_collection.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// Drops the items (sections and ENDs aside) that the view's selection filter
// rejects, numbers the top-level entries from 1.00 with a step that fits
// them below 299.00 (the view's step when it does), and names the top-level
// sections "S1", "S2", ..., a class of 99 or less becoming 0. Without a view
// nothing is dropped and the step is 1.00.
void tidyPasteList(EngineContext* workspace, const EngineView* view, Item** list);

// Leaves out the construction items of the list (CON items).
void dropConstructionItems(Item** list);

// Puts the lists into the section (which becomes the view's current
// section): each tidied first when asked, stripped of construction items
// when asked; one list directly, several each wrapped in a section "I" plus
// its position (from 1) at item numbers stepping by chooseItemNumberStep
// (1.00, 299.00, count, the view's step), starting at one step. The lists'
// copies are taken. False with "UILSPA" when the steps do not fit.
bool insertListsIntoSection(EngineContext* workspace, EngineView* view, ItemTreeNode* section,
                            std::vector<ItemListSelection>& lists, bool tidy, bool withoutConstruction);

}  // namespace engine
