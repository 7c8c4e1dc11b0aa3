// A walk over 100,000 items in nested sections: 100 sections of 10
// sub-sections of 100 lines each. Reported as items per second, for the
// stored-item walk and the copy-mode walk (copies in outer coordinates).
#include <benchmark/benchmark.h>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace {

using namespace engine;

// Builds a three-level tree of lines and times complete walks over it. The constructor works from
// the outside in, since inserting a section yields the node that its contents go under. Both
// benchmarks pass through walkAll, which shares one tree between them and differs only in the copy
// flag.
struct NestedDesign {
  EngineContext workspace{engine::engineServices()};
  NestedDesign() {
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    for (int s = 1; s <= 100; ++s) {
      ItemTreeNode* outer = nullptr;
      insertItemInSection(&workspace, newNamedSectionItem("OUTER", static_cast<int16_t>(s * 100)), workspace.root,
                          &outer);
      for (int u = 1; u <= 10; ++u) {
        ItemTreeNode* inner = nullptr;
        insertItemInSection(&workspace, newNamedSectionItem("INNER", static_cast<int16_t>(u * 100)), outer, &inner);
        for (int i = 1; i <= 100; ++i) {
          auto* line = newItemOf<LineItem>();
          // The highest number, 100 * 100 = 10,000, fits in 16 bits.
          line->number = static_cast<int16_t>(i * 100);
          float x = static_cast<float>(s * 20 + i % 10), y = static_cast<float>(u * 20 + i / 10);
          line->geometry.start = {x, y};
          line->geometry.end = {x + 1.0f, y + 1.0f};
          // Square root of 2, matching the step of one unit in x and y.
          line->geometry.length = 1.4142135f;
          insertItemInSection(&workspace, line, inner, nullptr);
        }
      }
    }
  }
  ~NestedDesign() { releaseWorkspace(&workspace); }
};

void walkAll(benchmark::State& state, bool copy) {
  // Built on the first call, outside the timed loop, and kept until the program exits.
  static NestedDesign design;
  SectionCursor cursor;
  setSectionCursor(&design.workspace, design.workspace.root, &cursor);
  int64_t items = 0;
  for (auto _ : state) {
    ItemWalk* walk = nullptr;
    startItemWalk(cursor, nullptr, 0.005f, nullptr, false, identityTransform(), copy, &walk);
    while (Item* item = nextWalkItem(&walk)) {
      // Stored lines belong to the tree, which later iterations walk again, so they must not be
      // freed here. Copies, and section and end items in either mode, are freed by this loop. The
      // kind is read before the item is freed.
      bool made = copy || item->kind == ItemKind::Section || item->kind == ItemKind::End;
      if (item->kind == ItemKind::Line) ++items;
      if (made) freeItem(&item);
    }
  }
  // The count adds up over the iterations, and kIsRate divides it by the elapsed time.
  state.counters["items_per_second"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
}

void BM_WalkStoredItems(benchmark::State& state) { walkAll(state, false); }
void BM_WalkCopies(benchmark::State& state) { walkAll(state, true); }

BENCHMARK(BM_WalkStoredItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkCopies)->Unit(benchmark::kMillisecond);

}  // namespace
