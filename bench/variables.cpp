// Defining, looking up and deleting many workspace variables by name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace {

// 10,000 members of one group (G.M0..G.M9999), or as many one-part workspace
// variables as their range holds (V0..V3199).
constexpr int kMembers = 10000;
constexpr int kTopLevel = 3200;

// Index i gives the name directly, so member 42 is "G.M42" and top-level variable 42 is "V42"; the
// longest, "G.M9999", takes 8 of the 32 bytes with its terminator.
std::vector<std::string> names(bool members) {
  const int count = members ? kMembers : kTopLevel;
  std::vector<std::string> out;
  out.reserve(count);
  char text[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, members ? "G.M%d" : "V%d", i);
    out.emplace_back(text);
  }
  return out;
}

void defineAll(engine::VariableStore& store, const std::vector<std::string>& all, bool members) {
  // The group is defined before the first of its members is set; one-part names need no such step.
  if (members) engine::defineVariable(&store, engine::engineStatus().statusCode, "G.");
  // Every variable gets the value 1, which lets BM_Lookup count its hits by summing what it reads.
  for (const auto& n : all) engine::setNumberVariable(&store, engine::engineStatus().statusCode, n, 1.0f);
}

void BM_Define(benchmark::State& state) {
  const bool members = state.range(0) != 0;
  const auto all = names(members);
  for (auto _ : state) {
    engine::VariableStore store;
    defineAll(store, all, members);
    benchmark::DoNotOptimize(store.root.first());
    state.PauseTiming();
    // Each pass fills a new store, and its release is kept out of the measured time.
    engine::releaseVariableStore(store);
    state.ResumeTiming();
  }
  // The rate is per name set; the one definition of "G." is timed but not counted.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}

void BM_Lookup(benchmark::State& state) {
  const bool members = state.range(0) != 0;
  const auto all = names(members);
  engine::VariableStore store;
  defineAll(store, all, members);
  for (auto _ : state) {
    float sum = 0.0f;
    for (const auto& n : all) {
      // Reset for each name, so a lookup that leaves v alone adds 0. With all members found the
      // sum is 10000, which a float holds exactly.
      float v = 0.0f;
      engine::getNumberVariable(&store, engine::engineStatus().statusCode, n, v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["found"] = sum;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
  engine::releaseVariableStore(store);
}

void BM_Delete(benchmark::State& state) {
  const bool members = state.range(0) != 0;
  const auto all = names(members);
  for (auto _ : state) {
    state.PauseTiming();
    engine::VariableStore store;
    // Deleting empties the store, so each pass needs a full one, built while the clock is stopped.
    defineAll(store, all, members);
    state.ResumeTiming();
    int deleted = 0;
    // Names go in the order they were defined. "G." itself is not in the list, so the loop makes
    // no call to delete the group.
    for (const auto& n : all) deleted += engine::deleteVariable(&store, engine::engineStatus().statusCode, n);
    state.PauseTiming();
    state.counters["deleted"] = deleted;
    engine::releaseVariableStore(store);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}

}  // namespace

// Argument 1: 10,000 group members; 0: 3,200 one-part workspace variables.
BENCHMARK(BM_Define)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
