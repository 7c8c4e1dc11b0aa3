#pragma once
// Drawing surfaces for tests: while a scope lives, every surface the engine
// makes (newScreenPlot) draws on a recording device context of its own, and
// the scope keeps each surface with its device context for inspection.
#include <memory>
#include <string>
#include <vector>

#include "engine/plot/plot_context.h"
#include "pal/gdi/recording_dc.h"

namespace testkit {

// A surface with the recording device context it draws on.
struct RecordingSurface {
  std::shared_ptr<pal::RecordingDc> dc;
  engine::ScreenPlotRef surface;
  const std::vector<std::string>& calls() const { return dc->calls; }
};

class RecordingSurfaceScope {
 public:
  RecordingSurfaceScope();
  ~RecordingSurfaceScope();
  RecordingSurfaceScope(const RecordingSurfaceScope&) = delete;
  RecordingSurfaceScope& operator=(const RecordingSurfaceScope&) = delete;

  // Every surface made while the scope lives, in order.
  std::vector<RecordingSurface> made;

 private:
  engine::ScreenPlotFactory previous_;
};

}  // namespace testkit
