// Writes what the engine makes of the sample carton with a bevelled outline
// for allowance_outline_check.py: the carton is restored from the testkit's
// sample writer, its straight cut lines become 45-degree bevelled cuts on a
// board of the calliper given as the argument, and the allowance strips and
// the closing lines of the outline are written, one per line:
//   S <item> ... | .      a strip loop
//   B <item> .            a closing line
// An item is "L x0 y0 x1 y1 ;" or "A cx cy r a0 sweep ;".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/allowance_outlines.h"
#include "engine/design_geometry/outline_closing_lines.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace {

using namespace engine;

// The bevel angle code of a 45-degree bevel: its offset is the calliper.
constexpr int16_t kBevel45 = 214;
constexpr int16_t kBevelledCut = 268;
constexpr float kClosingGap = 0.254f;

void printItems(const Item* list) {
  for (const Item* item = list; item; item = item->next) {
    const LineItem* l = asLine(const_cast<Item*>(item));
    if (!l) continue;
    const SegmentGeom& g = l->geometry;
    if (g.radius < 0.0f) {
      std::printf(" L %.9g %.9g %.9g %.9g ;", g.start.x, g.start.y, g.end.x, g.end.y);
    } else {
      const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
      std::printf(" A %.9g %.9g %.9g %.9g %.9g ;", g.centre.x, g.centre.y, g.radius, a0, g.sweep);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const float caliper = argc > 1 ? std::strtof(argv[1], nullptr) : 0.5f;
  resetReaderGlobals();
  itemStreamGlobals() = ItemStreamGlobals{};
  FileLayer fl;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  RestoreOptions options;
  options.fileName = "carton";
  RestoreRequest request;
  request.stream = &stream;
  restoreDesign(fl, &workspace, options, request);
  if (!fl.status.trimmed().empty()) {
    std::fprintf(stderr, "restore: %s\n", fl.status.trimmed().c_str());
    return 2;
  }
  // The outline of the blank is its straight cut lines; the thumb notch stays
  // a plain cut.
  int bevelled = 0;
  walkSectionTree(workspace.root, [&](const SectionEntry& entry, int) {
    LineItem* line = asLine(entry.item);
    if (!line || line->typeCode != 1 || line->geometry.radius >= 0.0f) return;
    line->typeCode = kBevelledCut;
    line->pointage = kBevel45;
    ++bevelled;
  });
  VariableWorkspace* store = &workspace.variables.store;
  defineVariable(store, engine::engineStatus().statusCode, "CAL");
  setNumberVariable(store, engine::engineStatus().statusCode, "CAL", caliper);
  std::fprintf(stderr, "bevelled %d lines\n", bevelled);

  cacheAllowanceOutlines(&workspace);
  for (const StoredLoop& loop : workspace.loops) {
    std::printf("S");
    printItems(loop.items.get());
    std::printf(" | .\n");
  }
  Item* closing = partOutlineClosingLines(&workspace, nullptr, 0, 0, nullptr, kClosingGap, false, false);
  for (const Item* item = closing; item; item = item->next) {
    const Item* next = item->next;
    const_cast<Item*>(item)->next = nullptr;
    std::printf("B");
    printItems(item);
    std::printf(" .\n");
    const_cast<Item*>(item)->next = const_cast<Item*>(next);
  }
  freeItemList(&closing);
  releaseWorkspace(&workspace);
  resetReaderGlobals();
  return 0;
}
