// Offsets of one closed run with its corners joined: a star of n lines
// (corners turning alternately left and right, so half the corners are
// trimmed and half are rounded), offset outward by 0.05 with round corners.
// Reported as offsets per second (items_per_second counts source items).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/run_offsets.h"

namespace {

using namespace engine;

Item* star(int n) {
  Item* list = nullptr;
  auto corner = [n](int k) {
    const double a = 6.283185307179586 * k / n;
    const double r = k % 2 == 0 ? 100.0 : 99.0;
    return Point2D{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
  };
  for (int k = 0; k < n; ++k) appendItem(&list, makeLine(corner(k), corner((k + 1) % n)));
  return list;
}

void BM_OffsetClosedRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Item* source = star(n);
  for (auto _ : state) {
    Item* run = copyItemList(source);
    benchmark::DoNotOptimize(offsetRun(0.05f, &run, kRoundCorners, 1));
    freeItemList(&run);
  }
  freeItemList(&source);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_OffsetClosedRun)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
