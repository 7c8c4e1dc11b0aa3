/*
 * Keeps plot contexts and the process-wide state they start from: a surface factory, a current
 * transform and a table of transforms by device name, each in a function-local static made on
 * first use. A new context goes through attachPlotSurface, which resets its fields, copies the
 * current transform and gives it the caller's surface or one from newScreenPlot. None of this
 * shared state is locked here.
 */
#include "engine/plot/plot_context.h"

#include <map>
#include <string>

namespace engine {

namespace {
ScreenPlotFactory& factorySlot() {
  static ScreenPlotFactory factory;
  return factory;
}

// One less than the 260-character name field of PlotContext, which leaves room for its terminating
// zero. Saving, finding and forgetting cut names alike, so two names that differ only after
// character 259 share one entry.
constexpr size_t kDeviceNameLength = 259;

// The transparent comparator std::less<> lets find take a string_view, so a lookup builds no
// temporary string.
std::map<std::string, Transform2D, std::less<>>& deviceTransforms() {
  static std::map<std::string, Transform2D, std::less<>> saved;
  return saved;
}

std::string_view deviceKey(std::string_view name) { return name.substr(0, kDeviceNameLength); }
}  // namespace

void saveDeviceTransform(std::string_view deviceName, const Transform2D& transform) {
  deviceTransforms()[std::string(deviceKey(deviceName))] = transform;
}

bool savedDeviceTransform(std::string_view deviceName, Transform2D& out) {
  const auto& saved = deviceTransforms();
  const auto it = saved.find(deviceKey(deviceName));
  if (it == saved.end()) return false;
  out = it->second;
  return true;
}

void forgetDeviceTransform(std::string_view deviceName) {
  auto& saved = deviceTransforms();
  const auto it = saved.find(deviceKey(deviceName));
  if (it != saved.end()) saved.erase(it);
}

void clearDeviceTransforms() { deviceTransforms().clear(); }

ScreenPlotRef newScreenPlot() {
  if (factorySlot()) return factorySlot()();
  return std::make_shared<CScreenPlot>();
}

ScreenPlotFactory setScreenPlotFactory(ScreenPlotFactory factory) {
  // A moved-from std::function has an unspecified value, so the slot must be assigned again before
  // newScreenPlot tests it.
  ScreenPlotFactory previous = std::move(factorySlot());
  factorySlot() = std::move(factory);
  return previous;
}

Transform2D& engineCurrentTransform() {
  static Transform2D transform = identityTransform();
  return transform;
}

PlotContext* newPlotContext(ScreenPlotRef surface) {
  auto* plot = new PlotContext;
  attachPlotSurface(plot, std::move(surface));
  return plot;
}

void newPlotContext(PlotContext** out, ScreenPlotRef surface) { *out = newPlotContext(std::move(surface)); }

void attachPlotSurface(PlotContext* plot, ScreenPlotRef surface) {
  plot->name.fill('\0');
  // No window yet: the void box stands for "none" throughout the plotting.
  plot->viewBox = BoundingBox{};
  plot->clipBox = BoundingBox{};
  plot->clip.fill(0.0f);
  plot->transform = engineCurrentTransform();
  plot->reverse = 0;
  plot->windowFromView = 1;
  plot->viewReset = 0;
  plot->mode = 0;  // the screen surface
  plot->reservedByte = 0;
  // Take the new reference before the old one goes: the two may be the same
  // surface, which must not die in between.
  ScreenPlotRef next = surface ? std::move(surface) : newScreenPlot();
  plot->surface = std::move(next);
}

void deletePlotDevice(PlotContext** plot) {
  if (!plot || !*plot) return;
  delete *plot;  // drops the surface reference with it
  *plot = nullptr;
}

}  // namespace engine
