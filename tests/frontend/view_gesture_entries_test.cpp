// Zooming a window's view transform about a design point.
#include "frontend/view_gesture_entries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace view_gesture_entries_test {

// The pixel of a design point (the graphics window's conversion).
void toPixel(const DeviceArea& a, double x, double y, double& px, double& py) {
  // The matrix and offset give plot units, and the division turns them into pixels.
  px = (a.m11 * x + a.m12 * y + a.tx) / kPlotUnitsPerPixel;
  // Plot y grows upward and pixel y downward, hence the subtraction from the height. With area640,
  // design y -12.5 gives 2 * -12.5 - 4 = -29 units, or -100 pixels, so the row is 580, below the
  // window's edge.
  py = a.height - (a.m21 * x + a.m22 * y + a.ty) / kPlotUnitsPerPixel;
}

DeviceArea area640() {
  DeviceArea a;
  a.width = 640;
  a.height = 480;
  // The offsets set below differ and are not zero, so an axis mix-up or a dropped offset moves the
  // pixel.
  a.m11 = a.m22 = 2.0f;
  a.tx = 10.0f;
  a.ty = -4.0f;
  return a;
}

TEST(ScaleViewAbout, ThePointKeepsItsPixelAndTheScaleGrows) {
  for (double factor : {2.0, 0.5, 1.1}) {
    DeviceArea a = area640();
    const double point[2] = {37.0, -12.5};
    double bx = 0, by = 0, ax = 0, ay = 0;
    toPixel(a, point[0], point[1], bx, by);
    engineScaleViewAbout(nullptr, &a, factor, point);
    toPixel(a, point[0], point[1], ax, ay);
    EXPECT_NEAR(ax, bx, testkit::kChainedTolerance) << factor;
    EXPECT_NEAR(ay, by, testkit::kChainedTolerance) << factor;
    // The factor multiplies the starting scale of 2, so 0.5 must give 1.0.
    EXPECT_NEAR(engineTransformScale(&a), 2.0 * factor, testkit::kRoundingTolerance) << factor;
  }
}

TEST(ScaleViewAbout, WithoutAPointTheWindowCentreStays) {
  DeviceArea a = area640();
  engineScaleViewAbout(nullptr, &a, 4.0, nullptr);
  // The window centre's plot point is (320, 240) * 0.29 before and after.
  const double cx = (320 * kPlotUnitsPerPixel - 10.0) / 2.0;
  // This inverts the transform: (69.6 + 4) / 2 = 36.8 here, and (92.8 - 10) / 2 = 41.4 for cx.
  const double cy = (240 * kPlotUnitsPerPixel + 4.0) / 2.0;
  double px = 0, py = 0;
  toPixel(a, cx, cy, px, py);
  EXPECT_NEAR(px, 320.0, testkit::kChainedTolerance);
  EXPECT_NEAR(py, 240.0, testkit::kChainedTolerance);
}

TEST(ScaleViewAbout, RefusedFactorsAndTheSmallestScale) {
  // NaN fails every ordered comparison, so a plain "factor <= 0" test would let it through.
  for (double factor : {0.0, -2.0, std::nan("")}) {
    DeviceArea a = area640();
    engineScaleViewAbout(nullptr, &a, factor, nullptr);
    EXPECT_FLOAT_EQ(a.m11, 2.0f) << factor;
    EXPECT_FLOAT_EQ(a.tx, 10.0f) << factor;
  }
  DeviceArea a = area640();
  const double point[2] = {5.0, 5.0};
  // The product would be 2 * 1e-6 = 2e-6, but both diagonal terms must stop at the minimum.
  engineScaleViewAbout(nullptr, &a, 1e-6, point);
  EXPECT_FLOAT_EQ(a.m11, kMinimumViewScale);
  EXPECT_FLOAT_EQ(a.m22, kMinimumViewScale);
  EXPECT_FLOAT_EQ(a.m12, 0.0f);
}

}  // namespace view_gesture_entries_test
}  // namespace
}  // namespace engine
