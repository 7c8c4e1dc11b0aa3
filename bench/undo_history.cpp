// A history of 10,000 steps, each of one recorded command with a kept item
// range, as long command runs leave it: dropped oldest first (SETUNDO 0 and
// FLUSHUNDO), made step by step with each merged into the one before
// (ENDUNDO CONTinue), and freed with the workspace. The blocks go back to the free lists, so the counters
// give the pool sizes after each pass: a second history reuses them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"

namespace {

using namespace engine;

constexpr int kSteps = 10000;

void buildHistory(EngineContext* workspace, int steps) {
  for (int i = 0; i < steps; ++i) {
    pushUndoGroup(workspace);
    UndoRecord* record = newUndoRecordWithText(workspace, "FROM 0,0 TO " + std::to_string(i) + ",1");
    UndoItemRef* ref = allocUndoItemRef();
    ref->sectionPath = ":S:U:CUT";
    ref->first = 100;
    ref->last = 200;
    record->newItems = ref;
    workspace->undo.groupOpen = 0;
  }
}

void poolCounters(benchmark::State& state) {
  state.counters["records"] = undoPoolSize(0);
  state.counters["groups"] = undoPoolSize(1);
  state.counters["refs"] = undoPoolSize(2);
}

// Times one pass over a freshly built history of kSteps steps.
void timePassOverHistory(benchmark::State& state, void (*pass)(EngineContext*)) {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  for (auto _ : state) {
    state.PauseTiming();
    buildHistory(&workspace, kSteps);
    state.ResumeTiming();
    pass(&workspace);
  }
  poolCounters(state);
  releaseWorkspace(&workspace);
}

void BM_DropHistory(benchmark::State& state) {
  timePassOverHistory(state, [](EngineContext* workspace) {
    dropOldestUndoGroups(workspace, workspace->undo.undoCount);
  });
}
BENCHMARK(BM_DropHistory)->Unit(benchmark::kMillisecond);

// 10,000 steps each closed with ENDUNDO CONTinue: every new step is merged
// into the one before it as it closes, so the history ends as one step.
void BM_MergeHistory(benchmark::State& state) {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  for (auto _ : state) {
    buildHistory(&workspace, 1);
    for (int i = 1; i < kSteps; ++i) {
      buildHistory(&workspace, 1);
      mergeUndoGroupIntoPrevious(&workspace);
    }
    state.PauseTiming();
    clearUndoHistory(&workspace);
    state.ResumeTiming();
  }
  poolCounters(state);
  releaseWorkspace(&workspace);
}
BENCHMARK(BM_MergeHistory)->Unit(benchmark::kMillisecond);

void BM_FreeHistory(benchmark::State& state) { timePassOverHistory(state, &clearUndoHistory); }
BENCHMARK(BM_FreeHistory)->Unit(benchmark::kMillisecond);

}  // namespace
