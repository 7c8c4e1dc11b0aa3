// Driver plot devices opened by name, and texts drawn in the built-in stroke
// font: rotated texts on the screen surface and faceless texts on the printer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/printer_driver.h"
#include "engine/plot/printer_text.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "pal/gdi/recording_dc.h"
#include "platform/status_codes.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace {
namespace driver_devices_test {

using namespace engine;
using plotting_test::FakeDriver;

// The plot globals, the driver registries and the engine status are shared by the whole process.
// The fixture therefore puts the globals back, empties both registries and clears the status, so
// that no test sees the drivers or errors of another.
struct DriverDevices : ::testing::Test {
  void SetUp() override {
    saved = plotGlobals();
    engineStatus().statusCode.clear();
  }
  void TearDown() override {
    plotGlobals() = saved;
    clearPlotDrivers();
    clearPunchDrivers();
    engineStatus().statusCode.clear();
  }
  PlotGlobals saved;
};

TEST_F(DriverDevices, ModeTwoOpensTheFirstMatchingDriverAndClosingEndsIt) {
  auto first = std::make_shared<FakeDriver>();
  auto second = std::make_shared<FakeDriver>();
  // Parameters 1400 to 1403 are the left, bottom, right and top of the plot area, here 400 by 300.
  // With 1002 at 0 the driver reports the area as not known, yet the view box still takes these
  // values.
  first->floatAnswers = {{1400, 0.0}, {1401, 0.0}, {1402, 400.0}, {1403, 300.0}};
  first->intAnswers = {{1002, 0}};
  registerPlotDriver("HPGLx", first);
  registerPlotDriver("HPx", second);
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  // The name matches without regard to case, and the trailing x of a registered name takes the
  // unit: "hpgl7" fits "HPGLx" with unit 7.
  ASSERT_TRUE(openPlotDevice(kDeviceModeDriver, "hpgl7", nullptr, &plot, &flag, nullptr));
  ASSERT_NE(plot->driver, nullptr);
  EXPECT_EQ(plot->driver->driver, first.get());
  EXPECT_EQ(first->units, std::vector<int16_t>{7});
  EXPECT_FLOAT_EQ(plot->viewBox.xmax, 400.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.ymax, 300.0f);
  EXPECT_EQ(plot->windowWalk, 0);
  // Closing ends the plot only on the driver that was opened and sets the caller's pointer to
  // null, which the failed open below relies on for its own null check.
  closePlotDevice(&plot);
  EXPECT_EQ(plot, nullptr);
  EXPECT_EQ(first->endPlots, 1);
  EXPECT_EQ(second->endPlots, 0);

  // Neither registered pattern fits this name, so opening fails with a status and leaves the plot
  // pointer null.
  EXPECT_FALSE(openPlotDevice(kDeviceModeDriver, "PRTMAN", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::UDVNAM));
  EXPECT_EQ(plot, nullptr);
}

TEST_F(DriverDevices, ModeThreeAsksTheMachineDrivers) {
  // Mode three looks in the punch driver registry, which is filled here. The two failures differ
  // by status: UDVNAM when no driver takes the name, UICSYS when one takes it and then declines.
  registerPunchDrivers();
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  // No machine driver takes the name.
  EXPECT_FALSE(openPlotDevice(kDeviceModeNc, "NOSUCHMACHINE", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::UDVNAM));
  EXPECT_EQ(plot, nullptr);
  // A known machine answers for itself; this edition writes no machine files.
  EXPECT_FALSE(openPlotDevice(kDeviceModeNc, "abpca2", nullptr, &plot, &flag, nullptr));
  EXPECT_EQ(engineStatus().statusCode, platform::StatusWord(status::UICSYS));
  EXPECT_EQ(plot, nullptr);
}

TEST_F(DriverDevices, ScreenDevicesTakeTheViewsWindowAndAFreshContext) {
  EngineViewPtr view(newEngineView());
  view->displayWidth = 100;
  view->displayHeight = 50;
  // The box is given as xmin, xmax, ymin, ymax, so the window is 29 wide and 18 high.
  view->windowBox = BoundingBox{1.0f, 30.0f, 2.0f, 20.0f};
  view->plotState.refreshOrigin = 1;
  plotGlobals().plotDevice = kPlotDeviceScreen;
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  ASSERT_TRUE(openPlotDevice(kDeviceModeScreen, "", view.get(), &plot, &flag, nullptr));
  EXPECT_FLOAT_EQ(plot->viewBox.xmin, 1.0f);
  EXPECT_FLOAT_EQ(plot->viewBox.ymax, 20.0f);
  EXPECT_EQ(plot->windowWalk, 1);
  EXPECT_EQ(view->plotState.refreshOrigin, 0);
  EXPECT_FLOAT_EQ(view->plotState.windowExtent.x, 29.0f);
  // The height of the extent follows from the width and the shape of the display, not from the
  // window's own height: 29 × 50 / 100 = 14.5.
  EXPECT_FLOAT_EQ(view->plotState.windowExtent.y, 14.5f);
  deletePlotDevice(&plot);

  // newScreenPlotContext takes no view argument and works on the current one. The origin flag is
  // set again first, so that its reset can be seen a second time.
  setCurrentView(view.get());
  view->plotState.refreshOrigin = 1;
  EXPECT_EQ(newScreenPlotContext(), currentWorkspace());
  ASSERT_NE(view->plot, nullptr);
  EXPECT_EQ(view->plot->mode, kDeviceModeScreen);
  EXPECT_EQ(view->plot->windowWalk, 1);
  EXPECT_FLOAT_EQ(view->plot->viewBox.xmax, 30.0f);
  EXPECT_EQ(view->plotState.refreshOrigin, 0);
  // The view dies with this test, so it must not stay behind as the current view.
  setCurrentView(nullptr);
}

TEST_F(DriverDevices, RotatedTextOnTheScreenIsDrawnInTheStrokeFont) {
  plotGlobals().plotDevice = kPlotDeviceScreen;
  plotGlobals().penColourLocked = 0;
  pal::RecordingDc dc;
  CScreenPlot surface{&dc};
  // The last digit of the pen is its dash, so 23 asks for a dashed line. The quarter turn is what
  // sends the text to the stroke font.
  drawTextOnSurface(surface, nullptr, "L", Point2D{10.0f, 10.0f}, 5.0f, static_cast<float>(M_PI / 2), 0.0f, 23);
  surface.Flush();
  EXPECT_EQ(dc.count("TextOutW"), 0);
  EXPECT_GT(dc.count("LineTo") + dc.count("Polyline"), 0);
  // The segments are solid: the dash digit of the pen is dropped.
  EXPECT_EQ(dc.count("SelectObject pen style=0x000001"), 0);
  EXPECT_EQ(dc.count("SelectObject pen style=0x000002"), 0);

  dc.clear();
  drawTextOnSurface(surface, nullptr, "L", Point2D{10.0f, 10.0f}, 5.0f, 0.0f, 0.0f, 20);
  EXPECT_EQ(dc.count("TextOutW"), 1);  // unrotated: the surface's own text
}

TEST_F(DriverDevices, PrinterTextWithoutAFaceGoesOutAsStrokeVectors) {
  auto recorder = std::make_shared<FakeDriver>();
  platform::StatusWord status;
  PlotDriverState state;
  // Pen 31 has dash digit 1, and the strokes are expected with 30, the same pen with that digit
  // set to 0.
  drawPrinterStrokeText(*recorder, state, "AB", Point2D{0.0f, 0.0f}, 10.0f, 0.0f, 0.0f, 31, status);
  ASSERT_FALSE(recorder->vectors.empty());
  EXPECT_TRUE(status.isBlank());
  // The strokes are solid, whatever the dash of the text's pen.
  for (int32_t pen : recorder->pens) EXPECT_EQ(pen, 30);
  // The second character lies one pitch further along the baseline.
  float right = 0.0f;
  // Strokes may run either way, so both ends are compared. The text starts at x = 0 with size 10,
  // and passing x = 10 shows that the second character was moved along.
  for (const SegmentGeom& s : recorder->vectors) right = std::max({right, s.start.x, s.end.x});
  EXPECT_GT(right, 10.0f);
}

}  // namespace driver_devices_test
}  // namespace
