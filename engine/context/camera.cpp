#include "engine/context/camera.h"

#include <cmath>

namespace engine {

void resetCamera(Camera* camera) {
  *camera = Camera{};
}

void updateCameraEye(Camera* camera) {
  const double azimuth = camera->azimuth, elevation = camera->elevation, distance = camera->distance;
  const double across = distance * std::cos(elevation);
  camera->eye.x = static_cast<float>(camera->target.x - std::sin(azimuth) * across);
  camera->eye.y = static_cast<float>(camera->target.y - std::cos(azimuth) * across);
  camera->eye.z = static_cast<float>(camera->target.z + std::sin(elevation) * distance);
}

void updateCameraMatrix(Camera* camera) {
  const float ca = std::cos(camera->azimuth), sa = std::sin(camera->azimuth);
  const float ce = std::cos(camera->elevation), se = std::sin(camera->elevation);
  const float cr = std::cos(camera->roll), sr = std::sin(camera->roll);
  const Rotation3D turn{{{ca, ce * sa, se * sa}, {-sa, ce * ca, se * ca}, {0.0f, -se, ce}}};
  const Rotation3D roll{{{cr, 0.0f, sr}, {0.0f, 1.0f, 0.0f}, {-sr, 0.0f, cr}}};
  Frame3D& frame = camera->viewFrame;
  composeRotations3D(turn, roll, &frame.rotation);
  frame.translation = Point3D{};
  Point3D eyeInView;
  transformPoint3D(camera->eye, frame, &eyeInView);
  frame.translation = {-eyeInView.x, -eyeInView.y, -eyeInView.z};
}

}  // namespace engine
