// Items inserted into one section and looked up by number, up to the whole
// item-number range (30,000 items). Insertion and lookup descend one path,
// so the time per item should grow as log n; BM_LookupStdMap looks the same
// numbers up in a std::map beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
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

enum class Order { Ascending, Shuffled, Descending, AlternatingEnds, Bisection };

// count numbers spread over the whole range, in the given insertion order.
std::vector<int16_t> numbers(int count, Order order) {
  std::vector<int16_t> sorted;
  for (int i = 1; i <= count; ++i) sorted.push_back(static_cast<int16_t>(i * (30000 / count)));
  std::vector<int16_t> out;
  switch (order) {
    case Order::Ascending: out = sorted; break;
    case Order::Shuffled:
      out = sorted;
      std::shuffle(out.begin(), out.end(), std::mt19937(12345));
      break;
    case Order::Descending: out.assign(sorted.rbegin(), sorted.rend()); break;
    case Order::AlternatingEnds: {
      // From the middle outwards: every insert is at one end or the other.
      int low = count / 2, high = count / 2 + 1;
      while (low >= 0 || high < count) {
        if (low >= 0) out.push_back(sorted[static_cast<size_t>(low--)]);
        if (high < count) out.push_back(sorted[static_cast<size_t>(high++)]);
      }
      break;
    }
    case Order::Bisection: {
      // Midpoints of ever smaller intervals, breadth first.
      std::vector<std::pair<int, int>> spans{{0, count - 1}};
      for (size_t i = 0; i < spans.size(); ++i) {
        auto [l, h] = spans[i];
        if (l > h) continue;
        int m = (l + h) / 2;
        out.push_back(sorted[static_cast<size_t>(m)]);
        spans.push_back({l, m - 1});
        spans.push_back({m + 1, h});
      }
      break;
    }
  }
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

void insert(benchmark::State& state, Order orderKind) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<int16_t> order = numbers(count, orderKind);
  EngineContext w{engine::engineServices()};
  constructWorkspace(&w);
  int deepest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.root = newNamedSectionNode("");
    state.ResumeTiming();
    fill(w, order);
    state.PauseTiming();
    int leaves = 0;
    double sum = 0.0;
    depths(w.root, 0, deepest, sum, leaves);
    freeItemTree(&w.root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  state.counters["maxDepth"] = deepest;
  state.counters["time_per_insert"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  releaseWorkspace(&w);
}

void lookup(benchmark::State& state, Order orderKind) {
  const int count = static_cast<int>(state.range(0));
  EngineContext w{engine::engineServices()};
  constructWorkspace(&w);
  w.root = newNamedSectionNode("");
  fill(w, numbers(count, orderKind));
  std::vector<int16_t> probes = numbers(count, Order::Shuffled);
  size_t i = 0;
  for (auto _ : state) {
    Item* item = findItem(w.root, probes[i]);
    benchmark::DoNotOptimize(item);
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

// The anchor of the lookups: the same numbers in a std::map, looked up in the
// same order.
void BM_LookupStdMap(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::map<int16_t, Item*> items;
  std::vector<Item*> made;
  for (int16_t n : numbers(count, Order::Shuffled)) {
    made.push_back(lineNumbered(n));
    items.emplace(n, made.back());
  }
  std::vector<int16_t> probes = numbers(count, Order::Shuffled);
  size_t i = 0;
  for (auto _ : state) {
    auto found = items.find(probes[i]);
    Item* item = found == items.end() ? nullptr : found->second;
    benchmark::DoNotOptimize(item);
    if (++i == probes.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  for (Item* item : made) freeItem(&item);
}

void BM_InsertAscending(benchmark::State& state) { insert(state, Order::Ascending); }
void BM_InsertShuffled(benchmark::State& state) { insert(state, Order::Shuffled); }
void BM_InsertDescending(benchmark::State& state) { insert(state, Order::Descending); }
void BM_InsertAlternatingEnds(benchmark::State& state) { insert(state, Order::AlternatingEnds); }
void BM_InsertBisection(benchmark::State& state) { insert(state, Order::Bisection); }
void BM_LookupAfterAscending(benchmark::State& state) { lookup(state, Order::Ascending); }
void BM_LookupAfterShuffled(benchmark::State& state) { lookup(state, Order::Shuffled); }
void BM_LookupAfterAlternatingEnds(benchmark::State& state) { lookup(state, Order::AlternatingEnds); }

// Whole builds: n log n; single lookups: log n. time_per_insert is the time of
// one insertion (in seconds), maxDepth the deepest leaf of the section built.
BENCHMARK(BM_InsertAscending)->RangeMultiplier(4)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_InsertShuffled)->RangeMultiplier(4)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_InsertDescending)->Arg(1000)->Arg(30000);
BENCHMARK(BM_InsertAlternatingEnds)->Arg(1000)->Arg(30000);
BENCHMARK(BM_InsertBisection)->Arg(1000)->Arg(30000);
BENCHMARK(BM_LookupAfterAscending)->RangeMultiplier(4)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_LookupAfterShuffled)->RangeMultiplier(4)->Range(1000, 30000)->Arg(30000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_LookupAfterAlternatingEnds)->Arg(30000);
BENCHMARK(BM_LookupStdMap)->Arg(1000)->Arg(30000);

}  // namespace
