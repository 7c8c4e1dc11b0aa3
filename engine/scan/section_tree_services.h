#pragma once
// Section services that need the layers, the filters and the line types
// above the section tree: transforming a section with its directional lines
// kept running the right way, the names of the sections a view selects,
// adding an item to an item list unless its overlay is locked, sorting items
// by a region, and new items for the current view (placed and drawn, or
// queued to be drawn). The plain tree services are in
// engine/sections/section_services.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// Transforms everything below the section in place (an external section's
// placement takes the transform, its content stays), then reverses each line
// and Bezier of a directional line type (the bevel cuts and the V-notches
// with a direction) outside external content. When a placement of a part
// moved, what the canvas keeps of its parts is refreshed (refreshPlacedPart).
void transformSectionReversing(EngineContext* workspace, const Transform2D& t, ItemTreeNode* section);

// After the placement of the external section changed: when it places a
// part of the workspace, the workspace's cached part boxes are measured
// again (through the current view when the workspace is the current one,
// else marked stale). Other sections change nothing.
void refreshPlacedPart(EngineContext* workspace, const ItemTreeNode* external);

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

// Sorts the items of the view's target section (else the section it shows)
// that meet the region's box by where their ends lie against the region
// (a closed item list, only read; tolerance 0.005): both ends inside (or
// on it) go to *inside, only the start to *leaving, only the end to
// *entering, neither to no list; a dimension goes by its first two defining
// points; items without ends (texts, images...) go to *inside. The walk takes the view's filter and the
// current part (currentPart) or the workspace's default part rule, narrowed
// by the workspace's overlay locks when asked (adjustFilter) and always in a
// workspace without parts; with
// temporaryDimensions it takes every item of the root's section "TEMPDIMS"
// instead (none when there is no such section). CON, SECTION and END items
// are passed over, and with linesOnly all but lines and Beziers. The three
// lists are emptied first and get the items by section and number.
struct RegionItemLists {
  ItemList* inside = nullptr;
  ItemList* leaving = nullptr;
  ItemList* entering = nullptr;
};
void classifyItemsByRegion(EngineContext* workspace, const EngineView* view, const Item* region, bool linesOnly,
                           bool currentPart, bool adjustFilter, bool temporaryDimensions,
                           const RegionItemLists& lists);

// Gives the item the current view's next item number, inserts it in the
// view's target section (the tree takes it), has its box drawn again in the
// view and reserves the number after it. False, the item freed, without a
// view, a target section or numbering ("UILCUR").
[[nodiscard]] bool addItemToView(Item* item);

// Queues a copy of the item (its number; 0 for an END) to be drawn in the
// current view, with the cursor's section, the first external section it
// passed and its path. False without a current view.
bool queueItemForView(const Item& item, const SectionCursor& cursor);

}  // namespace engine
