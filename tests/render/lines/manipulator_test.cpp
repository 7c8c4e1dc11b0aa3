// The move manipulator's ruler: its measures in either unit, its ticks and
// where it lies for a camera.
#include "render/lines/manipulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace manipulator_test {

TEST(ManipulatorRuler, InchesAndMillimetresHaveTheirOwnTicks) {
  const struct {
    float unitFactor;
    float length, tick, major;
    int majors, steps;
  } cases[] = {{1.0f, 300.0f, 1.0f, 10.0f, 30, 10}, {10.0f, 300.0f, 1.0f, 10.0f, 30, 10},
               {25.4f, 304.8f, 1.5875f, 25.4f, 12, 16}};
  for (const auto& c : cases) {
    const RulerMeasures m = rulerMeasures(c.unitFactor);
    EXPECT_EQ(m.length, c.length);
    EXPECT_EQ(m.inch, c.unitFactor > 10.0f ? 1 : 0);
    std::vector<RulerTick> ticks(1000);
    std::int32_t count = 0;
    rulerTicks(m, ticks.data(), &count, 1000);
    ASSERT_EQ(count, c.majors * c.steps + 1) << c.unitFactor;
    // The first tick and every major one are long, centred on their place.
    EXPECT_NEAR(ticks[0].from, -0.3f, 1e-6);
    EXPECT_NEAR(ticks[0].to, 0.3f, 1e-6);
    EXPECT_EQ(ticks[0].depth, 7.0f);
    EXPECT_NEAR(ticks[1].from, c.tick - 0.2f, testkit::kRoundingTolerance);
    EXPECT_EQ(ticks[1].depth, 4.5f);
    EXPECT_NEAR(ticks[size_t(c.steps)].from, c.major - 0.3f, testkit::kComputedTolerance);
    EXPECT_EQ(ticks[size_t(c.steps)].depth, 7.0f);
    EXPECT_NEAR(ticks[size_t(count - 1)].to, c.length + 0.3f, testkit::kChainedTolerance);
    EXPECT_EQ(ticks[size_t(count - 1)].depth, 7.0f);
  }
  std::vector<RulerTick> few(5);
  std::int32_t count = 0;
  rulerTicks(rulerMeasures(1.0f), few.data(), &count, 5);
  EXPECT_EQ(count, 5);  // no more than the room given
}

// A camera from -y looking at the origin: the ruler runs toward the right
// of the picture and lies flat facing up; a direction that points left is
// turned round, and a direction leading away from the eye (dot product with
// the line of sight below 0) moves the start back by the length.
TEST(ManipulatorRuler, TheRulerRunsRightAndFacesUp) {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.azimuth = 0.0f;
  camera.elevation = 0.6f;
  camera.distance = 1000.0f;
  camera.pictureWidth = 400;
  camera.pictureHeight = 300;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  const engine::Point3D origin{0.0f, 0.0f, 0.0f};
  const struct {
    engine::Point3D direction;
    engine::Point3D x, y, z, start;
  } cases[] = {
      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
      {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
      // Along +y the ruler runs away from the eye (its dot product with the
      // line of sight is cos e): kept; along -y the start moves back 300.
      {{0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}},
      {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 300, 0}},
  };
  for (const auto& k : cases) {
    const engine::Frame3D f = rulerFrame(camera, origin, k.direction, 300.0f);
    const engine::Point3D rows[3] = {k.x, k.y, k.z};
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(f.rotation[size_t(r)][0], rows[r].x, testkit::kRoundingTolerance) << r;
      EXPECT_NEAR(f.rotation[size_t(r)][1], rows[r].y, testkit::kRoundingTolerance) << r;
      EXPECT_NEAR(f.rotation[size_t(r)][2], rows[r].z, testkit::kRoundingTolerance) << r;
    }
    EXPECT_NEAR(f.translation.x, k.start.x, engine::kPointToleranceD);
    EXPECT_NEAR(f.translation.y, k.start.y, engine::kPointToleranceD);
    EXPECT_NEAR(f.translation.z, k.start.z, engine::kPointToleranceD);
  }
}

// The move manipulator's handles on the draw-line list, looked at from -y
// level with the origin: the y axis is seen end-on and left out; the
// selected x handle is 2.8 pixels wide in its own colour, the z handle 2
// in blue (it runs 600 up and down where the picture shows 268 either side
// of the middle: tan 15 degrees x 1,000, so it leaves the viewport); both
// are drawn in front. A viewport whose
// sides add up to 2,800 pixels widens them by 2,800 / 2,400.
TEST(ManipulatorHandles, EndOnAxesAreLeftOutAndTheSelectedOneStandsOut) {
  engine::EngineContext workspace{engine::engineServices()};
  fold::newScene3D(&workspace.scene3d);
  fold::Scene3D* scene = fold::sceneOf(&workspace);
  scene->manipulatorKind = kMoveManipulator;
  scene->selectedAxis = 1;
  RenderState state{};
  for (const auto& [w, h, factor] : {std::tuple{800, 600, 1.0f}, std::tuple{1600, 1200, 2800.0f / 2400.0f}}) {
    engine::Camera camera;
    engine::resetCamera(&camera);
    camera.azimuth = 0.0f;
    camera.elevation = 0.0f;
    camera.perspectiveOn = 0;
    camera.distance = 1000.0f;
    camera.pictureWidth = w;
    camera.pictureHeight = h;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    state.drawLineCount = 0;
    drawManipulator(state, &workspace, camera, kMoveManipulator);
    ASSERT_EQ(state.drawLineCount, 2) << w;
    const float pixel = std::tan(camera.fieldOfView / 2.0f) * 2.0f * camera.distance / float(h);
    const DrawLine& x = state.drawLines[0];
    const DrawLine& z = state.drawLines[1];
    EXPECT_EQ(x.colour, kSelectedAxisColour);
    EXPECT_NEAR(x.width / pixel, 2.8f * factor, testkit::kChainedTolerance);
    EXPECT_NEAR(x.start[0], -600.0f, engine::kPointTolerance);  // 0.6 camera distances each way
    EXPECT_NEAR(x.end[0], 600.0f, engine::kPointTolerance);
    EXPECT_EQ(z.colour, 0xFF4646u);
    EXPECT_NEAR(z.width / pixel, 2.0f * factor, testkit::kChainedTolerance);
    EXPECT_EQ(x.kind, kBoxInFront);
    EXPECT_EQ(z.kind, kBoxInFront);
  }
  // A field of view of 1.2 shows 684 either side: the z handle stays on the
  // screen and is 3 pixels wide.
  {
    engine::Camera camera;
    engine::resetCamera(&camera);
    camera.azimuth = 0.0f;
    camera.elevation = 0.0f;
    camera.perspectiveOn = 0;
    camera.fieldOfView = 1.2f;
    camera.distance = 1000.0f;
    camera.pictureWidth = 800;
    camera.pictureHeight = 600;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    state.drawLineCount = 0;
    drawManipulator(state, &workspace, camera, kMoveManipulator);
    ASSERT_EQ(state.drawLineCount, 2);
    const float pixel = std::tan(0.6f) * 2.0f * 1000.0f / 600.0f;
    EXPECT_NEAR(state.drawLines[1].width / pixel, 3.0f, testkit::kChainedTolerance);
  }
  // The free direction selected: its line in the selected colour, 2.8 wide.
  scene->selectedAxis = kFreeDirectionAxis;
  scene->freeDirection = {0.6f, 0.0f, 0.8f};
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.distance = 1000.0f;
  camera.pictureWidth = 800;
  camera.pictureHeight = 600;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  state.drawLineCount = 0;
  drawManipulator(state, &workspace, camera, kMoveManipulator);
  ASSERT_GE(state.drawLineCount, 1);
  const DrawLine& free = state.drawLines[state.drawLineCount - 1];
  EXPECT_EQ(free.colour, kSelectedAxisColour);
  EXPECT_NEAR(free.end[0], 360.0f, engine::kPointTolerance);
  EXPECT_NEAR(free.end[2], 480.0f, engine::kPointTolerance);
  releaseRenderStateBuffers(state);
  engine::freeScene3D(&workspace.scene3d);
}

}  // namespace manipulator_test
}  // namespace
}  // namespace render
