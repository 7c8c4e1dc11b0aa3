// Drawing a generated design of 200,000 lines and arcs (sections of 250 in
// groups of 100) into a 1920 x 1080 image through the front end's plotting
// entry: items drawn per second for repeated pictures, and the time of the
// first complete picture from the design file (load, fit and draw).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/context/workspace.h"
#include "frontend/load_entry.h"
#include "frontend/plot_entry.h"
#include "engine/workspace/workspace_load.h"
#include "pal/qt_gdi/raster_dc.h"
#include "bench/temporary_file.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"

namespace {

constexpr int kItems = 200000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const std::string& designFile() {
  static const std::string path = bench::writeTemporaryFile("plot", testkit::writeGroupedDesign(kItems));
  return path;
}

struct LoadedDesign {
  engine::EngineContext workspace{engine::engineServices()};
  bool loaded = false;
  LoadedDesign() {
    engine::constructWorkspace(&workspace);
    engine::initWorkspace(&workspace);
    engine::LoadEntryOutcome outcome;
    loaded = engine::engineLoadWorkspaceFile(0, designFile(), "", &workspace, engine::WorkspaceLoadRequest{},
                                             outcome) == 1;
  }
  ~LoadedDesign() { engine::releaseWorkspace(&workspace); }
};

engine::DesignPictureRequest pictureRequest() {
  engine::DesignPictureRequest request;
  request.width = kWidth;
  request.height = kHeight;
  return request;
}

void BM_DrawDesignPicture(benchmark::State& state) {
  static LoadedDesign design;
  if (!design.loaded) {
    state.SkipWithError("the generated design did not load");
    return;
  }
  pal::RasterDc dc(kWidth, kHeight);
  int64_t items = 0;
  for (auto _ : state) {
    engine::DesignPictureOutcome outcome;
    engine::enginePlotDesignPicture(&design.workspace, nullptr, &dc, pictureRequest(), &outcome);
    items += outcome.itemsVisited;
  }
  state.counters["items_per_second"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
  state.counters["items_per_picture"] = static_cast<double>(items) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawDesignPicture)->Unit(benchmark::kMillisecond);

// From the file to the first complete picture.
void BM_FirstPictureFromFile(benchmark::State& state) {
  designFile();
  for (auto _ : state) {
    LoadedDesign design;
    pal::RasterDc dc(kWidth, kHeight);
    engine::DesignPictureOutcome outcome;
    engine::enginePlotDesignPicture(&design.workspace, nullptr, &dc, pictureRequest(), &outcome);
    benchmark::DoNotOptimize(outcome.itemsVisited);
  }
}
BENCHMARK(BM_FirstPictureFromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
