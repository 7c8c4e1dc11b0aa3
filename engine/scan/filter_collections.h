#pragma once
// Collections and counts of items driven by a filter: the sub-sections a
// filter meets, copies of the filtered items as a tree, copies marked with
// their canvas part, and counts that compare a selection with a section.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/filters/filter_options.h"
#include "engine/filters/filter_services.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// The numbers of the sections that a walk of the cursor's section with the
// filter meets directly below the section (not entered), one single-value
// range each, in walk order; one range 0..0 when there is none. More
// sections than the table holds fill it and leave "UIDSUR".
void collectSubsectionNumbers(const SectionCursor& cursor, const ItemFilter* filter, NumberRangeTable* out);
// Copies of the LINE and BEZIER items that a scan of the section with the
// filter selects (the command's item list, when it has one, as criteria), as
// a new tree in *out (null when there is none; freed with freeItemTree).
void collectFilteredItems(const SectionCursor& cursor, const ItemFilter* filter, ItemTreeNode** out);
// As collectFilteredItems; on a canvas of parts, with currentPart set and a
// current part chosen, only that part's sections, else all parts.
void collectFilteredPartItems(const SectionCursor& cursor, const ItemFilter* filter, ItemTreeNode** out,
                              bool currentPart);
// Builds the command filter from the command's selection options (level 0
// by default), with classMode 2, collects as collectFilteredItems and resets
// the command filter. A status of the build is returned with *out null.
platform::StatusWord collectItemsByCriteria(const SectionCursor& cursor,
                                            const std::vector<FilterOption>& options, ItemTreeNode** out);
// Copies of the items of the section (not SECTION or END, not type 99) as a
// plain list, each marked with the canvas part whose section (class
// 1001..1999, part = class - 1000) was opened last before it. Sections of
// class 798 are not entered; below a part section with a margin code 11..19
// nested sections are neither entered as parts nor skipped.
Item* collectLayeredItemCopies(const SectionCursor& cursor);
// Copies of the elements of the item list (every entry's ranges in its
// section, in outer coordinates), SECTION and END brackets left out; null
// for an empty list. The caller frees the list.
Item* collectItemListElements(const ItemListEntry* list);
// True when the LINE and BEZIER items of the type code that a walk of the
// section finds are as many as those a scan over the item list finds, and
// there are some. Without an item list both cover the numbers 1.00..251.00
// of the section.
bool allItemsOfTypeSelected(const SectionCursor& cursor, int16_t typeCode, const ItemListEntry* items);
// Items of the kind (5: every dimension kind) that a walk of the workspace's
// root with the view's selection filter yields.
int countViewItemsOfKind(EngineContext* workspace, const EngineView* view, int32_t kind);

}  // namespace engine
