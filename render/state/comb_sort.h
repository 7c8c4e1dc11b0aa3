#pragma once
// The comb sort of the renderer's lists: gaps that step down the Fibonacci
// numbers (1, 2, 3, 5, 8, ...), in place, in at most count + 1 passes.
#include <cstddef>
#include <utility>

namespace render {

// Sorts the count elements so that no element comes before one it is
// `before`; a pass at gap g compares every element i with i + g. The first
// gap is the largest Fibonacci number not above the count; after each pass
// the gap moves one step down the sequence until it is 1. The sort ends after
// a pass at gap 1 without a swap, or after count + 1 passes. Answers the
// passes made.
template <typename T, typename Before>
std::size_t combSortFibonacci(T* items, std::size_t count, Before before) {
  if (!items || count < 2) return 0;
  std::size_t gap = 1, lower = 1;  // (g, h): h is g's predecessor
  while (gap + lower <= count) {
    const std::size_t next = gap + lower;
    lower = gap;
    gap = next;
  }
  std::size_t passes = 0;
  while (passes < count + 1) {
    bool swapped = false;
    for (std::size_t i = 0; i + gap < count; ++i)
      if (before(items[i + gap], items[i])) {
        std::swap(items[i], items[i + gap]);
        swapped = true;
      }
    ++passes;
    if (gap == 1 && !swapped) break;
    if (gap >= 2) {
      const std::size_t smaller = gap - lower;
      gap = lower;
      lower = smaller == 0 ? 1 : smaller;
    }
  }
  return passes;
}

}  // namespace render
