// Restoring a generated design of 100,000 items (lines and arcs in sections
// of 250) from a file into a workspace, beside a plain read of the same
// file. Items/s and bytes/s are reported for both, and for the restore the
// heap bytes the restored design holds per item (bytes_per_item), with the
// share of the tree (its nodes and leaf buckets); releasing the restored
// design is timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "engine/base/record_pool.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/sections/section_tree.h"
#include "bench/temporary_file.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"

namespace {

constexpr int kItems = 100000;

const std::string& designFile() {
  static const std::string path = bench::writeTemporaryFile("restore", testkit::writeGeneratedDesign(kItems));
  return path;
}

// Heap bytes in use, blocks from the arenas and mapped ones alike, with the
// record pools' slabs counted only while they hold records.
double heapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd) -
         static_cast<double>(engine::recordPoolBytes()) + static_cast<double>(engine::recordPoolBytesInUse());
}

std::int64_t fileSize() {
  std::ifstream in(designFile(), std::ios::binary | std::ios::ate);
  return static_cast<std::int64_t>(in.tellg());
}

void BM_RestoreDesign(benchmark::State& state) {
  const std::string& path = designFile();
  double heldBytes = 0.0;
  double heldTreeBytes = 0.0;
  double releaseSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = heapBytes();
    state.ResumeTiming();
    engine::FileLayer fl;
    engine::EngineContext workspace{engine::engineServices()};
    engine::constructWorkspace(&workspace);
    engine::RestoreOptions options;
    options.fileName = path;
    engine::restoreDesign(fl, &workspace, options, engine::RestoreRequest{});
    if (!fl.status.isBlank() || !workspace.root) state.SkipWithError("restore failed");
    benchmark::DoNotOptimize(workspace.root);
    state.PauseTiming();
    heldBytes = heapBytes() - before;
    heldTreeBytes = static_cast<double>(engine::itemNodesInUse()) * sizeof(engine::ItemTreeNode) +
                    static_cast<double>(engine::leafBucketsInUse()) * sizeof(engine::LeafBucket);
    // Releasing the design is not part of restoring it: timed on its own.
    const auto releaseStart = std::chrono::steady_clock::now();
    engine::releaseWorkspace(&workspace);
    releaseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - releaseStart).count();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.SetBytesProcessed(state.iterations() * fileSize());
  // Heap bytes the restored design holds, per item.
  state.counters["bytes_per_item"] = heldBytes / kItems;
  // Where they go: the tree (its nodes and the leaves' buckets of items)
  // and the line record itself.
  state.counters["node_bytes_per_item"] = heldTreeBytes / kItems;
  state.counters["release_ns_per_item"] =
      state.iterations() > 0 ? releaseSeconds * 1e9 / (static_cast<double>(state.iterations()) * kItems) : 0.0;
  state.counters["line_record_bytes"] = static_cast<double>(sizeof(engine::LineItem));
}
BENCHMARK(BM_RestoreDesign)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = designFile();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::int64_t total = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      total += in.gcount();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.SetBytesProcessed(state.iterations() * fileSize());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
