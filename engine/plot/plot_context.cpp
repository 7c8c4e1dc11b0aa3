#include "engine/plot/plot_context.h"

namespace engine {

namespace {
ScreenPlotFactory& factorySlot() {
  static ScreenPlotFactory factory;
  return factory;
}
}  // namespace

ScreenPlotRef newScreenPlot() {
  if (factorySlot()) return factorySlot()();
  return std::make_shared<CScreenPlot>();
}

ScreenPlotFactory setScreenPlotFactory(ScreenPlotFactory factory) {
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

void drawQueuedItems(const ScreenPlotRef& surface, EngineView* /*view*/) {
  if (surface) surface->Flush();
}

}  // namespace engine
