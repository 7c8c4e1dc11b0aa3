// The first picture of a 3D scene, as the 3D view draws it: the sample
// folded carton, and the same carton with one face corner moved to
// y = 10240 (a long thin face with a board edge 10 m long, as a damaged
// corner makes), each restored, its view set up and drawn by the renderer
// into an 800 x 600 picture. The picture's work is bounded by what it
// shows: the long face costs about what the carton costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/temporary_file.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_registry.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/engine_start.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/load_entry.h"
#include "frontend/scene_view_entries.h"
#include "pal/gl/wgl.h"
#include "testkit/sample_designs.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void firstFrame(benchmark::State& state, const std::vector<std::uint8_t>& bytes, const char* name) {
  if (!pal::wglPbuffersAvailable()) {
    state.SkipWithError("no EGL display on this machine");
    return;
  }
  engine::initEngine();
  const std::string path = bench::writeTemporaryFile(name, bytes);
  for (auto _ : state) {
    engine::EngineContext workspace{engine::engineServices()};
    engine::constructWorkspace(&workspace);
    engine::initWorkspace(&workspace);
    engine::LoadEntryOutcome outcome;
    engine::EngineViewPtr view(engine::newEngineView());
    engine::initEngineView(view.get());
    const bool loaded =
        engine::engineLoadWorkspaceFile(1, path, path, &workspace, engine::WorkspaceLoadRequest{}, outcome) == 1;
    if (!loaded || !engine::irestorefolded(&workspace) ||
        !engine::engineInitSceneView(&workspace, view.get(), kWidth, kHeight)) {
      state.SkipWithError("the scene did not open");
      engine::releaseWorkspace(&workspace);
      return;
    }
    engine::Item* picture =
        engine::renderScenePicture(&workspace, view.get(), kWidth, kHeight, engine::kScenePicturePlain);
    if (!picture) state.SkipWithError("no picture was drawn");
    engine::releaseImageItems(&picture);
    engine::releaseWorkspace(&workspace);
  }
}

void BM_FirstFrameOfTheSampleScene(benchmark::State& state) {
  firstFrame(state, testkit::writeSampleFoldedCarton(), "scene");
}
BENCHMARK(BM_FirstFrameOfTheSampleScene)->Unit(benchmark::kMillisecond);

void BM_FirstFrameWithAFaceCornerFarOut(benchmark::State& state) {
  firstFrame(state, testkit::writeFoldedCartonWithFaceCornerAt(10240.0f), "long_face");
}
BENCHMARK(BM_FirstFrameWithAFaceCornerFarOut)->Unit(benchmark::kMillisecond);

}  // namespace
