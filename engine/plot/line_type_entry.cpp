/*
 * Deep-copies and frees the item list a PatternList owns; clear leaves it empty and reusable.
 */
#include "engine/plot/line_type_entry.h"

#include "engine/geometry/item_list.h"

namespace engine {

PatternList::PatternList(const PatternList& other) : head_(copyItemList(other.head_)) {}

PatternList::~PatternList() { clear(); }

void PatternList::clear() {
  if (head_) freeItemList(&head_);
  head_ = nullptr;
}

}  // namespace engine
