/*
 * Swaps the engine's surface factory for a recording one and puts the earlier one back at the end;
 * the lambda captures this, so the scope must not move.
 */
#include "testkit/recording_surface.h"

namespace testkit {

RecordingSurfaceScope::RecordingSurfaceScope() {
  previous_ = engine::setScreenPlotFactory([this]() -> engine::ScreenPlotRef {
    RecordingSurface made_now;
    made_now.dc = std::make_shared<pal::RecordingDc>();
    made_now.surface = std::make_shared<engine::CScreenPlot>(made_now.dc.get());
    made.push_back(made_now);
    return made_now.surface;
  });
}

RecordingSurfaceScope::~RecordingSurfaceScope() { engine::setScreenPlotFactory(std::move(previous_)); }

}  // namespace testkit
