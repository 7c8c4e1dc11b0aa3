// The snap search at one point of a design of 10,000 lines (100 sections of
// 100 lines), as a mouse move runs it: without and with the alignment
// search. Reported as searched items per second.
#include <benchmark/benchmark.h>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/snap_entries.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace {

using namespace engine;

constexpr int kSections = 100;
constexpr int kLines = 100;

struct GridDesign {
  EngineContext workspace{engine::engineServices()};
  EngineView view;
  GridDesign() {
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    for (int s = 1; s <= kSections; ++s) {
      ItemTreeNode* section = nullptr;
      insertItemInSection(&workspace, newNamedSectionItem("ROW", static_cast<int16_t>(s * 100)), workspace.root,
                          &section);
      for (int i = 1; i <= kLines; ++i) {
        auto* line = newItemOf<LineItem>();
        line->number = static_cast<int16_t>(i * 100);
        const float x = static_cast<float>(i * 10), y = static_cast<float>(s * 10);
        line->geometry.start = {x, y};
        line->geometry.end = {x + 5.0f, y + 5.0f};
        line->geometry.length = 7.0710678f;
        insertItemInSection(&workspace, line, section, nullptr);
      }
    }
  }
  ~GridDesign() { releaseWorkspace(&workspace); }
};

void snapAt(benchmark::State& state, int flags) {
  GridDesign design;
  engineSetSnapFlags(&design.view, flags, 0, 0);
  for (auto _ : state) {
    SnapResult r = engineSnapPoint(&design.workspace, &design.view, nullptr, Point2D{502.4f, 500.1f}, 0.5f,
                                   0xF800 | kSnapPoints, kSnapEndPoint | kSnapMiddlePoint, 0, 1);
    benchmark::DoNotOptimize(r.hasItem);
  }
  state.SetItemsProcessed(state.iterations() * kSections * kLines);
}

void BM_SnapPoint(benchmark::State& state) { snapAt(state, 0); }
void BM_SnapPointWithAlignment(benchmark::State& state) { snapAt(state, 0x101); }

BENCHMARK(BM_SnapPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapPointWithAlignment)->Unit(benchmark::kMillisecond);

}  // namespace
