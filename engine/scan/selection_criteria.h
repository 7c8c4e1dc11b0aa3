#pragma once
// The selection criteria of an operation: which kinds and attribute ranges
// (the filter's flag block and range lists) and which items by where they
// are (an item list). The record refers to its lists; whoever built them
// frees them.
#include "engine/base/item_filter.h"
#include "engine/scan/item_refs.h"

namespace engine {

struct SelectionCriteria {
  ItemFilter filter;
  ItemListEntry* items = nullptr;
};

// Member-wise copy: the destination shares the source's range lists and item
// list, so only one of the two may free them.
void copySelectionCriteria(const SelectionCriteria& source, SelectionCriteria* destination);

}  // namespace engine
