// Plot contexts and their shared surface: the defaults a context starts
// with, the surface references they hold, and deleting them.
#include "engine/plot/plot_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {
namespace plot_context_test {

TEST(PlotContext, AContextStartsInItsDefaultsOnTheCurrentTransform) {
  const Transform2D saved = engineCurrentTransform();
  engineCurrentTransform() = Transform2D{1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 3.0f};
  PlotContext* plot = nullptr;
  newPlotContext(&plot, nullptr);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->name[0], '\0');
  EXPECT_EQ(plot->mode, 0);
  EXPECT_EQ(plot->reverse, 0);
  EXPECT_EQ(plot->windowFromView, 1);
  EXPECT_EQ(plot->viewReset, 0);
  EXPECT_EQ(plot->reservedByte, 0);
  EXPECT_EQ(plot->reservedValue, 0);
  EXPECT_TRUE(boxIsVoid(plot->viewBox));  // no plot window yet
  EXPECT_TRUE(boxIsVoid(plot->clipBox));
  EXPECT_EQ(plot->transform.ox, 1.0f);
  EXPECT_EQ(plot->transform.d, 3.0f);
  engineCurrentTransform() = saved;

  // Attaching again puts the defaults back and keeps the driver.
  plot->mode = 2;
  plot->windowFromView = 0;
  plot->viewBox = BoundingBox{0.0f, 10.0f, 0.0f, 10.0f};
  plot->name[0] = 'P';
  attachPlotSurface(plot, nullptr);
  EXPECT_EQ(plot->mode, 0);
  EXPECT_EQ(plot->windowFromView, 1);
  EXPECT_EQ(plot->name[0], '\0');
  EXPECT_TRUE(boxIsVoid(plot->viewBox));
  deletePlotDevice(&plot);
}

TEST(PlotContext, TheSurfaceLivesAsLongAsItsLastContext) {
  PlotContext* alone = newPlotContext();
  std::weak_ptr<CScreenPlot> own = alone->surface;
  EXPECT_EQ(own.use_count(), 1);  // the context holds the only reference
  deletePlotDevice(&alone);
  EXPECT_EQ(alone, nullptr);
  EXPECT_TRUE(own.expired());

  auto surface = std::make_shared<CScreenPlot>();
  std::weak_ptr<CScreenPlot> shared = surface;
  PlotContext* first = nullptr;
  PlotContext* second = nullptr;
  newPlotContext(&first, surface);
  newPlotContext(&second, std::move(surface));  // the caller's reference is consumed
  EXPECT_EQ(shared.use_count(), 2);
  deletePlotDevice(&first);
  EXPECT_FALSE(shared.expired());
  // Attaching the surface a context already holds keeps it alive.
  attachPlotSurface(second, second->surface);
  EXPECT_EQ(shared.use_count(), 1);
  deletePlotDevice(&second);
  EXPECT_TRUE(shared.expired());

  deletePlotDevice(&second);  // already null: nothing
  deletePlotDevice(nullptr);
}

}  // namespace plot_context_test
}  // namespace
}  // namespace engine
