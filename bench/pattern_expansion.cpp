// Patterned line types are expanded into their pieces for every plot and
// tool output; this measures the chain driver on 100,000 lines of a
// cut-and-gap type (cut 6, gap 2, 50 long each): as separate lines, each its
// own pattern, and as one run of lines that continue each other.
#include <benchmark/benchmark.h>

#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "testkit/line_type_defs.h"

namespace {

constexpr int kLines = 100000;

struct PerfWorkspace {
  engine::EngineContext* ws = engine::newWorkspace(engine::engineServices());
  PerfWorkspace() {
    testkit::setLineTypeCount(ws, 1);
    testkit::setLineTypeMember(ws, 1, "TCODE", 41.0f);
    testkit::setLineTypeMember(ws, 1, "GENTP", 1.0f);
    testkit::setLineTypeText(ws, 1, "NAME$", "Perf");
    testkit::setLineTypeMember(ws, 1, "CUT", 6.0f);
    testkit::setLineTypeMember(ws, 1, "GAP", 2.0f);
    testkit::setLineTypeMember(ws, 1, "LAND", 0.0f);
    testkit::setLineTypeMember(ws, 1, "LANEND", 0.0f);
    testkit::setLineTypeMember(ws, 1, "GAPTP", 0.0f);
    engine::loadLineTypeTable(ws);
  }
  ~PerfWorkspace() {
    engine::releaseWorkspace(ws);
    engine::freeWorkspaceRecord(&ws);
  }
};

void expandLines(benchmark::State& state, bool joined) {
  PerfWorkspace w;
  int64_t pieces = 0;
  for (auto _ : state) {
    engine::ItemWalk* walk = engine::startWorkspaceWalk(w.ws, engine::identityTransform());
    for (int i = 0; i < kLines; ++i) {
      auto* line = engine::newItemOf<engine::LineItem>();
      line->typeCode = 41;
      const float x = joined ? 50.0f * float(i % 2000) : 0.0f;
      const float y = joined ? 10.0f * float(i / 2000) : 1.0f * float(i);
      line->geometry = engine::straightSegment({x, y}, {x + 50.0f, y});
      engine::Item* slot = line;
      bool changed = false;
      engine::expandPatternedLineType(w.ws, walk, engine::kOutputExpand, false, &slot, &changed, 0, nullptr);
      // The caller keeps an item that was neither taken into the chain nor left in the slot.
      engine::Item* item = line;
      if (walk->patternChain.tail != item && !engine::listContains(item, slot))
        engine::freeItem(&item);
      pieces += engine::countItems(slot);
      engine::freeItemList(&slot);
    }
    engine::Item* last = nullptr;
    bool changed = false;
    engine::expandPatternedLineType(w.ws, walk, engine::kOutputExpand, false, &last, &changed, 0, nullptr);
    pieces += engine::countItems(last);
    engine::freeItemList(&last);
    engine::endItemWalk(&walk);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["pieces"] = benchmark::Counter(double(pieces), benchmark::Counter::kAvgIterations);
}

void BM_ExpandSeparateLines(benchmark::State& state) { expandLines(state, false); }
void BM_ExpandJoinedLines(benchmark::State& state) { expandLines(state, true); }
BENCHMARK(BM_ExpandSeparateLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandJoinedLines)->Unit(benchmark::kMillisecond);

}  // namespace
