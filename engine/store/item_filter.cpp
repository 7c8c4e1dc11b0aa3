/*
 * Manages item filters and the range nodes they own. Nodes move between the filters' lists and a
 * free list chained through nextCategory, and copying a filter takes nodes of its own, so two
 * filters do not share a chain. The free list is file-wide state without a lock, so these
 * functions must not run on several threads at once.
 */
#include "engine/store/item_filter.h"

namespace engine {

namespace {
RangeNode* rangePool = nullptr;
int rangePoolSize = 0;
}  // namespace

RangeNode* newRangeNode() {
  RangeNode* node = rangePool;
  if (node) {
    rangePool = node->nextCategory;
    --rangePoolSize;
  } else {
    node = new RangeNode;
  }
  // On a reused node this still points into the pool; its category and values are stale too, and
  // the caller must set them.
  node->nextCategory = nullptr;
  node->nextRange = nullptr;
  return node;
}

void releaseRangeNode(RangeNode** node) {
  if (!*node) return;
  (*node)->nextCategory = rangePool;
  rangePool = *node;
  ++rangePoolSize;
  *node = nullptr;
}

void freeRangeList(RangeNode** list) {
  RangeNode* category = *list;
  while (category) {
    // Both links are read before the release, which overwrites nextCategory with the pool link.
    RangeNode* nextCategory = category->nextCategory;
    RangeNode* range = category;
    while (range) {
      RangeNode* nextRange = range->nextRange;
      releaseRangeNode(&range);
      range = nextRange;
    }
    category = nextCategory;
  }
  *list = nullptr;
}

RangeNode* copyRangeList(const RangeNode* list) {
  RangeNode* head = nullptr;
  RangeNode** categorySlot = &head;
  for (const RangeNode* category = list; category; category = category->nextCategory) {
    RangeNode** rangeSlot = categorySlot;
    for (const RangeNode* range = category; range; range = range->nextRange) {
      RangeNode* copy = newRangeNode();
      *copy = *range;
      copy->nextCategory = nullptr;
      copy->nextRange = nullptr;
      *rangeSlot = copy;
      rangeSlot = &copy->nextRange;
    }
    // The inner loop starts with the category's own node, so the slot is filled by now and its
    // copy can take the next category.
    categorySlot = &(*categorySlot)->nextCategory;
  }
  return head;
}

void releaseRangeNodePool() {
  while (rangePool) {
    RangeNode* next = rangePool->nextCategory;
    delete rangePool;
    rangePool = next;
  }
  rangePoolSize = 0;
}

int rangeNodePoolSize() { return rangePoolSize; }

void setAllFilterFlags(ItemFilter* filter) {
  for (uint8_t* flag : {&filter->straightLines, &filter->arcs, &filter->beziers, &filter->construction,
                        &filter->texts, &filter->dimensions, &filter->arrows, &filter->fills, &filter->strokes,
                        &filter->images, &filter->masks, &filter->graphics, &filter->fileWindows})
    *flag = 1;
}

// Overwrites the list pointers without returning their nodes, so a filter already holding ranges
// needs resetItemFilter instead.
void initItemFilter(ItemFilter* filter) {
  *filter = ItemFilter{};
  setAllFilterFlags(filter);
}

void resetItemFilter(ItemFilter* filter) {
  if (!filter) return;
  setAllFilterFlags(filter);
  freeRangeList(&filter->categories);
  freeRangeList(&filter->windows);
  filter->level = 0;
  filter->classMode = 0;
}

ItemFilter* copyItemFilter(const ItemFilter* source, ItemFilter* destination) {
  // Copying a filter onto itself must stop here, since freeing its lists would destroy the source.
  if (!source || source == destination) return destination;
  freeRangeList(&destination->categories);
  freeRangeList(&destination->windows);
  *destination = *source;
  // The assignment above left the source's own pointers here; deep copies replace them, or both
  // filters would free the same nodes.
  destination->categories = copyRangeList(source->categories);
  destination->windows = copyRangeList(source->windows);
  return destination;
}

bool filterAcceptsAll(const ItemFilter* filter) {
  if (!filter) return true;
  return filter->straightLines && filter->arcs && filter->beziers && filter->construction && filter->texts &&
         filter->dimensions && filter->arrows && filter->fills && filter->strokes && filter->images &&
         filter->masks;
}

}  // namespace engine
