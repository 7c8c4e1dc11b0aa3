#pragma once
// The boxes a view repaints after a change: chains of RectNode boxes and the
// RedrawRegion through which a change of selection asks the front end for
// repaints. A list is kept short: merging goes on until no two of its boxes
// overlap, and a list of more than 10 boxes collapses into its first.
//
// Box records come from their own free list. Engine thread only, under the
// engine lock.
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {

struct ItemListEntry;

struct RectNode {
  BoundingBox box;
  RectNode* next = nullptr;
};

struct RedrawRegion {
  uint8_t fullRedraw = 0;  // the whole view is redrawn; boxes is then empty
  uint8_t active = 0;      // the engine has filled the region
  RectNode* boxes = nullptr;
  ItemListEntry* elements = nullptr;  // elements drawn highlighted
  uint8_t flag = 0;
  int32_t level = 0;
};

// Most boxes a list keeps before it collapses into one.
inline constexpr int kMostRedrawBoxes = 10;

// A record from the free list or new memory (its box empty, next null).
RectNode* newRectNode();
// The node goes back to the free list; the pointer is cleared.
void freeRectNode(RectNode** node);
// Every node of the list goes back; the pointer is cleared.
void freeRectList(RectNode** first);
// One merge step: a list of more than 10 nodes collapses into its first
// node (merged false); otherwise the first overlapping pair (the earlier one
// first) becomes one, the later merged into the earlier and freed, and
// merged tells whether such a pair was found.
void mergeOneRectPair(RectNode* first, bool* merged);
// Adds a box to the list: a box overlapping one of the list (strictly)
// grows that one and overlapping boxes are then merged; otherwise it goes
// into a new node at the head.
void addBoxToRectList(const BoundingBox& box, RectNode** list);
// Nodes waiting on the free list (for tests).
int freeRectNodeCount();

}  // namespace engine
