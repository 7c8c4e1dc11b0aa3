// The camera's defaults and the eye and view frame derived from its angles
// (the frame is checked against numpy's rotations by
// numpy/camera_check.py).
#include "engine/context/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace camera_test {

constexpr float kPi = 3.14159265f;

TEST(Camera, ANewCameraLooksFromThirtyDegreesInPerspective) {
  Camera camera;
  camera.distance = 5;
  camera.roll = 1;
  camera.eye = {1, 2, 3};
  resetCamera(&camera);
  EXPECT_FLOAT_EQ(camera.azimuth, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.elevation, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, 0.5235988f);
  EXPECT_EQ(camera.perspectiveOn, 1);
  EXPECT_EQ(camera.backgroundColour, 0xFFFFFFu);
  EXPECT_EQ(camera.distance, 0.0f);
  EXPECT_EQ(camera.roll, 0.0f);
  testkit::expectNear(camera.eye, engine::Point3D{0, 0, 0}, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(frameValue(camera.viewFrame, i), 0.0f) << i;
}

TEST(Camera, TheEyeStandsAtTheDistanceAlongTheAngles) {
  Camera camera;
  camera.target = {1, 2, 3};
  camera.distance = 10;
  // Straight above the target at elevation 90 degrees, whatever the azimuth.
  for (float azimuth : {0.0f, 1.0f, -2.5f}) {
    camera.azimuth = azimuth;
    camera.elevation = kPi / 2;
    updateCameraEye(&camera);
    testkit::expectNear(camera.eye, engine::Point3D{1, 2, 13}, testkit::kComputedTolerance);
  }
  // Azimuth 0: on the -y side; a quarter turn: on the -x side.
  camera.elevation = 0;
  camera.azimuth = 0;
  updateCameraEye(&camera);
  testkit::expectNear(camera.eye, engine::Point3D{1, -8, 3}, testkit::kComputedTolerance);
  camera.azimuth = kPi / 2;
  updateCameraEye(&camera);
  testkit::expectNear(camera.eye, engine::Point3D{-9, 2, 3}, testkit::kComputedTolerance);
}

TEST(Camera, TheViewFrameTakesTheEyeToTheOriginAndRollTurnsOnlyTheFrame) {
  Camera camera;
  camera.azimuth = camera.elevation = camera.roll = 0;
  camera.eye = {0, -7, 0};
  updateCameraMatrix(&camera);
  Frame3D expected;
  expected.translation = {0, 7, 0};
  for (int i = 0; i < 12; ++i)
    EXPECT_NEAR(frameValue(camera.viewFrame, i), frameValue(expected, i), 1e-6f) << i;

  camera.target = {2, -1, 4};
  camera.distance = 12;
  camera.azimuth = 0.8f;
  camera.elevation = 0.4f;
  updateCameraEye(&camera);
  updateCameraMatrix(&camera);
  const Point3D eye = camera.eye;
  Point3D viewed, target;
  transformPoint3D(camera.eye, camera.viewFrame, &viewed);
  testkit::expectNear(viewed, engine::Point3D{0, 0, 0}, testkit::kComputedTolerance);
  transformPoint3D(camera.target, camera.viewFrame, &target);
  testkit::expectNear(target, engine::Point3D{0, 12, 0},
                      testkit::kChainedTolerance);  // straight ahead along view y
  camera.roll = 0.6f;
  updateCameraEye(&camera);
  updateCameraMatrix(&camera);
  testkit::expectNear(camera.eye, engine::Point3D{eye.x, eye.y, eye.z}, 0);  // the roll does not move the eye
  transformPoint3D(camera.target, camera.viewFrame, &target);
  testkit::expectNear(target, engine::Point3D{0, 12, 0},
                      testkit::kChainedTolerance);  // nor the line of sight
  Point3D up;
  transformVector3D({0, 0, 1}, camera.viewFrame, &up);
  EXPECT_GT(std::fabs(up.x), 0.1f);  // the picture turned
}

}  // namespace camera_test
}  // namespace
}  // namespace engine
