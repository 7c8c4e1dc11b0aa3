// The snap at one point, as a mouse move runs it: on a design of 100,000
// lines (1,000 sections of 100 lines) without and with the alignment search,
// and on the sample carton near a line end. Reported as snaps per second.
#include <benchmark/benchmark.h>

#include "engine/base/item.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/snap_entries.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"

namespace {

using namespace engine;

constexpr int kSections = 1000;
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
        const float x = static_cast<float>(i * 10), y = static_cast<float>(s) * 1.0f;
        line->geometry.start = {x, y};
        line->geometry.end = {x + 5.0f, y + 0.5f};
        line->geometry.length = 5.0249378f;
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
  state.SetItemsProcessed(state.iterations());
}

void BM_SnapPoint(benchmark::State& state) { snapAt(state, 0); }
void BM_SnapPointWithAlignment(benchmark::State& state) { snapAt(state, 0x101); }

// The sample carton, the pointer near the end of one of its lines.
void BM_SnapPointCarton(benchmark::State& state) {
  WorkspacePtr workspace = makeWorkspace(engineServices());
  WorkspaceLoadRequest request;
  request.fileName = ZOREZA_SAMPLE_FILE;
  WorkspaceLoadResult loaded;
  if (!loadWorkspaceFile(workspace.get(), request, loaded)) {
    state.SkipWithError("the sample carton did not load");
    return;
  }
  EngineView view;
  engineSetSnapFlags(&view, 0x101, 0, 0);
  // The end of the first line of the design, offset by a little.
  Point2D at{0.0f, 0.0f};
  SnapResult first = engineSnapPoint(workspace.get(), &view, nullptr, Point2D{0.0f, 0.0f}, 1e6f, 0xC600,
                                     kSnapEndPoint, 0, 1);
  if (first.hasExpression) at = Point2D{first.x + 0.2f, first.y + 0.1f};
  for (auto _ : state) {
    SnapResult r = engineSnapPoint(workspace.get(), &view, nullptr, at, 1.0f, 0xF800 | kSnapPoints,
                                   kSnapEndPoint | kSnapMiddlePoint | kSnapIntersect, 0, 1);
    benchmark::DoNotOptimize(r.hasItem);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SnapPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointWithAlignment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointCarton)->Unit(benchmark::kMicrosecond);

}  // namespace
