// Writes cameras for a table of targets, distances and angles, one line
// each: the target, the distance, azimuth, elevation and roll, then the eye
// and the view frame's twelve values after updateCameraEye and
// updateCameraMatrix, for camera_check.py to compare with its own
// computation.
#include <cstdio>

#include "engine/context/camera.h"

int main() {
  using engine::Point3D;
  const Point3D targets[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-3, 1, 2}};
  const float distances[] = {0.0f, 1.0f, 3.5f};
  const float angles[] = {0.0f, 0.5235988f, 1.5707964f, -0.9f, 2.8f, 4.4f};
  const float rolls[] = {0.0f, 0.35f, -1.2f, 3.1415927f};
  for (const Point3D& target : targets)
    for (float distance : distances)
      for (float azimuth : angles)
        for (float elevation : angles)
          for (float roll : rolls) {
            engine::Camera camera;
            camera.target = target;
            camera.distance = distance;
            camera.azimuth = azimuth;
            camera.elevation = elevation;
            camera.roll = roll;
            engine::updateCameraEye(&camera);
            engine::updateCameraMatrix(&camera);
            std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g", target.x, target.y, target.z, distance, azimuth,
                        elevation, roll);
            std::printf(" %.9g %.9g %.9g", camera.eye.x, camera.eye.y, camera.eye.z);
            for (int i = 0; i < 12; ++i) std::printf(" %.9g", engine::frameValue(camera.viewFrame, i));
            std::printf("\n");
          }
  return 0;
}
