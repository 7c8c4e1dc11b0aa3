#pragma once
// A drawing surface for tests: it records the calls made on it. A scope
// installs a factory so that every surface the engine makes is a recording
// one, and keeps the surfaces made for inspection.
#include <memory>
#include <string>
#include <vector>

#include "engine/plot/plot_context.h"

namespace testkit {

class RecordingSurface : public engine::CScreenPlot {
 public:
  void releaseDevice() override { calls.push_back("releaseDevice"); }
  std::vector<std::string> calls;
};

class RecordingSurfaceScope {
 public:
  RecordingSurfaceScope();
  ~RecordingSurfaceScope();
  RecordingSurfaceScope(const RecordingSurfaceScope&) = delete;
  RecordingSurfaceScope& operator=(const RecordingSurfaceScope&) = delete;

  // Every surface made while the scope lives, in order.
  std::vector<std::shared_ptr<RecordingSurface>> made;

 private:
  engine::ScreenPlotFactory previous_;
};

}  // namespace testkit
