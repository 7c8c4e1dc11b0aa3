#pragma once
// Item lists that name items by where they are: per section (reached through
// a SectionCursor) a chain of item-number ranges in hundredths. They refer to
// items and never own them; the selection of a view, the element lists of
// commands and the criteria of item scans are item lists.
//
// Numbers: 1..30000 are items, 0 lies below every item and 30001 above every
// item, so 0..30001 covers a whole section.
#include <cstdint>
#include <string>

#include "engine/sections/section_cursor.h"

namespace engine {

constexpr int16_t kBelowEveryItem = 0;
constexpr int16_t kAboveEveryItem = 30001;

struct NumberRange {
  int16_t first = 0;
  int16_t last = 0;
  NumberRange* next = nullptr;
};

struct ItemListEntry {
  SectionCursor cursor;
  NumberRange* ranges = nullptr;
  ItemListEntry* next = nullptr;
};

struct ItemList {
  int32_t kind = 0;
  ItemListEntry* first = nullptr;
};

void initItemList(int32_t kind, ItemList* list);
ItemListEntry* newItemListEntry();
NumberRange* newNumberRange();
// A new entry holding a copy of the cursor and the one range n..n.
ItemListEntry* newItemListEntryFor(const SectionCursor& cursor, int16_t n);
// Cursor and ranges (in order, new records) into the target; the target's
// next link is left alone.
void copyItemListEntry(const ItemListEntry& source, ItemListEntry* target);
NumberRange* copyNumberRanges(const NumberRange* first);
// A deep copy in the same order; null for null.
ItemListEntry* duplicateItemList(const ItemListEntry* first);
// The entry becomes the list's last entry.
void appendItemListEntry(ItemListEntry* entry, ItemListEntry** list);
// Frees every entry with its ranges and nulls the pointer; null is accepted.
void releaseItemList(ItemListEntry** first);
// Frees one entry without its ranges; nulls the pointer.
void freeItemListEntry(ItemListEntry** entry);
void freeNumberRange(NumberRange** range);

// An item number in command text: hundredths written as units with two
// decimals, trailing zeros and a bare point cut ("3", "3.5", "3.25").
std::string itemNumberText(int16_t number);
// The list as item-list text: each entry "(path,ranges)" with its section's
// absolute path and its ranges ("n", "a..b", "..b", "a..", ".."), entries
// apart by a blank. Whole ranges only, as many as fit in maximum characters;
// empty for an empty list.
std::string itemListText(const ItemListEntry* list, int maximum);
// Whether every entry's section path can stand in such text
// (isSafeReferencePath): command text is built from it only then.
bool itemListPathsSafe(const ItemListEntry* list);

// The item list given to the current command as its positional item-list
// parameter. The command parser hands the list over with
// setCommandItemList (taking ownership, replacing the one before);
// getItemListParam gives the caller its own copy, null when the command has
// none.
void setCommandItemList(ItemListEntry* list);
ItemListEntry* getItemListParam();

}  // namespace engine
