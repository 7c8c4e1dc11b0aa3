// Reads arbitrary bytes as a 3D scene file the way the 3D document and its
// view open one: the workspace restored with its 3D part, the folded state
// restored into a new scene (the guarded restore entry), the 3D view set up
// and its camera fitted, the fold state saved back. Every fault of the 3D
// engine must end in the front end's entries: one that escapes them ends the
// run as a crash.
// Seeds: samples/carton.x3q
#include <cstdint>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "frontend/engine_start.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/scene_view_entries.h"
#include "testkit/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (engine::initEngine(), true);
  (void)started;
  engine::resetReaderGlobals();
  testkit::ReadOnlyPageStream stream(data, size);
  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  engine::RestoreOptions options;
  options.fileName = "fuzz.x3q";
  engine::RestoreRequest request;
  request.stream = &stream;
  request.want3D = true;
  engine::restoreDesign(fl, &workspace, options, request);
  if (workspace.root && engine::irestorefolded(&workspace)) {
    engine::EngineViewPtr view(engine::newEngineView());
    engine::initEngineView(view.get());
    if (engine::engineInitSceneView(&workspace, view.get(), 320, 240))
      (void)engine::engineFitSceneCamera(&workspace, view.get());
    engine::isavefoldvars(&workspace, view.get());
  }
  engine::releaseWorkspace(&workspace);
  engine::resetReaderGlobals();
  return 0;
}
