#pragma once
// Membership tests on the range chains of an item filter of an item number, a section node and a
// section's class.
#include <cstdint>

#include "engine/base/item_filter.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct LayerTable;

// A chain of item-number ranges (linked through nextRange) for the shown
// layers of the table, in layer order: the base items 0.10..0.20 first with
// includeBase, then the number of each shown layer's section (1.00 for a
// layer without one). Null when nothing is shown.
void visibleLayerItemRanges(EngineContext* workspace, const LayerTable& table, RangeNode** out,
                            bool includeBase);
// True without an item-number category, else whether one of the ranges of
// the first such category holds n.
bool numberInItemRanges(const ItemFilter* filter, int n);
// For a node directly under a top-level section: whether its lowest item
// number is one of the numbers; true for every other node.
bool nodeNumberInList(const int16_t* numbers, int count, const ItemTreeNode* node);
// True for an external section, a filter without categories, or one without
// a class category; else whether the last class category holds the class.
bool sectionClassPasses(const ItemFilter* filter, const ItemTreeNode* node);

}  // namespace engine
