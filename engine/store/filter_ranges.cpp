/*
 * Adds number ranges to a filter and tests numbers and section classes against them. The ranges of
 * a category are alternatives chained by nextRange, with both ends included, and a missing
 * category lets everything pass.
 */
#include "engine/store/filter_ranges.h"

#include "engine/store/section_tree.h"

namespace engine {

namespace {

bool rangesHold(const RangeNode* category, int n) {
  for (const RangeNode* r = category; r; r = r->nextRange)
    if (r->low <= n && n <= r->high) return true;
  return false;
}

}  // namespace

void appendCategoryRange(int32_t category, int16_t low, int16_t high, ItemFilter* filter) {
  RangeNode* node = findFilterCategory(filter, category);
  if (!node) return;
  while (node->nextRange) node = node->nextRange;
  RangeNode* range = newRangeNode();
  range->category = category;
  range->low = low;
  range->high = high;
  range->nextCategory = nullptr;
  range->nextRange = nullptr;
  node->nextRange = range;
}

bool numberInItemRanges(const ItemFilter* filter, int n) {
  const RangeNode* items = findFilterCategory(filter, kCatItems);
  return !items || rangesHold(items, n);
}

bool nodeNumberInList(const int16_t* numbers, int count, const ItemTreeNode* node) {
  const ItemTreeNode* parent = node && node->record ? node->record->parentSection : nullptr;
  // The list restricts only sections directly below a top section; the top itself and deeper nodes
  // pass.
  if (!parent || !parent->record || parent->record->parentSection) return true;
  for (int i = 0; i < count; ++i)
    if (numbers[i] == node->firstNumber) return true;
  return false;
}

bool sectionClassPasses(const ItemFilter* filter, const ItemTreeNode* node) {
  const SectionRecord* record = node ? node->record : nullptr;
  // Sections whose record has ref set pass before the classes are looked at.
  if (record && record->ref) return true;
  if (!filter || !filter->categories) return true;
  const RangeNode* classes = nullptr;
  for (const RangeNode* c = filter->categories; c; c = c->nextCategory)
    if (c->category == kCatClasses) classes = c;
  if (!classes) return true;
  // A node without a record is tested as class 0.
  return rangesHold(classes, record ? record->sectionClass : 0);
}

}  // namespace engine
