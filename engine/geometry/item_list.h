#pragma once
// Plain item lists: a list is a pointer to its first Item (null when empty),
// linked through next, and owns its items. Operations that change a list take
// the address of its head. "Lines" here are LINE and BEZIER items. A flat list
// can carry nesting: a SECTION item opens a level, the matching END closes it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/item.h"
#include "platform/status_word.h"

namespace engine {

// --- building and taking apart ---
// Nothing for a null item; otherwise the item becomes the last element and
// its next link is cleared.
void appendItem(Item** list, Item* item);
// Hangs the chain after the list's last item (or makes it the list); returns
// the previous last item, null for an empty list.
Item* appendItemChain(Item* chain, Item** list);
// Head-and-tail lists: the item's own next link is left as it is.
void appendWithTail(Item* item, Item** head, Item** tail);
void prependItem(Item** list, Item* item);
// Takes the item out of the list without freeing it; its next is null after.
void unlinkItem(Item* item, Item** list);
void lastItem(Item* list, Item** out);
// The list's last item; null for an empty list.
Item* lastItemOf(Item* list);
void storeItemPointer(Item* item, Item** out);
uint8_t* storeByte(uint8_t* location, uint8_t value);
bool listContains(const Item* item, const Item* list);
bool listHasLine(const Item* list);  // some element of kind LINE
int16_t countItems(const Item* list);
// Elements at the first nesting level; a SECTION there counts once.
int16_t countTopLevelItems(const Item* list);
// True when some element does not start where the one before it ends.
bool chainHasGap(const Item* list);

// --- copying ---
Item* copyItemList(const Item* list);
// Copies of the elements of any kind whose typeCode equals the code.
Item* copyItemsOfType(int16_t typeCode, const Item* list);

// --- freeing ---
void freeItemList(Item** list);
// Owning handle of a whole list: move-only, it frees the list when it goes,
// also while an exception (the fold fault) unwinds. Routines that make a list
// return one; routines that take a list over take it by rvalue. head() is the
// address of the held head for the routines that edit a list in place.
class ItemListPtr {
 public:
  ItemListPtr() = default;
  ItemListPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): an empty list
  explicit ItemListPtr(Item* list) : head_(list) {}
  ItemListPtr(ItemListPtr&& other) noexcept : head_(other.release()) {}
  ItemListPtr& operator=(ItemListPtr&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ItemListPtr(const ItemListPtr&) = delete;
  ItemListPtr& operator=(const ItemListPtr&) = delete;
  ~ItemListPtr() { freeItemList(&head_); }

  Item* get() const { return head_; }
  Item& operator*() const { return *head_; }
  Item* operator->() const { return head_; }
  explicit operator bool() const { return head_ != nullptr; }
  Item** head() { return &head_; }
  // The list is the caller's from here on.
  Item* release() {
    Item* list = head_;
    head_ = nullptr;
    return list;
  }
  // Holds the list given (or none) and frees the one held before.
  void reset(Item* list = nullptr) {
    Item* old = head_;
    head_ = list;
    if (old != list) freeItemList(&old);
  }
  friend bool operator==(const ItemListPtr& held, std::nullptr_t) { return held.head_ == nullptr; }

 private:
  Item* head_ = nullptr;
};
// copyItemList held by its handle.
ItemListPtr copyItemListPtr(const Item* list);
// Unlinks and frees an element of the list; *element becomes null.
void deleteItem(Item** list, Item** element);
void deleteFirstItem(Item** list);
void deleteLastItem(Item** list);
void deleteLinesOfType(int16_t lineType, Item** list);
// Frees elements of typeCode 0 and, with the flag, elements whose lead word
// (a line's pointage) is 0.
void deleteUntypedItems(bool withPointage, Item** list);
void dropZeroLengthLines(Item** list);  // lines shorter than 0.005
void removeShortLines(Item** list, int16_t* count, float minimumLength);
void removeTinyLines(Item** list, int16_t* count);
// Moves the lines of the type into a new list; both keep their order.
Item* extractLinesOfType(int16_t lineType, Item** list);

// --- attributes of every element ---
void setListType(Item* list, int16_t typeCode);
// The lead word of every element that has one (a line's pointage).
void setListPointage(Item* list, int16_t value);
// typeCode and lead word of every element; a line's marker byte cleared.
void setListTypeAndPointage(Item* list, int16_t pointage, int16_t typeCode);
void encodeTypeWithNumber(int16_t n, Item* item);

// --- nesting ---
// An END at the back and a SECTION "G" of class 1000 in front.
void wrapInSectionG(Item** list);
// Deepest nesting that reverseNestedItemList handles.
constexpr int kMaxReversedSectionDepth = 54;
// The list in reverse order with its sections kept well formed: lines (and
// Beziers) are reversed, each section's contents run backward and are
// renumbered upward (the outermost section only with renumberOutermost).
// With move set the input's elements are taken and its head becomes null;
// otherwise copies are made. A list nested deeper than 54 open sections is
// refused with "UWSLEV", leaving the input as it was and *out null.
platform::StatusWord reverseNestedItemList(Item** list, bool move, bool renumberOutermost, Item** out);

}  // namespace engine
