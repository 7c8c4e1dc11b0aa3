#pragma once
// Changing stored items in place: a walk over the stored items of a section
// selected by the command's item filter hands every item (SECTION and END
// brackets passed over) to a change routine, which notes the item for undo
// and changes it; the items it changed are drawn again once the walk is over.
#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/current_context.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"

namespace engine {

// A changed item: its section and number.
struct ChangedItem {
  SectionCursor cursor;
  int16_t number = 0;
};

// Calls visit(item, section) for every item the command selects in the
// cursor's section (the scan of the references when the command gives an
// item list, else a walk with the command's filter), with the section the
// walk stands in (null when the scan has no walk). SECTION and END items
// come too; the item is only lent to the visit.
template <typename Visit>
void visitSelectedItems(const SectionCursor& cursor, const ItemListEntry* references, Visit&& visit) {
  if (references != nullptr) {
    ItemScan* scan = nullptr;
    startItemScan(cursor, &commandItemFilter(), references, false, identityTransform(), 3, &scan);
    while (scan != nullptr) {
      Item* item = nullptr;
      nextScanItem(&scan, &item);
      if (item == nullptr) break;
      visit(item, scan != nullptr && scan->walk != nullptr ? walkCurrentSection(scan->walk) : nullptr);
      freeItem(&item);
    }
    if (scan != nullptr) endItemScan(&scan);
    return;
  }
  ItemWalk* walk = nullptr;
  (void)startItemWalk(cursor, nullptr, kPointTolerance, &commandItemFilter(), true, identityTransform(), false, &walk);
  while (walk != nullptr) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    visit(item, walkCurrentSection(walk));
    // The walk's SECTION and END items are the caller's; other items are the
    // tree's own.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  if (walk != nullptr) endItemWalk(&walk);
}

// change(section, item) answers whether it changed the item. The walk (an
// item scan of the references, when the command gives an item list) only
// finds the items; each is changed after it, from its section, so that what
// the change and its undo note do to the section does not disturb it.
template <typename Change>
std::vector<ChangedItem> changeSelectedItems(const SectionCursor& cursor, Change change,
                                             const ItemListEntry* references = nullptr) {
  struct Found {
    ItemTreeNode* section = nullptr;
    int16_t number = 0;
  };
  std::vector<Found> found;
  visitSelectedItems(cursor, references, [&](const Item* item, ItemTreeNode* section) {
    if (item->kind != ItemKind::Section && item->kind != ItemKind::End && section != nullptr)
      found.push_back({section, item->number});
  });
  std::vector<ChangedItem> changed;
  for (const Found& f : found) {
    Item* item = findItem(f.section, f.number);
    if (item == nullptr || !change(f.section, *item)) continue;
    ChangedItem entry;
    setSectionCursor(cursor.workspace, f.section, &entry.cursor);
    entry.number = f.number;
    changed.push_back(entry);
  }
  return changed;
}

// The sections of the class among what the command selects (as
// changeSelectedItems finds it), each once, in the order they are met.
inline std::vector<ItemTreeNode*> selectedSectionsOfClass(const SectionCursor& cursor, int16_t sectionClass,
                                                          const ItemListEntry* references = nullptr) {
  std::vector<ItemTreeNode*> found;
  visitSelectedItems(cursor, references, [&](const Item* item, ItemTreeNode* current) {
    if (item->kind != ItemKind::Section || current == nullptr) return;
    // The walk stands on the section it yielded, or still on its parent.
    ItemTreeNode* node = current;
    if (!(node->record && node->firstNumber == item->number)) node = findSectionNode(current, item->number);
    if (node == nullptr || node->record == nullptr || node->record->sectionClass != sectionClass) return;
    if (std::find(found.begin(), found.end(), node) == found.end()) found.push_back(node);
  });
  return found;
}

// Whether the section is one of the nodes or lies inside one.
inline bool sectionWithin(const ItemTreeNode* section, const std::vector<ItemTreeNode*>& nodes) {
  for (const ItemTreeNode* s = section; s != nullptr; s = s->record ? s->record->parentSection : nullptr)
    if (std::find(nodes.begin(), nodes.end(), s) != nodes.end()) return true;
  return false;
}

// The LINE items of the walk only.
template <typename Change>
std::vector<ChangedItem> changeSelectedLines(const SectionCursor& cursor, Change change) {
  return changeSelectedItems(cursor, [&](ItemTreeNode* section, Item& item) {
    LineItem* line = asLine(&item);
    return line != nullptr && change(section, *line);
  });
}

inline void redrawChangedItems(const std::vector<ChangedItem>& changed) {
  for (const ChangedItem& c : changed) drawNewItemsInView(currentView(), c.cursor, c.number, c.number);
}

// Keeps the item's stored state for undo before it changes.
inline void keepItemForUndo(EngineContext* workspace, ItemTreeNode* section, const Item& item) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  saveElementGraphic(workspace, cursor, item);
}

}  // namespace engine
