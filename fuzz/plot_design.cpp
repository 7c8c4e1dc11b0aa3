// Restores arbitrary bytes as a native workspace file and draws what was
// read, as the picture mode and a window do: once fitted to the design's
// extent, once showing a small fixed area, so that items far outside it reach
// the device mapping with coordinates beyond any device.
#include <cstdint>
#include <vector>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "frontend/plot_entry.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::resetReaderGlobals();
  testkit::ReadOnlyPageStream stream(data, size);
  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  engine::RestoreOptions options;
  engine::RestoreRequest request;
  request.stream = &stream;
  engine::restoreDesign(fl, &workspace, options, request);
  if (workspace.root) {
    for (const engine::BoundingBox box : {engine::BoundingBox{}, engine::BoundingBox{0.0f, 10.0f, 0.0f, 10.0f}}) {
      pal::RecordingDc dc(320, 240);
      engine::DesignPictureRequest picture;
      picture.width = 320;
      picture.height = 240;
      picture.box = box;
      engine::DesignPictureOutcome outcome;
      engine::enginePlotDesignPicture(&workspace, nullptr, &dc, picture, &outcome);
    }
  }
  engine::releaseWorkspace(&workspace);
  engine::resetReaderGlobals();
  return 0;
}
