// The draw-line list: how it grows, what the adders queue, and how the
// camera's pixel size at the target or at a point sizes lines and markers.
#include "render/state/draw_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace draw_lines_test {

class DrawLines : public ::testing::Test {
 protected:
  void TearDown() override { releaseRenderStateBuffers(state); }

  const DrawLine& last() const { return state.drawLines[state.drawLineCount - 1]; }

  // A camera whose pixel measures 0.5 at its distance of 100: tan of half
  // the field of view is 0.5, and the picture is 200 pixels high.
  static engine::Camera camera(bool perspective) {
    engine::Camera c;
    c.fieldOfView = 2.0f * std::atan(0.5f);
    c.distance = 100.0f;
    c.pictureHeight = 200;
    c.perspectiveOn = perspective;
    c.eye = {0.0f, -50.0f, 0.0f};
    return c;
  }

  RenderState state{};
};

void expectPoint(const float got[3], float x, float y, float z) {
  testkit::expectNear(engine::Point3D{got[0], got[1], got[2]}, {x, y, z}, testkit::kRoundingTolerance);
}

TEST_F(DrawLines, TheListGrowsByDoublingPlusSixtyAndKeepsWhatItHeld) {
  const float side[3] = {0, 1, 0};
  for (int i = 0; i < 61; ++i) {
    const float a[3] = {float(i), 0, 0};
    const float b[3] = {float(i), 1, 0};
    addDrawLine1(state, a, b, side, 1, 1, static_cast<std::uint32_t>(i), 1);
    EXPECT_EQ(state.drawLineCapacity, i < 60 ? 60 : 180) << "entry " << i + 1;
  }
  ASSERT_EQ(state.drawLineCount, 61);
  for (int i = 0; i < 61; ++i) {
    EXPECT_EQ(state.drawLines[i].start[0], float(i));
    EXPECT_EQ(state.drawLines[i].colour, static_cast<std::uint32_t>(i));
  }
}

TEST_F(DrawLines, SizesOfZeroOrBelowAreStoredAsThreeTenths) {
  const float p[3] = {0, 0, 0};
  const float q[3] = {1, 0, 0};
  addDrawLine1(state, p, q, p, 0.0f, -2.0f, 7, 3);
  EXPECT_FLOAT_EQ(last().width, 0.3f);
  EXPECT_FLOAT_EQ(last().height, 0.3f);
  addDrawLine1(state, p, q, p, 2.5f, 0.1f, 7, 3);
  EXPECT_FLOAT_EQ(last().width, 2.5f);
  EXPECT_FLOAT_EQ(last().height, 0.1f);
  EXPECT_EQ(last().kind, 3);
}

// Side vectors worked by hand: u x d with u = (0, 0, 1), or (1, 0, 0) for
// lines within 0.9 of vertical.
TEST_F(DrawLines, TheSideVectorLiesAcrossTheLineAndIsHorizontalForAVerticalLine) {
  struct Case {
    engine::Point3D end;
    engine::Point3D side;
  } cases[] = {
      {{10, 0, 0}, {0, 1, 0}},   // along x: z x x = y
      {{0, 10, 0}, {-1, 0, 0}},  // along y: z x y = -x
      {{0, 0, 10}, {0, -1, 0}},  // vertical: x x z = -y
      {{0, 0, -10}, {0, 1, 0}},  // vertical downwards
      {{3, 0, 4}, {0, 1, 0}},    // |d . z| = 0.8: still z x d, normalised
  };
  const engine::Camera c = camera(false);
  for (const Case& k : cases) {
    addScreenLine(state, c, {0, 0, 0}, k.end, 1.0f, 0xFF, kBoxWithDepth);
    expectPoint(last().side, k.side.x, k.side.y, k.side.z);
  }
}

TEST_F(DrawLines, ScreenLinesAreSizedInPixelsAtTheTargetAndTooShortOnesAreNotQueued) {
  const engine::Camera c = camera(true);
  EXPECT_FLOAT_EQ(addScreenLine(state, c, {1, 2, 3}, {1, 2, 8}, 3.0f, 0x00FF00, kBoxInFront), 5.0f);
  ASSERT_EQ(state.drawLineCount, 1);
  EXPECT_NEAR(last().width, 1.5f, testkit::kRoundingTolerance);  // 3 pixels of 0.5
  EXPECT_NEAR(last().height, 1.5f, testkit::kRoundingTolerance);
  expectPoint(last().start, 1, 2, 3);
  expectPoint(last().end, 1, 2, 8);
  EXPECT_EQ(last().colour, 0x00FF00u);
  EXPECT_EQ(last().kind, kBoxInFront);

  EXPECT_NEAR(addScreenLine(state, c, {0, 0, 0}, {0.004f, 0, 0}, 3.0f, 0, kBoxInFront), 0.004f, 1e-6);
  EXPECT_NEAR(addModelLine(state, {0, 0, 0}, {0, 0.003f, 0}, nullptr, 0), 0.003f, 1e-6);
  EXPECT_EQ(state.drawLineCount, 1);
}

TEST_F(DrawLines, ModelLinesAreThinAndCarriedThroughTheFrame) {
  engine::Frame3D frame;
  frame.translation = {10, 20, 30};
  EXPECT_FLOAT_EQ(addModelLine(state, {0, 0, 0}, {0, 2, 0}, &frame, 0xABCDEF), 2.0f);
  expectPoint(last().start, 10, 20, 30);
  expectPoint(last().end, 10, 22, 30);
  EXPECT_FLOAT_EQ(last().width, 0.3f);
  EXPECT_FLOAT_EQ(last().height, 0.3f);
  EXPECT_EQ(last().kind, kThinLine);
}

// A marker is 4.2 pixels at the point: in perspective the pixel is measured
// at the eye's distance from the point (50: 0.25 a pixel), else at the
// camera's distance (100: 0.5 a pixel).
TEST_F(DrawLines, PointMarkersAreZeroLengthDotsInFrontSizedAtThePoint) {
  engine::Frame3D frame;
  frame.translation = {0, 40, 0};
  addPointMarker(state, camera(true), 0, -40, 0, &frame, 0x123456);
  expectPoint(last().start, 0, 0, 0);
  expectPoint(last().end, 0, 0, 0);
  expectPoint(last().side, 1, 0, 0);
  EXPECT_NEAR(last().width, 0.25f * 4.2f, testkit::kRoundingTolerance);
  EXPECT_NEAR(last().height, 0.25f * 4.2f, testkit::kRoundingTolerance);
  EXPECT_EQ(last().kind, kBoxInFront);
  EXPECT_EQ(last().colour, 0x123456u);

  addPointMarkerAt(state, camera(false), {0, 0, 0}, 0x123456);
  EXPECT_NEAR(last().width, 0.5f * 4.2f, testkit::kRoundingTolerance);
  addPointMarkerAt(state, camera(true), {0, 0, 0}, 0x123456);
  EXPECT_NEAR(last().width, 0.25f * 4.2f, testkit::kRoundingTolerance);
}

}  // namespace draw_lines_test
}  // namespace
}  // namespace render
