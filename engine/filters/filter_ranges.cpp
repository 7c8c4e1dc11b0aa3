#include "engine/filters/filter_ranges.h"

#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

bool rangesHold(const RangeNode* category, int n) {
  for (const RangeNode* r = category; r; r = r->nextRange)
    if (r->low <= n && n <= r->high) return true;
  return false;
}

}  // namespace






void visibleLayerItemRanges(EngineContext* workspace, const LayerTable& table, RangeNode** out,
                            bool includeBase) {
  *out = nullptr;
  for (int i = includeBase ? -1 : 0; i <= table.count && i < kLayerSlots; ++i) {
    if (i >= 0 && !table.shown[size_t(i)]) continue;
    int16_t low = 100, high = 100;
    if (i < 0) {
      low = 10;
      high = 20;
    } else if (ItemTreeNode* section = findLayerSection(workspace, i)) {
      low = high = section->firstNumber;
    }
    appendToRangeChain(out, newCategoryRange(kCatItems, low, high));
  }
}

bool numberInItemRanges(const ItemFilter* filter, int n) {
  const RangeNode* items = findFilterCategory(filter, kCatItems);
  return !items || rangesHold(items, n);
}

bool nodeNumberInList(const int16_t* numbers, int count, const ItemTreeNode* node) {
  const ItemTreeNode* parent = node && node->record ? node->record->parentSection : nullptr;
  if (!parent || !parent->record || parent->record->parentSection) return true;
  for (int i = 0; i < count; ++i)
    if (numbers[i] == node->firstNumber) return true;
  return false;
}

bool sectionClassPasses(const ItemFilter* filter, const ItemTreeNode* node) {
  const SectionRecord* record = node ? node->record : nullptr;
  if (record && record->ref) return true;
  if (!filter || !filter->categories) return true;
  const RangeNode* classes = nullptr;
  for (const RangeNode* c = filter->categories; c; c = c->nextCategory)
    if (c->category == kCatClasses) classes = c;
  if (!classes) return true;
  return rangesHold(classes, record ? record->sectionClass : 0);
}

}  // namespace engine
