#pragma once
// The drawing target of the engine's plot routines. A PlotContext holds the
// clip and view state and a shared reference to its drawing surface; surfaces
// are shared (their owners count references atomically), so a surface taken
// from a view stays valid after the view drops it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/plot/plot_driver.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct EngineView;

using ScreenPlotFactory = std::function<ScreenPlotRef()>;

// A new surface from the installed factory (by default one with no device
// context, which the owner sets).
ScreenPlotRef newScreenPlot();
// Installs the factory that newScreenPlot uses; an empty one restores the
// default. Returns the previous factory.
ScreenPlotFactory setScreenPlotFactory(ScreenPlotFactory factory);

struct PlotSettings {
  std::array<std::array<uint8_t, 16>, 3> blocks{};
  int64_t value = 0;
  std::array<uint8_t, 3> bytes{};
  Transform2D transform;
};

struct PlotContext {
  int32_t mode = 0;  // the first field
  Transform2D transform = identityTransform();
  std::array<float, 4> clip{};
  std::array<int32_t, 4> state{};
  std::array<char, 260> name{};
  PlotSettings settings;
  ScreenPlotRef surface;
  // Output state of the plot-context operations (engine/plotting).
  uint8_t eraseMode = 0;           // draw in the background
  uint8_t windowWalk = 1;          // clip output to clipBox on driver devices
  uint8_t softwareLineStyles = 0;  // dash digits drawn as segments (SOFTSTYLE)
  BoundingBox viewBox{};  // void: the context has no view box
  BoundingBox clipBox{};
  uint8_t active = 1;          // 0: plot symbols take their fixed size
  uint8_t complementMode = 0;  // symbols drawn inverting what is below
  uint8_t plainMarks = 0;      // point marks drawn without the plot-style table
  PlotDriverRef driver;  // the driver of device mode 2 and 3
};

// A new context drawing on the surface (a new surface when none is given).
PlotContext* newPlotContext(ScreenPlotRef surface = nullptr);
// Drops the context's surface reference and frees it; the pointer becomes null.
void deletePlotDevice(PlotContext** plot);
// Draws what is still queued for the view on the surface (the pending
// polyline) and releases the device.
void drawQueuedItems(const ScreenPlotRef& surface, EngineView* view);

}  // namespace engine
