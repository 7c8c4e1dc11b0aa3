#include "testkit/recording_surface.h"

namespace testkit {

RecordingSurfaceScope::RecordingSurfaceScope() {
  previous_ = engine::setScreenPlotFactory([this]() -> engine::ScreenPlotRef {
    auto surface = std::make_shared<RecordingSurface>();
    made.push_back(surface);
    return surface;
  });
}

RecordingSurfaceScope::~RecordingSurfaceScope() { engine::setScreenPlotFactory(std::move(previous_)); }

}  // namespace testkit
