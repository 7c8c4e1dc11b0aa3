// The light handles of the folded view and the light list behind the
// light tool, on a camera looking along +y at the origin from 100 away with
// a half-opening tangent of 0.5 and a 400 x 300 picture: the handle sphere
// has a radius of 50 (half the visible height of 100) and is scaled by
// 0.83 x 300 / 100 = 2.49 pixels a unit about the centre (200, 150).
#include "render/lights/light_handles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace light_handles_test {

constexpr float kFullTurn = 6.2831855f;
constexpr float kDegree = 0.017453292f;

engine::Camera lookingAlongY(bool perspective) {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.azimuth = camera.elevation = camera.roll = 0.0f;
  camera.fieldOfView = 2.0f * std::atan(0.5f);
  camera.distance = 100.0f;
  camera.pictureWidth = 400;
  camera.pictureHeight = 300;
  camera.perspectiveOn = perspective ? 1 : 0;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  return camera;
}

// A light at the shown azimuth and elevation (degrees) as the scene stores it.
fold::SceneLight light(float shown, float elevation, uint32_t colour = 0xFFFFFF) {
  return fold::SceneLight{kFullTurn - shown * kDegree, elevation * kDegree, 0.0f, 0.0f, colour};
}

TEST(LightHandles, LayoutAndHandlePositions) {
  const LightHandleLayout layout = layoutLightHandles(lookingAlongY(false));
  EXPECT_NEAR(layout.radius, 50.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(layout.scale, 2.49f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(layout.centreX, 200.0f);
  EXPECT_FLOAT_EQ(layout.centreY, 150.0f);

  // Directions (sin A cos e, -cos A cos e, sin e) x 50; depth along +y; with
  // perspective scaled by 100 / (100 + depth). Size R / (2R + depth).
  struct Case {
    bool perspective;
    float azimuth, elevation;
    float x, y, size;
  } cases[] = {
      {false, 90, 0, 324.5f, 150.0f, 0.5f},  // to the right, in the view plane
      {false, 270, 0, 75.5f, 150.0f, 0.5f},
      {false, 0, 0, 200.0f, 150.0f, 1.0f},  // toward the eye: in the middle, largest
      {false, 0, 90, 200.0f, 25.5f, 0.5f},  // straight up
      {true, 0, 0, 200.0f, 150.0f, 1.0f},
      // 45 degrees round: (35.355, -35.355, 0), k = 100 / 64.645
      {true, 45, 0, 200.0f + 35.35534f * 100.0f / 64.64466f * 2.49f, 150.0f, 50.0f / 64.64466f},
      {true, 0, -30, 200.0f, 150.0f + 25.0f * 100.0f / (100.0f - 43.30127f) * 2.49f,
       50.0f / (100.0f - 43.30127f)},
  };
  for (const Case& c : cases) {
    const engine::Camera camera = lookingAlongY(c.perspective);
    float x = 0, y = 0, size = 0;
    lightHandlePoint(camera, layoutLightHandles(camera), c.azimuth, c.elevation, &x, &y, &size);
    EXPECT_NEAR(x, c.x, 0.01f) << c.azimuth << " " << c.elevation;
    EXPECT_NEAR(y, c.y, 0.01f) << c.azimuth << " " << c.elevation;
    EXPECT_NEAR(size, c.size, testkit::kComputedTolerance) << c.azimuth << " " << c.elevation;
  }
  // A perspective camera closer than 1 has no sphere.
  engine::Camera close = lookingAlongY(true);
  close.distance = 0.5f;
  EXPECT_FLOAT_EQ(layoutLightHandles(close).radius, 0.0f);
}

TEST(LightHandles, PickWithinToleranceOrThirtyTimesTheSize) {
  fold::Scene3D scene;
  scene.lightCount = 2;
  scene.lights[0] = light(90, 0);   // handle at (324.5, 150), size 0.5
  scene.lights[1] = light(270, 0);  // handle at (75.5, 150)
  scene.currentLight = 1;
  const engine::Camera camera = lookingAlongY(false);
  struct Case {
    float x, y, tolerance;
    int32_t picked, current;
  } cases[] = {
      {320, 150, 5, 0, 0},    // 4.5 away
      {300, 150, 5, -1, 0},   // 24.5 away: beyond 5 and 30 x 0.5; the current light stays
      {311, 150, 1, 0, 0},    // 13.5 away: within 15
      {80, 152, 1, 1, 1},     // the other light
      {200, 150, 130, 0, 0},  // both 124.5 away, within the tolerance: the first of equals
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pickLight(&scene, camera, c.x, c.y, c.tolerance), c.picked) << c.x;
    EXPECT_EQ(scene.currentLight, c.current) << c.x;
  }
}

TEST(LightHandles, ADraggedHandleFollowsThePointAndStaysOnTheSphere) {
  fold::Scene3D scene;
  scene.lightCount = 1;
  scene.lights[0] = light(90, 0);
  scene.hasShadowImage = true;
  const engine::Camera camera = lookingAlongY(true);
  const LightHandleLayout layout = layoutLightHandles(camera);
  float tx = 0, ty = 0;
  lightHandlePoint(camera, layout, 60, 20, &tx, &ty, nullptr);
  dragLightTo(&scene, camera, 0, tx, ty);
  EXPECT_FALSE(scene.hasShadowImage);
  const fold::SceneLight& moved = scene.lights[0];
  EXPECT_NEAR((kFullTurn - moved.azimuth) / kDegree, 60.0f, 0.5f);
  EXPECT_NEAR(moved.elevation / kDegree, 20.0f, 0.5f);
  float x = 0, y = 0;
  lightHandlePoint(camera, layout, (kFullTurn - moved.azimuth) / kDegree, moved.elevation / kDegree, &x, &y,
                   nullptr);
  EXPECT_NEAR(std::hypot(x - tx, y - ty), 0.0f, 1.0f);

  // Far above the sphere of a parallel view the light goes to the top and
  // no further.
  const engine::Camera parallel = lookingAlongY(false);
  for (int k = 0; k < 4; ++k) dragLightTo(&scene, parallel, 0, 200, -500);
  EXPECT_GT(scene.lights[0].elevation, 1.4f);
  EXPECT_LE(scene.lights[0].elevation, 1.5707964f);
  EXPECT_GE(scene.lights[0].azimuth, 0.0f);
  EXPECT_LE(scene.lights[0].azimuth, kFullTurn);
}

TEST(LightHandles, BrightnessScalesFromTheBaseColours) {
  struct Case {
    uint32_t first, second;
    float percent;
    uint32_t firstOut, secondOut;
    int32_t base;
  } cases[] = {
      {0xFFFFFF, 0x808080, 100, 0xFFFFFF, 0x808080, 100},  // the brightest at 255: unchanged
      {0xFFFFFF, 0x808080, 50, 0x7F7F7F, 0x404040, 100},   // halved, truncated
      {0x0000E6, 0x000010, 45, 0x000073, 0x000008, 90},    // 230 is 90 percent: 230 x 45 / 90
      {0x0000E6, 0x000010, 100, 0x0000FF, 0x000011, 90},   // capped at 255
      {0x000000, 0x000000, 50, 0x7F7F7F, 0x7F7F7F, 0},     // black: the grey of the percent
  };
  for (const Case& c : cases) {
    fold::Scene3D scene;
    scene.lightCount = 2;
    scene.lights[0].colour = c.first;
    scene.lights[1].colour = c.second;
    scene.lights[2].colour = 0xFFFFFF;  // beyond the count: not counted, not changed
    EXPECT_EQ(saveLightBaseColours(&scene), c.base);
    setLightBrightness(&scene, c.percent);
    EXPECT_EQ(scene.lights[0].colour, c.firstOut) << c.percent;
    EXPECT_EQ(scene.lights[1].colour, c.secondOut) << c.percent;
    EXPECT_EQ(scene.lights[2].colour, 0xFFFFFFu);
    // Every change starts again from the base colours.
    setLightBrightness(&scene, static_cast<float>(c.base));
    if (c.base > 0) EXPECT_EQ(scene.lights[0].colour, c.first);
  }
}

TEST(LightHandles, OneToEightLights) {
  const engine::Camera camera = lookingAlongY(false);
  fold::Scene3D scene;  // three lights
  scene.currentLight = 1;
  scene.hasShadowImage = true;
  ASSERT_EQ(addLight(&scene, camera, 300, 100), 1);
  EXPECT_EQ(scene.lightCount, 4);
  EXPECT_EQ(scene.currentLight, 3);
  EXPECT_EQ(scene.lights[3].colour, scene.lights[1].colour);  // a copy of the light that was current
  EXPECT_FALSE(scene.hasShadowImage);
  float x = 0, y = 0;
  lightHandlePoint(camera, layoutLightHandles(camera), (kFullTurn - scene.lights[3].azimuth) / kDegree,
                   scene.lights[3].elevation / kDegree, &x, &y, nullptr);
  EXPECT_NEAR(std::hypot(x - 300.0f, y - 100.0f), 0.0f, 1.5f);  // placed under the point
  while (scene.lightCount < 8) ASSERT_EQ(addLight(&scene, camera, 200, 150), 1);
  EXPECT_EQ(addLight(&scene, camera, 200, 150), 0);
  EXPECT_EQ(scene.lightCount, 8);

  // Deleting: the current light moves down with the lights after it.
  struct Case {
    int32_t current, deleted, currentAfter;
  } cases[] = {{1, 1, 1}, {2, 2, 1}, {2, 0, 1}, {0, 2, 0}};
  for (const Case& c : cases) {
    fold::Scene3D three;
    three.lights[0].colour = 1;
    three.lights[1].colour = 2;
    three.lights[2].colour = 3;
    three.currentLight = c.current;
    ASSERT_EQ(deleteLight(&three, c.deleted), 1);
    EXPECT_EQ(three.lightCount, 2);
    EXPECT_EQ(three.currentLight, c.currentAfter) << c.current << " " << c.deleted;
    EXPECT_EQ(three.lights[c.deleted == 2 ? 1 : c.deleted].colour,
              c.deleted == 2 ? 2u : uint32_t(c.deleted + 2));
  }
  fold::Scene3D one;
  one.lightCount = 1;
  EXPECT_EQ(deleteLight(&one, 0), 0);
  EXPECT_EQ(one.lightCount, 1);
}

}  // namespace light_handles_test
}  // namespace
}  // namespace render
