// Beziers are turned into arc chains before offsets, fitting and most list
// operations; this measures that conversion for a ring of ellipse quarters
// at the default tolerance and at a fine one.
#include <benchmark/benchmark.h>

#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"

namespace {

void BM_ApproximateEllipses(benchmark::State& state) {
  const float tolerance = static_cast<float>(state.range(0)) / 10000.0f;
  int64_t pieces = 0;
  for (auto _ : state) {
    engine::Item* list = nullptr;
    for (int i = 0; i < 25; ++i) {
      const float x = 30.0f * i;
      engine::appendItemChain(engine::ellipseAsBeziers({x, 0}, {x + 20.0f + float(i), 10.0f + float(i)}, 1), &list);
    }
    engine::approximateBeziersTol(nullptr, engine::kBezierToleranceFixed, tolerance, &list);
    pieces += engine::countItems(list);
    engine::freeItemList(&list);
  }
  state.SetItemsProcessed(state.iterations() * 100);  // Beziers converted
  state.counters["pieces"] = benchmark::Counter(double(pieces), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApproximateEllipses)->Arg(635)->Arg(50);

void BM_ArcsToBeziers(benchmark::State& state) {
  for (auto _ : state) {
    engine::Item* list = nullptr;
    for (int i = 0; i < 25; ++i) {
      const float x = 30.0f * i;
      engine::appendItemChain(engine::ellipseAsBeziers({x, 0}, {x + 20, 10}, 1), &list);
    }
    engine::approximateBeziers(nullptr, &list);
    engine::arcsToBeziers(&list);
    benchmark::DoNotOptimize(list);
    engine::freeItemList(&list);
  }
}
BENCHMARK(BM_ArcsToBeziers);

}  // namespace
