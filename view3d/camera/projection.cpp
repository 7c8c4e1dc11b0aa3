/*
 * Answers where a camera sits and where scene points land in its window, reading the camera
 * without changing it. projectToScreen takes its picture size from cameraViewport, so both agree
 * on the 100 x 100 fallback.
 */
#include "view3d/camera/projection.h"

#include <cmath>

#include "engine/context/camera.h"

namespace render {

namespace {

constexpr int kDefaultViewport = 100;
constexpr float kSmallestDepth = 1e-6f;

}  // namespace

engine::Point3D cameraEye(const engine::Camera& camera) {
  return camera.eye;
}

engine::Point3D cameraTarget(const engine::Camera& camera) {
  return camera.target;
}

engine::Point3D moveTowardEye(const engine::Camera& camera, const engine::Point3D& p, float fraction) {
  const engine::Point3D eye = cameraEye(camera);
  // Lines of sight of a parallel camera share one direction, so each point gets the same offset
  // and does not shift sideways in the picture.
  const engine::Point3D from = camera.perspectiveOn ? p : cameraTarget(camera);
  return {p.x + fraction * (eye.x - from.x), p.y + fraction * (eye.y - from.y), p.z + fraction * (eye.z - from.z)};
}

void cameraViewport(const engine::Camera& camera, int* width, int* height) {
  // Both sides must be 0; a single zero side is passed on as it is.
  const bool unset = camera.pictureWidth == 0 && camera.pictureHeight == 0;
  *width = unset ? kDefaultViewport : camera.pictureWidth;
  *height = unset ? kDefaultViewport : camera.pictureHeight;
}

float projectToScreen(const engine::Camera& camera, const engine::Frame3D* frame, const engine::Point3D& point,
                      float* x, float* y) {
  engine::Point3D world = point;
  if (frame) engine::transformPoint3D(point, *frame, &world);
  engine::Point3D view;
  engine::transformPoint3D(world, camera.viewFrame, &view);
  int width = 0;
  int height = 0;
  cameraViewport(camera, &width, &height);
  float depth = camera.perspectiveOn ? view.y : camera.distance;
  // A point in the eye's own plane lands far off, never at infinity.
  if (std::fabs(depth) < kSmallestDepth) depth = depth < 0.0f ? -kSmallestDepth : kSmallestDepth;
  // Height alone sets the scale for both axes. With height 100, half-angle tangent 0.5 and depth
  // 100 it is 50 / 50 = 1 pixel per unit.
  const double scale = (height / 2.0) / (std::tan(camera.fieldOfView / 2.0) * depth);
  *x = static_cast<float>(view.x * scale + width / 2.0);
  *y = static_cast<float>(height / 2.0 - view.z * scale);
  // The depth before the clamp, also for a parallel camera; a negative value lies behind the eye.
  return view.y;
}

}  // namespace render
