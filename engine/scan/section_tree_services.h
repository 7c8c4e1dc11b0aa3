#pragma once
// Section services that need the layers, the filters and the line types
// above the section tree: transforming a section with its directional lines
// kept running the right way, the names of the sections a view selects, and
// adding an item to an item list unless its overlay is locked. The plain tree
// services are in engine/sections/section_services.
#include <cstdint>
#include <string>

#include "engine/base/transform2d.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Transforms everything below the section in place (an external section's
// placement takes the transform, its content stays), then reverses each line
// and Bezier of a directional line type (the bevel cuts and the V-notches
// with a direction) outside external content.
void transformSectionReversing(EngineContext* workspace, const Transform2D& t, ItemTreeNode* section);

// The names of the sections directly in the current workspace's current
// section, numbered 1.00..251.00, that the current view's item-number ranges
// select (all of them when it has none), class 98 left out: each name's
// non-blank characters, the names separated by one blank. Empty without a
// workspace or a section.
void sectionNamesText(std::string* out);

// Adds the item of that number in the cursor's section to the list, or takes
// it out when the list already selects it: 1 when added, 2 when taken out.
// An entry whose last range goes is dropped; a new entry for the section
// goes after the others, and a number joins its entry's ranges in order.
int toggleItemListElement(const SectionCursor& cursor, int16_t number, ItemList* list);

// toggleItemListElement unless the cursor's section is an overlay the
// workspace has locked: then 0 and the list stays as it is.
int addItemToListUnlessLocked(ItemList* list, const SectionCursor& cursor, int16_t number);

}  // namespace engine
