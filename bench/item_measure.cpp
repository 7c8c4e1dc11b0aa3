// LENgth's measuring walk over a design placing one part of 2,000 lines 64
// times at quarter turns: with the cache of external designs the part is
// walked once and the other placements take its total; without it (as with
// WINdow) every placement is walked. Reported as placements per second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/item.h"
#include "engine/report_commands/item_measure.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace {

using namespace engine;

constexpr int kPlacements = 64;
constexpr int kPartLines = 2000;

struct PlacedParts {
  EngineContext workspace{engine::engineServices()};
  PlacedParts() {
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    const std::string file = "part.xrq";
    for (int k = 1; k <= kPlacements; ++k) {
      SectionItem* section = newNamedSectionItem("PART", static_cast<int16_t>(k * 100));
      section->external = 1;
      std::copy(file.begin(), file.end(), section->fileName.begin());
      const float turn = (k % 2 == 0) ? 1.0f : 0.0f;
      section->placement = Transform2D{k * 100.0f, 0.0f, 1.0f - turn, -turn, turn, 1.0f - turn};
      ItemTreeNode* node = nullptr;
      insertItemInSection(&workspace, section, workspace.root, &node);
      fillPart(node->record->ref->workspace);
    }
  }
  ~PlacedParts() { releaseWorkspace(&workspace); }
  static void fillPart(EngineContext* part) {
    if (part->root) return;
    part->root = newNamedSectionNode("");
    for (int i = 1; i <= kPartLines; ++i) {
      auto* line = newItemOf<LineItem>();
      line->number = static_cast<int16_t>(i * 10);
      line->geometry.start = {static_cast<float>(i % 50), static_cast<float>(i / 50)};
      line->geometry.end = {line->geometry.start.x + 1.0f, line->geometry.start.y};
      line->geometry.length = 1.0f;
      insertItemInSection(part, line, part->root, nullptr);
    }
  }
};

void measure(benchmark::State& state, bool noCache) {
  static PlacedParts design;
  SectionCursor root;
  setSectionCursor(&design.workspace, design.workspace.root, &root);
  for (auto _ : state) {
    float total = 0.0f;
    measureSectionItems(root, identityTransform(), nullptr, MeasureOptions{false, noCache}, total);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPlacements);
}

void BM_MeasureWithCache(benchmark::State& state) { measure(state, false); }
void BM_MeasureWalkingEveryPlacement(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_MeasureWithCache);
BENCHMARK(BM_MeasureWalkingEveryPlacement);

}  // namespace
