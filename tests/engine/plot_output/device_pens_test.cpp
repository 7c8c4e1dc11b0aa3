// Device pens replace the style's pen only on a driver that is not the
// printer driver, and only when the style has one.
#include "engine/plot_output/device_pens.h"

#include <gtest/gtest.h>

#include "engine/plot/plot_globals.h"
#include "engine/plot_output/style_sets.h"

namespace engine {
namespace {
namespace device_pens_test {

TEST(DevicePens, OnlyPlottersOtherThanThePrinterTakeTheDevicePen) {
  const PlotGlobals saved = plotGlobals();
  struct Case {
    const char* what;
    int32_t device;
    uint8_t printer;
    int16_t devicePen;
    int32_t marks, channel;
  } const cases[] = {
      {"a plotter with a device pen", kPlotDeviceDriver, 0, 7, 7, 307},
      {"a plotter, device pen 0", kPlotDeviceDriver, 0, 0, 0, 300},
      {"a plotter without one", kPlotDeviceDriver, 0, -1, 312, 312},
      {"the printer driver", kPlotDeviceDriver, 1, 7, 312, 312},
      {"the screen", kPlotDeviceScreen, 0, 7, 312, 312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plotGlobals().plotDevice = c.device;
    plotGlobals().printerPlot = c.printer;
    OutputStyle style;
    style.pen = 312;
    style.devicePen = c.devicePen;
    EXPECT_EQ(marksPen(style), c.marks);
    EXPECT_EQ(counterChannelPen(style), c.channel);
  }
  plotGlobals() = saved;
}

}  // namespace device_pens_test
}  // namespace
}  // namespace engine
