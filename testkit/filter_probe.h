#pragma once
// Reading item filters back in tests (the ranges of a chain or a category,
// the order of a filter's categories) as plain values to compare. Tests own
// their filters through engine::ItemFilterPtr.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/item_filter.h"

namespace testkit {

using RangePairs = std::vector<std::pair<int, int>>;

inline RangePairs chainRanges(const engine::RangeNode* first) {
  RangePairs out;
  for (const engine::RangeNode* r = first; r; r = r->nextRange) out.emplace_back(r->low, r->high);
  return out;
}

inline RangePairs rangesOf(const engine::ItemFilter& f, std::int32_t category) {
  return chainRanges(engine::findFilterCategory(&f, category));
}

inline std::vector<int> categoryOrder(const engine::ItemFilter& f) {
  std::vector<int> out;
  for (const engine::RangeNode* c = f.categories; c; c = c->nextCategory) out.push_back(c->category);
  return out;
}

}  // namespace testkit
