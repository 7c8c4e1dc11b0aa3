/*
 * Builds a filter that passes the items of one design part: the part's item numbers become
 * one-number ranges chained in a single category, after the filter's old lists have been released.
 */
#include "engine/filters/part_filter.h"

#include <cstdint>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/layers/part_items.h"

namespace engine {

void makePartItemFilter(EngineContext* workspace, int part, ItemFilter* filter) {
  resetItemFilter(filter);  // what the filter held goes back to the pool
  initItemFilter(filter);
  if (part < 1 || !workspace) return;
  std::vector<int16_t> numbers;
  partItemNumbers(workspace, part, &numbers);
  RangeNode* chain = nullptr;
  for (int16_t n : numbers) appendToRangeChain(&chain, newCategoryRange(kCatItems, n, n));
  appendFilterCategory(filter, chain);
}

}  // namespace engine
