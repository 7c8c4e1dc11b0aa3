#pragma once
// Chains: one connected run of items (an open path or a closed loop) held as
// its own item list with its box, kept in singly linked lists of chains. They
// are the working currency between the loop and path algorithms of the
// kernel and their users (fold model, face finding, die-making, layouts).
//
// Ownership: a chain list owns its records, each record its item list unless
// an operation says otherwise. Records are made only by newChain and go back
// only through freeChain, freeChainList, mergeChainsToList, freeChainItems
// and the clean-ups below: released records wait on one engine-wide free
// list and are reused by newChain (under AddressSanitizer a record on the
// list is marked unusable); purgeChainRecords gives them back to the heap
// when the engine stops. Everything runs on the engine thread under the
// engine lock.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

// A chain owns its item list: it cannot be copied or moved (a copy would free
// the items twice).
struct Chain {
  Chain() = default;
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  Item* items = nullptr;  // owned while the chain is alive
  BoundingBox box;        // of the items, kept by the operations that change them
  // Zero on creation; the identity where a builder collects chains from
  // sections.
  Transform2D placement{0, 0, 0, 0, 0, 0};
  // Reserved for the algorithms that use chains; zero on creation.
  void* userPointer = nullptr;
  int64_t userWord = 0;
  void* userLinks[2] = {nullptr, nullptr};
  int32_t userInts[2] = {0, 0};
  int64_t userWord2 = 0;
  int32_t userInt = 0;
  uint16_t mark = 0;  // an item's marker byte, or a small code of a builder
  int16_t code = 0;
  uint8_t flag = 0;
  float value = 0.0f;
  Chain* next = nullptr;
};

// A record with every field zero (the box empty), from the free list or
// newly allocated; null only when allocation fails.
Chain* newChain();
// The record goes back to the free list and the pointer is cleared; its
// items are not freed.
void freeChain(Chain** chain);
// Every chain's items freed and its record released.
void freeChainList(Chain* first);
// Records waiting on the free list.
int freeChainRecordCount();
// Gives the records of the free list back to the heap (engine shutdown).
void purgeChainRecords();

// Links the list after the last chain of *head (or makes it the list); null
// appends nothing.
void appendChainList(Chain* list, Chain** head);
int countChains(const Chain* first);
// Removes the chain from the list and clears its link; an empty list is left
// alone. The chain must be in the list.
void unlinkChain(Chain* chain, Chain** head);
// The same without the empty-list check.
void unlinkChainFrom(Chain* chain, Chain** head);
// Copies of every chain's items in chain order; null for an empty list.
ItemListPtr collectChainItems(const Chain* first);
// All chains' items joined in chain order; every record released and the
// head cleared.
ItemListPtr mergeChainsToList(Chain** head);
// mergeChainsToList, then the small gaps inside the joined list closed
// (snapListEnds).
ItemListPtr freeChainItems(Chain** head);
// The chain's box from its items.
void refreshChainBox(Chain* chain);

// Keeps the first chain of greatest box width + height; the others are freed
// with their items. Fewer than two chains are left alone.
void keepLargestChain(Chain** head);
// A chain is kept when it has items and its first item, or all its items
// together, are at least 0.005 long, or when it holds a text, arrow or
// dimension (and, for removeDegenerateChains, a line or Bezier of line type
// 100..113, 137, 140..169 or 172). Dropped records are released; their
// items are not freed (the caller keeps them).
void removeDegenerateChains(Chain** head);
void removeZeroLengthChains(Chain** head);
// Chains shorter than the minimum are freed with their items.
void dropShortChains(float minimumLength, Chain** head);
// Chains whose ends lie more than 0.02 apart (open) or whose enclosed area is
// below 0.015 times their length (thin) are freed with their items.
void removeOpenOrThinChains(Chain** head);
// Splits the chain where its nearest point to p coincides with p, more than
// 0.01 from either end of the chain: the chain keeps the first part, a new
// chain with the rest follows it, both boxes renewed. With mark the items on
// either side of the cut get marker byte 2 (when no item was cut, the copy
// of the item found there). False when nothing was split.
bool splitChainAtPointInPlace(Point2D p, Chain* chain, bool mark);

}  // namespace engine
