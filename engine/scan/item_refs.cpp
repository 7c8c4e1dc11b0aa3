/*
 * Builds, copies, prints and frees chains of list entries, each with its own chain of number
 * ranges. Copies are deep, so two lists do not share range records and each is freed separately
 * with releaseItemList. One list is also held for the current command: setCommandItemList takes
 * ownership of it and getItemListParam hands out duplicates, so a caller may free what it got
 * without touching the held list.
 */
#include "engine/scan/item_refs.h"

#include <cstdio>
#include <string>

#include "engine/parser/text_literal.h"
#include "engine/sections/section_cursor.h"

namespace engine {

namespace {
ItemListEntry* gCommandItemList = nullptr;
}  // namespace

void initItemList(int32_t kind, ItemList* list) {
  list->kind = kind;
  list->first = nullptr;
}

ItemListEntry* newItemListEntry() {
  return new ItemListEntry;
}

NumberRange* newNumberRange() {
  return new NumberRange;
}

ItemListEntry* newItemListEntryFor(const SectionCursor& cursor, int16_t n) {
  ItemListEntry* entry = newItemListEntry();
  copySectionCursor(cursor, &entry->cursor);
  entry->ranges = newNumberRange();
  entry->ranges->first = entry->ranges->last = n;
  return entry;
}

NumberRange* copyNumberRanges(const NumberRange* first) {
  NumberRange* head = nullptr;
  NumberRange** slot = &head;
  for (const NumberRange* r = first; r; r = r->next) {
    *slot = newNumberRange();
    (*slot)->first = r->first;
    (*slot)->last = r->last;
    slot = &(*slot)->next;
  }
  return head;
}

void copyItemListEntry(const ItemListEntry& source, ItemListEntry* target) {
  copySectionCursor(source.cursor, &target->cursor);
  // The old ranges pointer is overwritten without being freed, so the target should come in
  // without a chain of its own, as the fresh entries of duplicateItemList do.
  target->ranges = copyNumberRanges(source.ranges);
}

ItemListEntry* duplicateItemList(const ItemListEntry* first) {
  ItemListEntry* head = nullptr;
  ItemListEntry** slot = &head;
  for (const ItemListEntry* e = first; e; e = e->next) {
    *slot = newItemListEntry();
    copyItemListEntry(*e, *slot);
    slot = &(*slot)->next;
  }
  return head;
}

void appendItemListEntry(ItemListEntry* entry, ItemListEntry** list) {
  if (!entry) return;
  entry->next = nullptr;
  ItemListEntry** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = entry;
}

void releaseItemList(ItemListEntry** first) {
  if (!first) return;
  ItemListEntry* e = *first;
  while (e) {
    NumberRange* r = e->ranges;
    while (r) {
      NumberRange* next = r->next;
      delete r;
      r = next;
    }
    ItemListEntry* next = e->next;
    delete e;
    e = next;
  }
  *first = nullptr;
}

void freeItemListEntry(ItemListEntry** entry) {
  if (!entry) return;
  // The ranges must already belong to something else or be freed, since the last pointer to them
  // may go with the entry.
  delete *entry;
  *entry = nullptr;
}

void freeNumberRange(NumberRange** range) {
  if (!range) return;
  delete *range;
  *range = nullptr;
}

std::string itemNumberText(int16_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", number / 100.0);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  // 350 goes from "3.50" to "3.5", and 300 from "3.00" through "3." to "3"; the point stops the
  // zero loop, so 1000 keeps its own zero as "10".
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string itemListText(const ItemListEntry* list, int maximum) {
  std::string text;
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    if (!entry->ranges) continue;
    std::string path;
    cursorPathText(entry->cursor, &path);
    std::string one = (text.empty() ? "(" : " (") + path;
    bool any = false, cut = false;
    for (const NumberRange* r = entry->ranges; r; r = r->next) {
      std::string range;
      if (r->first == r->last && r->first > kBelowEveryItem && r->first < kAboveEveryItem) {
        range = itemNumberText(r->first);
      } else {
        if (r->first > kBelowEveryItem) range = itemNumberText(r->first);
        range += "..";
        if (r->last < kAboveEveryItem) range += itemNumberText(r->last);
      }
      // The 2 stands for the comma before the range and the closing parenthesis. With the path
      // text L1 and the range 100..500 the sum is 0 + 3 + 4 + 2 = 9, the length of "(L1,1..5)".
      if (static_cast<int>(text.size() + one.size() + range.size() + 2) > maximum) {
        cut = true;
        break;
      }
      one += "," + range;
      any = true;
    }
    if (any) text += one + ")";
    if (cut) break;
  }
  return text;
}

bool itemListPathsSafe(const ItemListEntry* list) {
  for (; list; list = list->next) {
    std::string path;
    cursorPathText(list->cursor, &path);
    if (!isSafeReferencePath(path)) return false;
  }
  return true;
}

void setCommandItemList(ItemListEntry* list) {
  // The old list goes first, so the list handed over must not be the one already held.
  releaseItemList(&gCommandItemList);
  gCommandItemList = list;
}

ItemListEntry* getItemListParam() {
  return duplicateItemList(gCommandItemList);
}

}  // namespace engine
