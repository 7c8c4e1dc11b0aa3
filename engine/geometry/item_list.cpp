/*
 * Edits, copies, filters and reverses singly linked item lists held by their head pointer. The
 * filtering deletions share removeIf, which walks by the address of the link to the current
 * element, so the head needs no special case. Copies are built with a head and tail pair, which
 * spares a walk to the end for each append. reverseNestedItemList works in two stages: it pushes
 * elements onto the front of an output list, renumbering a section when its END arrives, and then
 * swaps the section brackets back into opening order.
 */
#include "engine/geometry/item_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/points.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// --- small geometry the list operations need ---

// Start and end of a line or Bezier; false for other kinds.
bool lineEnds(const Item* item, Point2D* start, Point2D* end) {
  if (const LineItem* line = asLine(item)) {
    *start = line->geometry.start;
    *end = line->geometry.end;
    return true;
  }
  if (const BezierItem* curve = asBezier(item)) {
    *start = curve->start;
    *end = curve->end;
    return true;
  }
  return false;
}

// Reverses the direction of a line, arc or Bezier in place (a line's bridges
// follow).
void reverseLine(Item* item) {
  if (LineItem* line = asLine(item)) {
    reverseLineItem(*line);
  } else if (BezierItem* curve = asBezier(item)) {
    // Both pairs have to be swapped together; the curve then keeps its shape and only runs the
    // other way.
    std::swap(curve->start, curve->end);
    std::swap(curve->control1, curve->control2);
  }
}

// Frees every element for which drop() holds; the others keep their order.
template <typename Pred>
int removeIf(Item** list, Pred drop) {
  int removed = 0;
  // slot addresses the link that holds the current element. After a removal that link already
  // holds the next element, so slot advances only past elements that stay.
  Item** slot = list;
  while (*slot) {
    Item* item = *slot;
    if (drop(item)) {
      *slot = item->next;
      freeItem(&item);
      ++removed;
    } else {
      slot = &item->next;
    }
  }
  return removed;
}

}  // namespace

void appendItem(Item** list, Item* item) {
  if (!item) return;
  // Only this one item is added: had it been the head of a chain, the rest of the chain would be
  // cut off here. appendItemChain keeps the links.
  item->next = nullptr;
  Item** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = item;
}

Item* appendItemChain(Item* chain, Item** list) {
  if (!*list) {
    *list = chain;
    return nullptr;
  }
  Item* last = *list;
  while (last->next) last = last->next;
  last->next = chain;
  return last;
}

// *tail is read only once the list has a head, so it may start unset. The last item's next must be
// null before the result is walked as a list.
void appendWithTail(Item* item, Item** head, Item** tail) {
  if (!*head) *head = item;
  else (*tail)->next = item;
  *tail = item;
}

void prependItem(Item** list, Item* item) {
  if (!item) return;
  item->next = *list;
  *list = item;
}

void unlinkItem(Item* item, Item** list) {
  if (!item) return;
  for (Item** slot = list; *slot; slot = &(*slot)->next) {
    if (*slot == item) {
      *slot = item->next;
      break;
    }
  }
  // The link is cleared even when the item was not found in the list, so an item that heads or
  // sits in another list would cut that list short.
  item->next = nullptr;
}

void lastItem(Item* list, Item** out) {
  Item* last = list;
  while (last && last->next) last = last->next;
  *out = last;
}

Item* lastItemOf(Item* list) {
  Item* last = nullptr;
  lastItem(list, &last);
  return last;
}

void storeItemPointer(Item* item, Item** out) { *out = item; }

uint8_t* storeByte(uint8_t* location, uint8_t value) {
  *location = value;
  return location;
}

bool listContains(const Item* item, const Item* list) {
  for (const Item* e = list; e; e = e->next)
    if (e == item) return true;
  return false;
}

bool listHasLine(const Item* list) {
  for (const Item* e = list; e; e = e->next)
    if (e->kind == ItemKind::Line) return true;
  return false;
}

int16_t countItems(const Item* list) {
  int16_t count = 0;
  for (const Item* e = list; e; e = e->next) ++count;
  return count;
}

int16_t countTopLevelItems(const Item* list) {
  int level = 1;
  int16_t count = 0;
  // SECTION, LINE, END, LINE counts 2: the section itself and the last line. An END without a
  // SECTION brings the level to 0 and ends the count there.
  for (const Item* e = list; e && level > 0; e = e->next) {
    if (e->kind != ItemKind::End && level == 1) ++count;
    if (e->kind == ItemKind::Section) ++level;
    else if (e->kind == ItemKind::End) --level;
  }
  return count;
}

bool chainHasGap(const Item* list) {
  if (!list) return false;
  Point2D start, end, previousEnd;
  bool havePrevious = false;
  for (const Item* e = list; e; e = e->next) {
    if (!lineEnds(e, &start, &end)) return true;  // only lines have ends to join
    // Ends are compared with pointsCoincide rather than for equality, and the first element has
    // nothing to be compared with.
    if (havePrevious && !pointsCoincide(start, previousEnd)) return true;
    previousEnd = end;
    havePrevious = true;
  }
  return false;
}

Item* copyItemList(const Item* list) {
  Item* head = nullptr;
  Item* tail = nullptr;
  for (const Item* e = list; e; e = e->next) appendWithTail(copyItem(e), &head, &tail);
  return head;
}

ItemListPtr copyItemListPtr(const Item* list) {
  return ItemListPtr(copyItemList(list));
}

Item* copyItemsOfType(int16_t typeCode, const Item* list) {
  Item* head = nullptr;
  Item* tail = nullptr;
  for (const Item* e = list; e; e = e->next)
    if (e->typeCode == typeCode) appendWithTail(copyItem(e), &head, &tail);
  return head;
}

void freeItemList(Item** list) {
  Item* e = *list;
  while (e) {
    // The successor has to be read before the item is freed.
    Item* next = e->next;
    freeItem(&e);
    e = next;
  }
  *list = nullptr;
}

void deleteItem(Item** list, Item** element) {
  unlinkItem(*element, list);
  freeItem(element);
}

void deleteFirstItem(Item** list) {
  Item* first = *list;
  if (!first) return;
  *list = first->next;
  freeItem(&first);
}

void deleteLastItem(Item** list) {
  if (!*list) return;
  Item** slot = list;
  while ((*slot)->next) slot = &(*slot)->next;
  freeItem(slot);  // nulls the predecessor's link, or the list
}

void deleteLinesOfType(int16_t lineType, Item** list) {
  removeIf(list, [&](const Item* e) { return isLineKind(e->kind) && e->typeCode == lineType; });
}

void deleteUntypedItems(bool withPointage, Item** list) {
  removeIf(list, [&](Item* e) {
    if (e->typeCode == 0) return true;
    // An element without a lead word is not judged by the flag and goes only when its typeCode is
    // 0.
    const int16_t* word = leadWord(e);
    return withPointage && word && *word == 0;
  });
}

void dropZeroLengthLines(Item** list) {
  removeIf(list, [](const Item* e) { return isLineKind(e->kind) && itemLength(e) < kPointTolerance; });
}

void removeShortLines(Item** list, int16_t* count, float minimumLength) {
  *count = 0;
  *count = static_cast<int16_t>(
      removeIf(list, [&](const Item* e) { return isLineKind(e->kind) && itemLength(e) < minimumLength; }));
}

void removeTinyLines(Item** list, int16_t* count) { removeShortLines(list, count, kPointTolerance); }

Item* extractLinesOfType(int16_t lineType, Item** list) {
  Item* head = nullptr;
  Item* tail = nullptr;
  Item** slot = list;
  while (*slot) {
    Item* e = *slot;
    if (isLineKind(e->kind) && e->typeCode == lineType) {
      *slot = e->next;
      // appendWithTail leaves next alone, so without this the last extracted line would still lead
      // into the source list.
      e->next = nullptr;
      appendWithTail(e, &head, &tail);
    } else {
      slot = &e->next;
    }
  }
  return head;
}

void setListType(Item* list, int16_t typeCode) {
  for (Item* e = list; e; e = e->next) e->typeCode = typeCode;
}

void setListPointage(Item* list, int16_t value) {
  for (Item* e = list; e; e = e->next)
    if (int16_t* word = leadWord(e)) *word = value;
}

void setListTypeAndPointage(Item* list, int16_t pointage, int16_t typeCode) {
  for (Item* e = list; e; e = e->next) {
    e->typeCode = typeCode;
    if (int16_t* word = leadWord(e)) *word = pointage;
    if (LineItem* line = asLine(e)) line->marker = 0;
    if (BezierItem* curve = asBezier(e)) curve->marker = 0;
  }
}

// Leaves the item as it is for n of 0 or less.
void encodeTypeWithNumber(int16_t n, Item* item) {
  if (n <= 0 || !item) return;
  bool textual = item->kind == ItemKind::Text || isDimensionKind(item->kind);
  if (textual && item->typeCode > 40 && item->typeCode < 80) {
    // The number is folded into a code of its own range per type: typeCode 41 with n = 5 gives 5 +
    // 41000 - 39000 = 2005. From typeCode 72 on the result exceeds 32767, so the item keeps its
    // old code instead of wrapping.
    int32_t code = n + int32_t(item->typeCode) * 1000 - 39000;
    if (code <= 32767) item->typeCode = static_cast<int16_t>(code);
    return;
  }
  item->typeCode = static_cast<int16_t>(n + 1000);
}

void wrapInSectionG(Item** list) {
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendItem(list, end);
  SectionItem* section = newNamedSectionItem("G", 0);
  section->typeCode = 1000;
  prependItem(list, section);
}

platform::StatusWord reverseNestedItemList(Item** list, bool move, bool renumberOutermost, Item** out) {
  *out = nullptr;
  // Refuse before touching anything when the nesting is deeper than handled.
  int depth = 0;
  // Sections are counted as they open and close, so siblings do not add up; the 55th one open at
  // the same time refuses the list. An END with nothing open is ignored.
  for (const Item* e = *list; e; e = e->next) {
    if (e->kind == ItemKind::Section && ++depth > kMaxReversedSectionDepth) return platform::StatusWord(status::UWSLEV);
    if (e->kind == ItemKind::End && depth > 0) --depth;
  }

  struct OpenSection {
    int16_t firstNumber;  // number of the element after the SECTION (0 for END)
  };
  std::vector<OpenSection> open;
  Item* output = nullptr;
  Item* e = *list;
  // From here the elements belong to the output; the caller's head must not lead to them any more.
  if (move) *list = nullptr;
  while (e) {
    // With move set, element is e itself and its next is overwritten below, so the successor is
    // fetched first.
    Item* following = e->next;
    Item* element = move ? e : copyItem(e);
    reverseLine(element);
    // Pushing each element onto the front is what reverses the order.
    element->next = output;
    output = element;
    if (element->kind == ItemKind::Section) {
      // Read now, while the successor still carries its input number; it is renumbered only when
      // this section's END arrives.
      int16_t s = (following && following->kind != ItemKind::End) ? following->number : 0;
      open.push_back({s});
    } else if (element->kind == ItemKind::End && !open.empty()) {
      // A single open section is the outermost one, whose numbers change only on request.
      if (open.size() > 1 || renumberOutermost) {
        // Walk from the END just placed to its SECTION: renumber each element
        // of this level (sub-sections' SECTION items included, their contents
        // skipped) so that the numbers run upward again.
        int16_t s = open.back().firstNumber;
        bool haveFirst = false;
        int32_t d = 0;
        int inner = 0;
        for (Item* x = element->next; x; x = x->next) {
          if (x->kind == ItemKind::End) {
            ++inner;
            continue;
          }
          if (x->kind == ItemKind::Section) {
            if (inner == 0) break;  // this section's own SECTION
            // Leaving the outermost sub-section lets its SECTION item fall through to the
            // renumbering; deeper ones are skipped.
            if (--inner > 0) continue;
          } else if (inner > 0) {
            continue;
          }
          if (!haveFirst) {
            d = x->number;
            haveFirst = true;
          }
          // d is the number of the level's last element and s that of its first, so numbers are
          // mirrored between them: 1, 2, 3 is met as 3, 2, 1 and becomes 1, 2, 3.
          x->number = static_cast<int16_t>(d + s - x->number);
        }
      }
      open.pop_back();
    }
    e = following;
  }

  // Each reversed section reads END ... SECTION: swap its two brackets back
  // into opening-before-closing order.
  std::vector<Item*> items;
  // The vector allows two elements to trade places without touching links; the links are rebuilt
  // afterwards.
  for (Item* x = output; x; x = x->next) items.push_back(x);
  std::vector<size_t> ends;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->kind == ItemKind::End) {
      ends.push_back(i);
    } else if (items[i]->kind == ItemKind::Section && !ends.empty()) {
      // The most recent unmatched END pairs with this SECTION, which keeps nested pairs apart: END
      // b a SECTION becomes SECTION b a END.
      std::swap(items[ends.back()], items[i]);
      ends.pop_back();
    }
  }
  // Every link is set again because the swaps left the old ones stale; the last becomes null.
  for (size_t i = 0; i < items.size(); ++i) items[i]->next = i + 1 < items.size() ? items[i + 1] : nullptr;
  *out = items.empty() ? nullptr : items.front();
  return platform::StatusWord();
}

}  // namespace engine
