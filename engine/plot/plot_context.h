#pragma once
// The drawing target of the engine's plot routines. A PlotContext holds the
// clip and view state and a shared reference to its drawing surface; surfaces
// are shared (their owners count references atomically), so a surface taken
// from a view stays valid after the view drops it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/plot/plot_driver.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct PunchDriverHandle;

// The machine-driver handle of a device plot of mode 3, freed through the
// function engine/drivers gives with it.
using PunchHandleOwner = std::unique_ptr<PunchDriverHandle, void (*)(PunchDriverHandle*)>;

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

// The engine's current 2D transform: a new plot context, and the fitting of
// a view, start from it. The identity with zero offset after start-up.
Transform2D& engineCurrentTransform();

// Owned by the view (or the device plot) that made it; the surface is shared
// with every context made on it. A device plot owns its driver handle (the
// driver object itself belongs to the registry of engine/drivers); closing
// the device ends the driver's plot and frees the handle.
struct PlotContext {
  int32_t mode = 0;  // the first field: 0 screen, 2 printer driver, 3 NC driver (kDeviceMode*)
  Transform2D transform = identityTransform();
  std::array<float, 4> clip{};
  std::array<int32_t, 4> state{};
  std::array<char, 260> name{};
  PlotSettings settings;
  ScreenPlotRef surface;
  // Output state of the plot-context operations (engine/plot_output).
  uint8_t eraseMode = 0;           // draw in the background
  uint8_t windowWalk = 1;          // clip output to clipBox on driver devices
  uint8_t softwareLineStyles = 0;  // dash digits drawn as segments (SOFTSTYLE)
  BoundingBox viewBox{};  // void: the context has no view box
  BoundingBox clipBox{};
  uint8_t active = 1;          // 0: plot symbols take their fixed size
  uint8_t complementMode = 0;  // symbols drawn inverting what is below
  uint8_t plainMarks = 0;      // point marks drawn without the plot-style table
  PlotDriverHandlePtr driver;                // the open printer plot of device mode 2
  PunchHandleOwner punch{nullptr, nullptr};  // the open machine driver of device mode 3
  // Screen contexts: texts drawn with their colour negated, no raster images.
  uint8_t reverse = 0;
  // 1 while the plot window (viewBox) comes from the screen view's display
  // area; 0 once a device fixed it.
  uint8_t windowFromView = 1;
  uint8_t viewReset = 0;  // the owning view was put into its start state
  int64_t reservedValue = 0;  // kept cleared; nothing reads it
  uint8_t reservedByte = 0;
};

// A new context drawing on the surface (a new surface when none is given),
// its fields in their defaults (attachPlotSurface).
PlotContext* newPlotContext(ScreenPlotRef surface = nullptr);
// The same, stored in *out; the caller's reference to the surface is consumed.
void newPlotContext(PlotContext** out, ScreenPlotRef surface);
// Puts the context's fields into their defaults (no device name, no plot
// window or clip box, the engine's current transform, reverse 0,
// window-from-view 1, view-reset 0, screen mode) and makes the given surface
// its surface; with none, a new surface not bound to any window of which it
// holds the only reference. The reference to the previous surface is dropped;
// the driver is left as it is.
void attachPlotSurface(PlotContext* plot, ScreenPlotRef surface);
// When *plot is set: drops the context's surface reference, frees it and
// clears the pointer; a null pointer (or pointer to one) is left alone.
void deletePlotDevice(PlotContext** plot);
// Device transforms saved by device name: a plot device opened under exactly
// that name (the whole name, letter case counting) maps plot coordinates to
// its device through the saved transform instead of the identity. Saving a
// name again replaces its transform; names are cut to 259 characters as in
// the context's name field.
void saveDeviceTransform(std::string_view deviceName, const Transform2D& transform);
// The transform saved under the name, or false.
bool savedDeviceTransform(std::string_view deviceName, Transform2D& out);
// Forgets the name's transform (nothing when there is none).
void forgetDeviceTransform(std::string_view deviceName);
// Forgets every saved transform.
void clearDeviceTransforms();

}  // namespace engine
