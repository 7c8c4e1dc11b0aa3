// The zoom entries rewrite a 2D view's transform: these tests check where
// design points land on the window afterwards, through the device area's
// own pixel formula.
#include "frontend/zoom_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/context/current_context.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace zoom_entries_test {

struct Pixel {
  float x, y;
};

Pixel pixelOf(const DeviceArea& a, Point2D p) {
  return Pixel{(a.m11 * p.x + a.m12 * p.y + a.tx) / kPlotUnitsPerPixel,
               static_cast<float>(a.height) - (a.m21 * p.x + a.m22 * p.y + a.ty) / kPlotUnitsPerPixel};
}

Point2D designOf(const DeviceArea& a, Pixel px) {
  const float u = px.x * kPlotUnitsPerPixel - a.tx;
  const float v = (static_cast<float>(a.height) - px.y) * kPlotUnitsPerPixel - a.ty;
  const float det = a.m11 * a.m22 - a.m12 * a.m21;
  return Point2D{(a.m22 * u - a.m12 * v) / det, (a.m11 * v - a.m21 * u) / det};
}

// An 800 x 600 window at scale 2 with the design shifted.
DeviceArea sampleArea() {
  DeviceArea a;
  a.width = 800;
  a.height = 600;
  a.m11 = a.m22 = 2.0f;
  a.tx = 10.0f;
  a.ty = -20.0f;
  return a;
}

TEST(ZoomEntries, ZoomByFactorKeepsTheCentrePointAndScales) {
  struct Case {
    const char* what;
    float factor;
  };
  for (const Case c : {Case{"in", 2.0f}, Case{"out", 0.25f}, Case{"slightly", 1.1f}}) {
    SCOPED_TRACE(c.what);
    DeviceArea a = sampleArea();
    const Point2D centre = designOf(a, Pixel{400, 300});
    const Point2D offCentre = designOf(a, Pixel{500, 300});
    ASSERT_TRUE(engineZoomViewByFactor(nullptr, nullptr, &a, c.factor));
    const Pixel kept = pixelOf(a, centre);
    EXPECT_NEAR(kept.x, 400, 1e-2);
    EXPECT_NEAR(kept.y, 300, 1e-2);
    EXPECT_NEAR(a.m11, 2.0f * c.factor, testkit::kRoundingTolerance);
    // A point 100 pixels right of the centre moves to 100 * factor pixels.
    EXPECT_NEAR(pixelOf(a, offCentre).x, 400 + 100 * c.factor, 1e-2);
  }
}

TEST(ZoomEntries, ZoomAboutPointPutsThePointAtTheCentre) {
  DeviceArea a = sampleArea();
  const Point2D target{37.5f, -12.0f};
  ASSERT_TRUE(engineZoomViewAboutPoint(nullptr, nullptr, &a, 3.0f, &target));
  const Pixel p = pixelOf(a, target);
  EXPECT_NEAR(p.x, 400, 1e-2);
  EXPECT_NEAR(p.y, 300, 1e-2);
  EXPECT_NEAR(a.m11, 6.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.m22, 6.0f, testkit::kRoundingTolerance);

  // Without a point the design point at the centre stays there.
  DeviceArea b = sampleArea();
  const Point2D centre = designOf(b, Pixel{400, 300});
  ASSERT_TRUE(engineZoomViewAboutPoint(nullptr, nullptr, &b, 0.5f, nullptr));
  EXPECT_NEAR(pixelOf(b, centre).x, 400, 1e-2);
  EXPECT_NEAR(pixelOf(b, centre).y, 300, 1e-2);
}

TEST(ZoomEntries, ScaleNeverFallsBelowTheFloor) {
  DeviceArea a = sampleArea();
  const Point2D target{1.0f, 1.0f};
  ASSERT_TRUE(engineZoomViewAboutPoint(nullptr, nullptr, &a, 1e-6f, &target));
  EXPECT_FLOAT_EQ(a.m11, kMinimumViewScale);
  EXPECT_FLOAT_EQ(a.m22, kMinimumViewScale);
  EXPECT_FLOAT_EQ(a.m12, 0.0f);
  EXPECT_FLOAT_EQ(a.m21, 0.0f);
  EXPECT_NEAR(pixelOf(a, target).x, 400, 1e-2);

  DeviceArea b = sampleArea();
  ASSERT_TRUE(engineZoomViewByFactor(nullptr, nullptr, &b, 1e-7f));
  EXPECT_FLOAT_EQ(b.m11, kMinimumViewScale);
}

TEST(ZoomEntries, UnusableInputChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float factor : {0.0f, -2.0f, nan, std::numeric_limits<float>::infinity()}) {
    DeviceArea a = sampleArea();
    const Point2D target{1.0f, 1.0f};
    EXPECT_FALSE(engineZoomViewByFactor(nullptr, nullptr, &a, factor));
    EXPECT_FALSE(engineZoomViewAboutPoint(nullptr, nullptr, &a, factor, &target));
    EXPECT_EQ(a.m11, 2.0f);
    EXPECT_EQ(a.tx, 10.0f);
  }
  EXPECT_FALSE(engineZoomViewByFactor(nullptr, nullptr, nullptr, 2.0f));
  EXPECT_FALSE(engineZoomViewToPixelRect(nullptr, nullptr, nullptr, 0, 0, 10, 10));
}

TEST(ZoomEntries, PixelRectangleFillsTheWindow) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
  };
  // The view fit keeps 4 pixels and 1 plot unit free at each edge, and puts
  // the middle at ((width - 2) / 2, height / 2).
  const float roomX = (800 - 8) * kPlotUnitsPerPixel - 2.0f, roomY = (600 - 8) * kPlotUnitsPerPixel - 2.0f;
  const Case cases[] = {
      {"wide rectangle, corners in any order", 300, 250, 100, 200},
      {"tall rectangle", 100, 100, 150, 250},
      {"square", 0, 0, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceArea a = sampleArea();
    const Point2D middle = designOf(a, Pixel{(c.x1 + c.x2) * 0.5f, (c.y1 + c.y2) * 0.5f});
    ASSERT_TRUE(engineZoomViewToPixelRect(nullptr, nullptr, &a, c.x1, c.y1, c.x2, c.y2));
    // The rectangle's sides in design units at the sample's scale of 2.
    const float w = std::abs(c.x2 - c.x1) * kPlotUnitsPerPixel / 2, h = std::abs(c.y2 - c.y1) * kPlotUnitsPerPixel / 2;
    EXPECT_NEAR(a.m11, std::min(roomX / w, roomY / h), testkit::kComputedTolerance);
    EXPECT_NEAR(pixelOf(a, middle).x, 399, 1e-2);
    EXPECT_NEAR(pixelOf(a, middle).y, 300, 1e-2);
  }
  // A rectangle without extent leaves the view as it was.
  DeviceArea a = sampleArea();
  EXPECT_FALSE(engineZoomViewToPixelRect(nullptr, nullptr, &a, 50, 50, 50, 50));
  EXPECT_EQ(a.m11, 2.0f);
  EXPECT_EQ(a.tx, 10.0f);
}

TEST(ZoomEntries, CameraEntriesAnswerFalseWithoutAScene) {
  EXPECT_TRUE(zoomActsOnViewTransform(nullptr));
  EXPECT_FALSE(engineBegin3DViewDrag(nullptr, nullptr, -1, -1));
  EXPECT_FALSE(engine3DViewPan(nullptr, nullptr, 600, 10, 10));
  EXPECT_FALSE(engine3DViewDragZoom(nullptr, nullptr, 600, 0, 10));
  EXPECT_FALSE(engineSet3DZoomBox(nullptr, 1, 0, 0, 10, 10));
  // Each entry leaves the default (empty) context behind it.
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(currentView(), nullptr);
}

}  // namespace zoom_entries_test
}  // namespace
}  // namespace engine
