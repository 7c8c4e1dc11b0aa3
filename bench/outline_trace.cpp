// The outer outline of a design of many pieces: a frame of 4 x n straight
// pieces (n along each side) around an inner grid of (n / 4)^2 short lines
// that touch nothing. Reported as outline pieces per second for the
// tree's outer outline traced from its left (followLoopAroundList) and for
// hatching the frame at a spacing giving n rows.
#include <benchmark/benchmark.h>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/hatching.h"
#include "engine/sections/tree_build.h"
#include "engine/kernel/path_queries.h"
#include "engine/sections/section_tree.h"

namespace {

using namespace engine;

Item* frameWithGrid(int n) {
  Item* list = nullptr;
  Item* tail = nullptr;
  const float size = static_cast<float>(n);
  const Point2D corners[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
  for (int side = 0; side < 4; ++side) {
    const Point2D a = corners[side], b = corners[(side + 1) % 4];
    for (int i = 0; i < n; ++i) {
      const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
      appendWithTail(makeLine({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                              {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}),
                     &list, &tail);
    }
  }
  for (int i = 4; i < n; i += 4)
    for (int j = 4; j < n; j += 4) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      appendWithTail(makeLine({x - 0.2f, y}, {x + 0.2f, y}), &list, &tail);
    }
  return list;
}

void OuterOutline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ItemListPtr list{frameWithGrid(n)};
    state.ResumeTiming();
    ItemListPtr outline = followLoopAroundList(std::move(list));
    state.PauseTiming();
    pieces += countItems(outline.get());  // uses the result, so the trace is not optimised away
    outline.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 4 * n);
  state.counters["outline pieces"] = static_cast<double>(pieces) / static_cast<double>(state.iterations());
}
BENCHMARK(OuterOutline)->Arg(50)->Arg(200)->Arg(800);

void HatchFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Item* list = frameWithGrid(n);
    ItemTreeNode* regions = nullptr;
    buildItemTree(&list, 0, &regions);
    ItemTreeNode* target = newItemNode();
    target->kind = kSectionNode;
    state.ResumeTiming();
    hatchSectionRegions(nullptr, 1.0f, 0.3f, 0.005f, &regions, target, true, false, HatchStyle{});
    state.PauseTiming();
    freeItemTree(&regions);
    freeItemTree(&target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(HatchFrame)->Arg(50)->Arg(200);

}  // namespace
