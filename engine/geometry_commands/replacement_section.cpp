/*
 * Swaps the items named by an item list for one new section. replaceListedItems builds the new
 * tree first, then has deleteItemListItems empty the listed ranges, and hangs the tree in the
 * section where the first entry pointed.
 */
#include "engine/geometry_commands/replacement_section.h"

#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"

namespace engine {

void deleteItemListItems(EngineContext* workspace, const ItemListEntry* list) {
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      // The numbers are gathered before anything is deleted, so the lookup never walks a section
      // that is losing items.
      std::vector<int16_t> numbers;
      for (int16_t n = entryNumberAtOrAfter(section, range->first); n != kNoItemNumber && n <= range->last;
           n = entryNumberAtOrAfter(section, n + 1))
        numbers.push_back(n);
      for (int16_t n : numbers) {
        if (workspace->undo.recording != 0) recordUndoItem(workspace, entry->cursor, n, n, true, true);
        deleteItemByNumber(section, n);
      }
    }
  }
}

ItemTreeNode* replaceListedItems(EngineContext* workspace, ItemListEntry** list, Item* items, const char* prefix,
                                 int16_t sectionClass) {
  if (!list || !*list) {
    freeItemList(&items);
    return nullptr;
  }
  const SectionCursor target = (*list)->cursor;
  // Looked up before the deletion, while an item at or after the range's first number can still be
  // found; the range may begin at an unused number.
  const int16_t n =
      (*list)->ranges ? entryNumberAtOrAfter(target.section, (*list)->ranges->first) : kNoItemNumber;
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(workspace, &items, kDefaultItemNumberStep, &tree);
  deleteItemListItems(workspace, *list);
  releaseItemList(list);
  // The listed items are already gone here, so a null result does not mean that nothing changed.
  if (!tree || n == kNoItemNumber) return nullptr;
  const std::string name = prefix + std::to_string(n);
  ItemTreeNode* section = defineSection(tree, name.c_str(), n, target.section);
  if (!section) return nullptr;
  if (section->record) section->record->sectionClass = sectionClass;
  noteElementChanged(workspace, target.section, section->firstNumber);
  return section;
}

}  // namespace engine
