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

PlotContext* newPlotContext(ScreenPlotRef surface) {
  auto* plot = new PlotContext;
  plot->surface = surface ? std::move(surface) : newScreenPlot();
  return plot;
}

void deletePlotDevice(PlotContext** plot) {
  delete *plot;  // drops the surface reference with it
  *plot = nullptr;
}

void drawQueuedItems(const ScreenPlotRef& surface, EngineView* /*view*/) {
  if (surface) surface->Flush();
}

}  // namespace engine
