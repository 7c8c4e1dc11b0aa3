/*
 * Manages chain records and the lists they form: getting and releasing records, linking, merging
 * into one item list, filtering and splitting. Released records wait on a free list that newChain
 * draws from before it asks for memory, so a pointer to a released record may soon denote another
 * chain. Records and items are owned separately: some functions here release the record alone and
 * leave the items to the caller, others free both. The free list and its count are shared state
 * without locking.
 */
#include "engine/kernel/chains.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "engine/base/released_records.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kLengthTolerance = kPointTolerance;
constexpr double kOpenGap = 0.02;
// For a narrow closed strip this amounts to a least width of about 0.03. A strip of 100 x 0.02 has
// length 200.04, and 3.0 exceeds its area of 2, so it is dropped; at 100 x 0.05 the area of 5
// keeps it.
constexpr double kThinFactor = 0.015;
constexpr float kSplitEndMargin = 0.01f;

// Released records, linked through next. Only the link stays usable while a
// record waits here.
Chain* gFreeChains = nullptr;
int gFreeChainCount = 0;

// Covers the bytes in front of next. A field placed behind next would not be covered.
constexpr size_t kPoisonedBytes = offsetof(Chain, next);

// The old successor is lost here, as next becomes the free-list link. Callers that walk a list
// read next beforehand.
void releaseRecord(Chain* chain) {
  chain->~Chain();
  chain->next = gFreeChains;
  markRecordReleased(chain, kPoisonedBytes);
  gFreeChains = chain;
  ++gFreeChainCount;
}

// The record is freed with its items.
void releaseWithItems(Chain* chain) {
  freeItemList(&chain->items);
  releaseRecord(chain);
}

}  // namespace

// Gives null when no memory is left. A reused record is constructed anew, so nothing of its former
// content carries over.
Chain* newChain() {
  void* memory = gFreeChains;
  if (Chain* reused = gFreeChains) {
    gFreeChains = reused->next;
    --gFreeChainCount;
    markRecordInUse(reused, kPoisonedBytes);
  } else {
    memory = ::operator new(sizeof(Chain), std::nothrow);
    if (!memory) return nullptr;
  }
  return ::new (memory) Chain();
}

// Releases the record without unlinking it or freeing its items. The caller first takes the chain
// out of its list and passes the items on.
void freeChain(Chain** chain) {
  if (!chain || !*chain) return;
  releaseRecord(*chain);
  *chain = nullptr;
}

void freeChainList(Chain* first) {
  while (first) {
    Chain* next = first->next;
    releaseWithItems(first);
    first = next;
  }
}

int freeChainRecordCount() { return gFreeChainCount; }

void purgeChainRecords() {
  while (Chain* chain = gFreeChains) {
    gFreeChains = chain->next;
    // The destructor already ran when the record was released, so only the raw memory is returned
    // here.
    markRecordInUse(chain, kPoisonedBytes);
    ::operator delete(chain);
  }
  gFreeChainCount = 0;
}

// Attaches the whole list, successors included. It must not already hang from head, or the links
// would form a ring.
void appendChainList(Chain* list, Chain** head) {
  if (!list) return;
  Chain** slot = head;
  while (*slot) slot = &(*slot)->next;
  *slot = list;
}

int countChains(const Chain* first) {
  int n = 0;
  for (; first; first = first->next) ++n;
  return n;
}

// A chain that is not in the list keeps its next, and nothing changes. Here head itself must not
// be null; unlinkChain tests for that.
void unlinkChainFrom(Chain* chain, Chain** head) {
  for (Chain** slot = head; *slot; slot = &(*slot)->next) {
    if (*slot == chain) {
      *slot = chain->next;
      chain->next = nullptr;
      return;
    }
  }
}

void unlinkChain(Chain* chain, Chain** head) {
  if (!head || !*head) return;
  unlinkChainFrom(chain, head);
}

ItemListPtr collectChainItems(const Chain* first) {
  ItemListPtr out;
  for (; first; first = first->next) appendItemChain(copyItemList(first->items), out.head());
  return out;
}

// Moves the items instead of copying them, in chain order, and leaves the caller's head null
// because the records are gone.
ItemListPtr mergeChainsToList(Chain** head) {
  Item* out = nullptr;
  Chain* chain = *head;
  while (chain) {
    Chain* next = chain->next;
    appendItemChain(chain->items, &out);
    chain->items = nullptr;
    releaseRecord(chain);
    chain = next;
  }
  *head = nullptr;
  return ItemListPtr(out);
}

// The items live on in the returned list; only the chain records are released.
ItemListPtr freeChainItems(Chain** head) {
  ItemListPtr list = mergeChainsToList(head);
  snapListEnds(list.get());
  return list;
}

void refreshChainBox(Chain* chain) { itemListBox(chain->items, &chain->box); }

void keepLargestChain(Chain** head) {
  if (!*head || !(*head)->next) return;
  Chain* best = nullptr;
  float bestSize = 0.0f;
  for (Chain* c = *head; c; c = c->next) {
    // Size is width plus height of the stored box, so the boxes must be current. A box of 30 x 1
    // (31) wins over one of 15 x 15 (30), and the earlier chain wins a tie.
    const float size = (c->box.xmax - c->box.xmin) + (c->box.ymax - c->box.ymin);
    if (!best || size > bestSize) {
      best = c;
      bestSize = size;
    }
  }
  Chain* c = *head;
  while (c) {
    Chain* next = c->next;
    if (c != best) releaseWithItems(c);
    c = next;
  }
  // The old successor has been released by now, so the link has to be cleared.
  best->next = nullptr;
  *head = best;
}

namespace {

// Finds an item that justifies keeping a chain of no length. Kinds 3 to 8 do so under both rules,
// the listed line types only with degenerateRule.
bool keepsWithoutLength(const Item* items, bool degenerateRule) {
  for (const Item* item = items; item; item = item->next) {
    const int kind = static_cast<int>(item->kind);
    if (kind >= 3 && kind <= 8) return true;
    if (degenerateRule && isPathItem(item)) {
      const int t = item->typeCode;
      if ((t >= 100 && t <= 113) || t == 137 || (t >= 140 && t <= 169) || t == 172) return true;
    }
  }
  return false;
}

// Drops chains without length; their records are released, their items
// stay with the caller.
void removeShortChains(Chain** head, bool degenerateRule) {
  // slot points at the link that leads to the current chain, so removing the head needs no special
  // case. After a removal it stays put and already leads to the next chain.
  Chain** slot = head;
  while (*slot) {
    Chain* c = *slot;
    bool keep = false;
    if (c->items) {
      // The first item's length is tried first, which often spares measuring the whole list.
      keep = itemLength(c->items) >= kLengthTolerance || itemListLength(c->items) >= kLengthTolerance ||
             keepsWithoutLength(c->items, degenerateRule);
    }
    if (keep) {
      slot = &c->next;
      continue;
    }
    *slot = c->next;
    releaseRecord(c);
  }
}

}  // namespace

void removeDegenerateChains(Chain** head) { removeShortChains(head, true); }
void removeZeroLengthChains(Chain** head) { removeShortChains(head, false); }

void dropShortChains(float minimumLength, Chain** head) {
  Chain** slot = head;
  while (*slot) {
    Chain* c = *slot;
    // A chain of exactly the minimum length stays. Unlike removeShortChains, this frees the items
    // too.
    if (itemListLength(c->items) >= minimumLength) {
      slot = &c->next;
      continue;
    }
    *slot = c->next;
    releaseWithItems(c);
  }
}

void removeOpenOrThinChains(Chain** head) {
  Chain** slot = head;
  while (*slot) {
    Chain* c = *slot;
    bool drop = !c->items;
    if (!drop) {
      const double length = itemListLength(c->items);
      Point2D start, end;
      itemListEndPoints(c->items, &start, &end);
      drop = double(pointDistance(start, end)) > kOpenGap ||
             length * kThinFactor > std::fabs(itemListSignedArea(c->items));
    }
    if (!drop) {
      slot = &c->next;
      continue;
    }
    *slot = c->next;
    releaseWithItems(c);
  }
}

namespace {

void setMarker(Item* item, uint8_t value) {
  if (LineItem* line = asLine(item)) line->marker = value;
  if (BezierItem* curve = asBezier(item)) curve->marker = value;
}

}  // namespace

bool splitChainAtPointInPlace(Point2D p, Chain* chain, bool mark) {
  if (!chain || !chain->items) return false;
  Point2D nearest;
  float along = 0.0f;
  const Item* found = nearestItemInList(chain->items, p, &nearest, &along);
  if (!found || !pointsCoincide(p, nearest)) return false;
  // In a chain 10 long, only points between 0.01 and 9.99 along it are accepted, so neither part
  // comes out nearly empty.
  if (!(kSplitEndMargin < along && along < itemListLength(chain->items) - kSplitEndMargin)) return false;
  // Where the found item goes when it is not cut (it is freed with the old
  // list): whole to the first part when the point is its end.
  const bool foundEndsFirst = pointsCoincide(nearest, curveItemEnd(*found)) &&
                              !pointsCoincide(nearest, curveItemStart(*found));
  const int before = countItems(chain->items);
  Item* second = splitListAtPoint(nearest, &chain->items).release();
  if (mark) {
    Item* lastOfFirst = lastItemOf(chain->items);
    // A cut through an item adds one to the count: 3 items become 4, and both halves are marked. A
    // cut at a joint leaves 3, and only the found item is marked, on whichever side it went.
    if (countItems(chain->items) + countItems(second) > before) {
      setMarker(lastOfFirst, 2);
      setMarker(second, 2);
    } else {
      setMarker(foundEndsFirst ? lastOfFirst : second, 2);
    }
  }
  Chain* rest = newChain();
  rest->items = second;
  // The new chain takes over the old successor before chain is linked to it; the other order would
  // lose the rest of the list.
  rest->next = chain->next;
  chain->next = rest;
  refreshChainBox(chain);
  refreshChainBox(rest);
  return true;
}

}  // namespace engine
