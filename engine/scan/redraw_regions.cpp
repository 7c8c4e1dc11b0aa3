/*
 * Keeps repaint boxes in chains of recycled nodes. Adding a box either puts a new node at the head
 * or grows an overlapping one and then repeats the single merge step until it finds no pair.
 * Discarded nodes all pass through one release routine onto a global free list, which is used up
 * before new memory is requested.
 */
#include "engine/scan/redraw_regions.h"

#include <cstddef>
#include <new>

#include "engine/base/released_records.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

RectNode* gFreeRects = nullptr;
int gFreeRectCount = 0;
constexpr size_t kRectPoisoned = offsetof(RectNode, next);

void release(RectNode* node) {
  node->~RectNode();
  node->next = gFreeRects;
  markRecordReleased(node, kRectPoisoned);
  gFreeRects = node;
  ++gFreeRectCount;
}

}  // namespace

RectNode* newRectNode() {
  void* memory = gFreeRects;
  if (RectNode* reused = gFreeRects) {
    gFreeRects = reused->next;
    --gFreeRectCount;
    markRecordInUse(reused, kRectPoisoned);
  } else {
    memory = ::operator new(sizeof(RectNode));
  }
  return ::new (memory) RectNode();
}

void freeRectNode(RectNode** node) {
  if (!node || !*node) return;
  release(*node);
  *node = nullptr;
}

void freeRectList(RectNode** first) {
  if (!first) return;
  RectNode* n = *first;
  while (n) {
    // Read before the release, which overwrites next with the free-list link.
    RectNode* next = n->next;
    release(n);
    n = next;
  }
  *first = nullptr;
}

void mergeOneRectPair(RectNode* first, bool* merged) {
  *merged = false;
  if (!first) return;
  int count = 0;
  for (const RectNode* n = first; n; n = n->next) ++count;
  if (count > kMostRedrawBoxes) {
    RectNode* rest = first->next;
    for (const RectNode* n = rest; n; n = n->next) unionBox(n->box, &first->box);
    first->next = nullptr;
    freeRectList(&rest);
    // merged is still false here, which ends the caller's merge loop.
    return;
  }
  for (RectNode* a = first; a; a = a->next)
    for (RectNode** slot = &a->next; *slot; slot = &(*slot)->next) {
      RectNode* b = *slot;
      if (!boxesOverlap(a->box, b->box)) continue;
      unionBox(b->box, &a->box);
      *slot = b->next;
      release(b);
      *merged = true;
      return;
    }
}

void addBoxToRectList(const BoundingBox& box, RectNode** list) {
  RectNode* overlapping = nullptr;
  for (RectNode* n = *list; n && !overlapping; n = n->next)
    if (boxesOverlap(n->box, box)) overlapping = n;
  if (!overlapping) {
    RectNode* node = newRectNode();
    node->box = box;
    node->next = *list;
    *list = node;
    return;
  }
  unionBox(box, &overlapping->box);
  // A grown box can reach others: with 0..2 and 5..7 in the list, adding 1..6 can give 0..6, which
  // then joins 5..7 as 0..7. Each merge removes a node, so the loop ends.
  for (bool merged = true; merged;) mergeOneRectPair(*list, &merged);
}

int freeRectNodeCount() { return gFreeRectCount; }

}  // namespace engine
