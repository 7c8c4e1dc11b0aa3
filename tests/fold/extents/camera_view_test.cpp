// The camera's perspective, field of view and view angles, against values
// worked out by hand.
#include "fold/extents/camera_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "fold/extents/scene_extents.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace camera_view_test {

constexpr float kPi = 3.14159265f;
constexpr float kThirty = 0.5235988f;

class CameraViewTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    addDesign(2);  // the box 0..2 x 0..1 x 0
    engine::resetCamera(&camera);
    engine::updateCameraMatrix(&camera);
  }
  // 1.4 times the diagonal of the 2 by 1 rectangle.
  const float sceneDistance = 1.4f * std::sqrt(5.0f);
  engine::Camera camera;
};

TEST_F(CameraViewTest, FactorPinsTheCurve) {
  EXPECT_NEAR(perspectiveFactor(0.0f), 10.0, testkit::kRoundingTolerance);
  EXPECT_NEAR(perspectiveFactor(0.5f), 1.0, 1e-6);
  EXPECT_NEAR(perspectiveFactor(1.0f), 0.6, 1e-6);
  EXPECT_NEAR(perspectiveFactor(0.1f), 2.50, 0.01);
  EXPECT_NEAR(perspectiveFactor(0.25f), 1.54, 0.01);
  EXPECT_NEAR(perspectiveFactor(5e-6f), 10.0, testkit::kRoundingTolerance);  // below 1e-5 counts as 0
  EXPECT_NEAR(calcSceneViewDistance(ws()), sceneDistance, testkit::kRoundingTolerance);
}

TEST_F(CameraViewTest, PerspectiveAmountSetsTheDistance) {
  const struct {
    float amount;
    float multiple;
  } cases[] = {{0.5f, 1.0f}, {1.0f, 0.6f}, {0.0f, 10.0f}, {1e-6f, 10.0f}};
  for (const auto& c : cases) {
    engine::resetCamera(&camera);
    setCameraPerspective(ws(), &camera, true, c.amount);
    EXPECT_NEAR(camera.distance, sceneDistance * c.multiple, testkit::kComputedTolerance) << c.amount;
    EXPECT_EQ(camera.perspectiveOn, 1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, kThirty) << "no old distance: no rescale";
  }
}

TEST_F(CameraViewTest, ParallelCameraWithoutDistanceTakesTheSceneDistance) {
  camera.zoomBaseDistance = 7.0f;
  setCameraPerspective(ws(), &camera, false, 0.2f);
  EXPECT_NEAR(camera.distance, sceneDistance, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(camera.fieldOfView, kThirty);
  EXPECT_EQ(camera.perspectiveOn, 0);
  EXPECT_EQ(camera.zoomBaseDistance, 0.0f);
  // The eye stands at the new distance from the target.
  EXPECT_NEAR(engine::pointDistance3D(camera.eye, camera.target), sceneDistance, testkit::kComputedTolerance);
}

TEST_F(CameraViewTest, FieldOfViewIsRescaledThenClamped) {
  // From 2D at 30 degrees to 0.6 D: 2 atan(tan 15 * 2 / 0.6) is 83.5 degrees,
  // above 0.82 radians.
  camera.distance = 2.0f * sceneDistance;
  setCameraPerspective(ws(), &camera, true, 1.0f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 0.82f);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, 0.82f);
  // To D: 56.4 degrees, lowered to 0.82 and then to 30 degrees for an
  // amount of at most 0.5001.
  engine::resetCamera(&camera);
  camera.distance = 2.0f * sceneDistance;
  setCameraPerspective(ws(), &camera, true, 0.5f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, kThirty);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, kThirty);
  // 25 degrees without a rescale stays 25 degrees in both fields.
  const float twentyFive = 25.0f * kPi / 180.0f;
  for (float amount : {0.2f, 1.0f}) {
    engine::resetCamera(&camera);
    camera.distance = 5.0f;
    camera.fieldOfView = twentyFive;
    setCameraPerspective(ws(), &camera, false, amount);
    EXPECT_FLOAT_EQ(camera.distance, 5.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, twentyFive);
    EXPECT_FLOAT_EQ(camera.baseFieldOfView, twentyFive);
  }
}

TEST_F(CameraViewTest, AdjustFieldOfViewKeepsThePictureSize) {
  camera.distance = 0.0f;
  EXPECT_EQ(adjustFieldOfView(0.0f, &camera), 0.0f);
  camera.distance = 10.0f;
  EXPECT_EQ(adjustFieldOfView(0.0f, &camera), 0.0f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, kThirty);
  // Half the distance: tan of the half angle doubles (tan 15 = 0.267949).
  camera.distance = 5.0f;
  const float expected = 2.0f * std::atan(2.0f * 0.267949192f);
  EXPECT_NEAR(adjustFieldOfView(10.0f, &camera), expected, 1e-6);
  EXPECT_NEAR(camera.fieldOfView, expected, 1e-6);
}

TEST_F(CameraViewTest, ViewAnglesTurnTheCameraAndTheLightsThatFollowIt) {
  engine::EngineView view;
  view.view3d.camera.azimuth = 0.0f;
  view.view3d.camera.elevation = 0.0f;
  engine::updateCameraMatrix(&view.view3d.camera);
  scene().lightCount = 1;
  scene().lights[0] = {0.3f, 0.0f, 0.0f, 0.0f, 0xFFFFFF};

  // Lights fixed in the scene: their scene angles stay; seen from the view
  // turned by 90 degrees a light at azimuth 0.3 lies at 0.3 - pi/2.
  setViewAngles(ws(), &view, 90.0f, 0.0f);
  EXPECT_NEAR(view.view3d.camera.azimuth, kPi / 2, 1e-6);
  EXPECT_NEAR(view.view3d.savedAngles[0], kPi / 2, 1e-6);
  EXPECT_EQ(view.view3d.zoom.dragStartX, -1);
  EXPECT_FLOAT_EQ(scene().lights[0].azimuth, 0.3f);
  EXPECT_NEAR(scene().lights[0].viewAzimuth, 0.3f, 1e-6) << "taken before the turn";
  updateLightViewAngles(ws(), &view);
  EXPECT_NEAR(scene().lights[0].viewAzimuth, 0.3f - kPi / 2, testkit::kRoundingTolerance);

  // Lights that follow the view keep their view-relative angles and turn
  // with the camera: 40 degrees further round.
  scene().lightsFollowCamera = 1;
  scene().render.bitmapDragActive = true;
  setViewAngles(ws(), &view, 130.0f, 0.0f);
  EXPECT_NEAR(scene().lights[0].viewAzimuth, 0.3f - kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene().lights[0].azimuth, 0.3f + 40.0f * kPi / 180.0f, testkit::kRoundingTolerance);
  EXPECT_FALSE(scene().render.bitmapDragActive);
}

}  // namespace camera_view_test
}  // namespace
}  // namespace fold::testing
