// Restores arbitrary bytes as a native workspace file into a workspace: the
// whole design, then the section ":FOLDED" alone, and walks the tree built.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/sections/section_tree.h"
#include "testkit/memory_stream.h"

using BytesStream = testkit::ReadOnlyPageStream;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::resetReaderGlobals();
  for (const char* section : {"", ":FOLDED"}) {
    BytesStream stream(data, size);
    engine::FileLayer fl;
    engine::EngineContext workspace{engine::engineServices()};
    engine::constructWorkspace(&workspace);
    engine::RestoreOptions options;
    engine::RestoreRequest request;
    request.stream = &stream;
    request.sectionName = section;
    engine::restoreDesign(fl, &workspace, options, request);
    int entries = 0;
    engine::walkSectionTree(workspace.root, [&](const engine::SectionEntry&, int) { ++entries; });
    engine::releaseWorkspace(&workspace);
  }
  engine::resetReaderGlobals();
  return 0;
}
