/*
 * Picks between a style's own pen and its device pen, asking the plot globals anew at each call.
 */
#include "engine/plot_output/device_pens.h"

#include "engine/plot/plot_globals.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

bool devicePensApply() {
  const PlotGlobals& g = plotGlobals();
  return g.plotDevice == kPlotDeviceDriver && g.printerPlot == 0;
}

int32_t marksPen(const OutputStyle& style) {
  return devicePensApply() && style.devicePen >= 0 ? style.devicePen : style.pen;
}

int32_t counterChannelPen(const OutputStyle& style) {
  if (!devicePensApply() || style.devicePen < 0) return style.pen;
  // Pen 312 with device pen 45 gives 300 + 45 = 345.
  return style.pen / 100 * 100 + style.devicePen % 100;
}

}  // namespace engine
