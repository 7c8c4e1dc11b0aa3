// Writes the rotations of makeAxisRotation for a table of axes and angles,
// one line each: the axis, the angle, then the frame's twelve values, for
// axis_rotation_check.py to compare with its own computation.
#include <cmath>
#include <cstdio>

#include "engine/base/frame3d.h"

int main() {
  using engine::Point3D;
  const Point3D axes[] = {{1, 0, 0}, {0, 1, 0},  {0, -1, 0},          {0, 0, 1},  {0.6f, 0, 0.8f},
                          {1, 2, 2}, {-3, 1, 5}, {0.001f, 1, 0.002f}, {2, -7, -1}};
  const float angles[] = {0.0f, 3.1415927f, 1.5707964f, 1.1f, -0.7f, 4.0f, 6.2831855f, -2.5f, 0.0001f};
  for (Point3D axis : axes) {
    engine::normalize3D(&axis);
    for (float angle : angles) {
      engine::Frame3D frame;
      engine::makeAxisRotation(axis, angle, &frame);
      std::printf("%.9g %.9g %.9g %.9g", axis.x, axis.y, axis.z, angle);
      for (int i = 0; i < 12; ++i) std::printf(" %.9g", engine::frameValue(frame, i));
      std::printf("\n");
    }
  }
  return 0;
}
