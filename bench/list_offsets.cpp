// Offsets of whole closed lists: a regular polygon of n lines about a
// circle of radius 100, offset by 0.05 outward (every corner joined) and
// inward (every corner trimmed) with round corners, by runs (cut, offset and
// assembled: one trace gives the loop) and by regions (bands united; only
// up to 1,000 items, since the union compares bands pairwise by their
// boxes). Reported as offsets per second (items_per_second counts source
// items).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/region_offsets.h"

namespace {

using namespace engine;

Item* polygon(int n) {
  Item* list = nullptr;
  auto corner = [n](int k) {
    const double a = 6.283185307179586 * k / n;
    const double r = 100.0;
    return Point2D{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
  };
  Item* tail = nullptr;
  for (int k = 0; k < n; ++k) appendWithTail(makeLine(corner(k), corner((k + 1) % n)), &list, &tail);
  return list;
}

void BM_OffsetListByRuns(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float d = state.range(1) ? 0.05f : -0.05f;
  Item* source = polygon(n);
  for (auto _ : state) {
    Item* list = copyItemList(source);
    benchmark::DoNotOptimize(offsetOpenList(d, kOffsetRoundCorners, 1, &list));
    freeItemList(&list);
  }
  freeItemList(&source);
  freeRunRecords();
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_OffsetListByRegions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float d = state.range(1) ? 0.05f : -0.05f;
  Item* source = polygon(n);
  for (auto _ : state) {
    Item* result = nullptr;
    offsetByRegions(d, 0, 0, 1, source, &result);
    benchmark::DoNotOptimize(result);
    freeItemList(&result);
  }
  freeItemList(&source);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Arguments: items, outward (1) or inward (0).
BENCHMARK(BM_OffsetListByRuns)->ArgsProduct({{10, 1000, 100000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetListByRegions)->ArgsProduct({{10, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);
