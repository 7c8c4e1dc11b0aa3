// Feedback outlines on a 1920 x 1080 image: 4000 vertices of short segments
// drawn as one poly-draw (the feedback drawer's flush) against the same
// outline drawn one line-to at a time. Vertices per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "pal/qt_gdi/raster_dc.h"

namespace {

constexpr int kVertices = 4000;

struct Outline {
  std::vector<pal::POINT> points;
  std::vector<pal::BYTE> types;
  Outline() {
    for (int i = 0; i < kVertices; ++i) {
      // A zig-zag over the picture, with a new figure every 100 vertices.
      points.push_back(pal::POINT{(i * 7) % 1900 + 10, (i % 2) * 9 + (i / 100) * 25 + 10});
      types.push_back(i % 100 == 0 ? pal::PT_MOVETO : pal::PT_LINETO);
    }
  }
};

void BM_OnePolyDraw(benchmark::State& state) {
  pal::RasterDc dc(1920, 1080);
  dc.SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0xFF00FF));
  const Outline outline;
  for (auto _ : state) benchmark::DoNotOptimize(dc.PolyDraw(outline.points.data(), outline.types.data(), kVertices));
  state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_LineToEach(benchmark::State& state) {
  pal::RasterDc dc(1920, 1080);
  dc.SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0xFF00FF));
  const Outline outline;
  for (auto _ : state)
    for (int i = 0; i < kVertices; ++i) {
      const pal::POINT& p = outline.points[i];
      outline.types[i] == pal::PT_MOVETO ? dc.MoveToEx(p.x, p.y, nullptr) : dc.LineTo(p.x, p.y);
    }
  state.SetItemsProcessed(state.iterations() * kVertices);
}

}  // namespace

BENCHMARK(BM_OnePolyDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineToEach)->Unit(benchmark::kMillisecond);
