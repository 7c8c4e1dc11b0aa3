#include "engine/scan/section_tree_services.h"

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/filter_services.h"
#include "engine/kernel/list_editing.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr int16_t kFirstNamedNumber = 100;
constexpr int16_t kLastNamedNumber = 25100;
constexpr int16_t kHiddenSectionClass = 98;

bool rangesSelect(const NumberRangeTable& table, int16_t number) {
  if (table.count <= 0) return true;
  for (int i = 0; i < table.count; ++i)
    if (number >= table.low[static_cast<size_t>(i)] && number <= table.high[static_cast<size_t>(i)]) return true;
  return false;
}

// Takes the number out of the entry's ranges; true when one held it.
bool removeNumber(ItemListEntry* entry, int16_t number) {
  for (NumberRange** slot = &entry->ranges; *slot; slot = &(*slot)->next) {
    NumberRange* r = *slot;
    if (number < r->first || number > r->last) continue;
    if (r->first == r->last) {
      *slot = r->next;
      freeNumberRange(&r);
    } else if (number == r->first) {
      ++r->first;
    } else if (number == r->last) {
      --r->last;
    } else {
      NumberRange* upper = newNumberRange();
      upper->first = static_cast<int16_t>(number + 1);
      upper->last = r->last;
      upper->next = r->next;
      r->last = static_cast<int16_t>(number - 1);
      r->next = upper;
    }
    return true;
  }
  return false;
}

void insertNumber(ItemListEntry* entry, int16_t number) {
  NumberRange** slot = &entry->ranges;
  while (*slot && (*slot)->first < number) slot = &(*slot)->next;
  NumberRange* r = newNumberRange();
  r->first = r->last = number;
  r->next = *slot;
  *slot = r;
}

}  // namespace

void transformSectionReversing(EngineContext* workspace, const Transform2D& t, ItemTreeNode* section) {
  if (!section) return;
  transformSubtree(section, t);
  forEachItemBelow(section, [&](Item* item) {
    if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && isBevelCutItem(workspace, item))
      reverseItem(*item);
  });
}

void sectionNamesText(std::string* out) {
  out->clear();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !workspace->currentSection.section) return;
  NumberRangeTable table;
  if (const EngineView* view = currentView()) collectNumberRanges(&table, 1, &view->filter);
  forEachSectionEntry(workspace->currentSection.section, [&](ItemTreeNode* sub) {
    const int16_t n = sub->firstNumber;
    if (n > kLastNamedNumber) return false;
    if (n < kFirstNamedNumber || !sub->record || sub->record->sectionClass == kHiddenSectionClass) return true;
    if (!rangesSelect(table, n)) return true;
    std::string name;
    for (char c : sub->record->name)
      if (c != ' ' && c != '\0') name += c;
    if (!out->empty()) *out += ' ';
    *out += name;
    return true;
  });
}

int toggleItemListElement(const SectionCursor& cursor, int16_t number, ItemList* list) {
  ItemListEntry** slot = &list->first;
  for (; *slot; slot = &(*slot)->next) {
    ItemListEntry* entry = *slot;
    if (!sameSectionCursor(entry->cursor, cursor)) continue;
    if (removeNumber(entry, number)) {
      if (!entry->ranges) {
        *slot = entry->next;
        freeItemListEntry(&entry);
      }
      return 2;
    }
    insertNumber(entry, number);
    return 1;
  }
  *slot = newItemListEntryFor(cursor, number);
  return 1;
}

int addItemToListUnlessLocked(ItemList* list, const SectionCursor& cursor, int16_t number) {
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  if (workspace && cursor.section) {
    const int overlay = layerIndexOfSection(workspace, cursor.section);
    if (overlay >= 0 && overlay < kOverlaySlots && workspace->overlayLocks[static_cast<size_t>(overlay)]) return 0;
  }
  return toggleItemListElement(cursor, number, list);
}

}  // namespace engine
