// Items inserted into one section and looked up by number, up to the whole
// item-number range (30,000 items). Insertion and lookup descend one path,
// so the time per item should grow as log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace {

using namespace engine;

Item* lineNumbered(int16_t n) {
  auto* line = newItemOf<LineItem>();
  line->number = n;
  float x = float(n % 173);
  line->geometry.start = {x, 0.0f};
  line->geometry.end = {x + 1.0f, 1.0f};
  line->geometry.length = 1.4142135f;
  return line;
}

std::vector<int16_t> numbers(int count, bool shuffled) {
  std::vector<int16_t> out;
  for (int i = 1; i <= count; ++i) out.push_back(static_cast<int16_t>(i * (30000 / count)));
  if (shuffled) std::shuffle(out.begin(), out.end(), std::mt19937(12345));
  return out;
}

// Deepest and mean leaf depth below a section root.
void depths(const ItemTreeNode* node, int depth, int& deepest, double& sum, int& leaves) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    deepest = std::max(deepest, depth);
    sum += depth;
    ++leaves;
    return;
  }
  depths(node->first, depth + 1, deepest, sum, leaves);
  depths(node->second, depth + 1, deepest, sum, leaves);
}

void fill(EngineContext& w, const std::vector<int16_t>& order) {
  for (int16_t n : order) insertItemInSection(&w, lineNumbered(n), w.root, nullptr);
}

void insert(benchmark::State& state, bool shuffled) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<int16_t> order = numbers(count, shuffled);
  EngineContext w;
  constructWorkspace(&w);
  for (auto _ : state) {
    state.PauseTiming();
    w.root = newNamedSectionNode("");
    state.ResumeTiming();
    fill(w, order);
    state.PauseTiming();
    freeItemTree(&w.root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  releaseWorkspace(&w);
}

void lookup(benchmark::State& state, bool shuffled) {
  const int count = static_cast<int>(state.range(0));
  EngineContext w;
  constructWorkspace(&w);
  w.root = newNamedSectionNode("");
  fill(w, numbers(count, shuffled));
  std::vector<int16_t> probes = numbers(count, true);
  size_t i = 0;
  for (auto _ : state) {
    ItemTreeNode* node = findItemByNumber(w.root, probes[i]);
    benchmark::DoNotOptimize(node);
    if (++i == probes.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(count);
  int deepest = 0;
  int leaves = 0;
  double sum = 0.0;
  depths(w.root, 0, deepest, sum, leaves);
  state.counters["maxDepth"] = deepest;
  state.counters["meanDepth"] = leaves ? sum / leaves : 0.0;
  releaseWorkspace(&w);
}

void BM_InsertAscending(benchmark::State& state) { insert(state, false); }
void BM_InsertShuffled(benchmark::State& state) { insert(state, true); }
void BM_LookupAfterAscending(benchmark::State& state) { lookup(state, false); }
void BM_LookupAfterShuffled(benchmark::State& state) { lookup(state, true); }

// Whole builds: n log n; single lookups: log n.
BENCHMARK(BM_InsertAscending)->RangeMultiplier(2)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_InsertShuffled)->RangeMultiplier(2)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_LookupAfterAscending)->RangeMultiplier(2)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_LookupAfterShuffled)->RangeMultiplier(2)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oLogN);

}  // namespace
