// Writes rigid frames and the turns frameToAxisAngle makes of them for
// axis_angle_check.py to compare with an independent computation: per
// frame a line "F" with the nine rotation values by rows and the
// translation, then "A angle ax ay az px py pz".
#include <cmath>
#include <cstdio>

#include "engine/base/frame3d.h"
#include "fold/history/present_frame.h"

namespace {

// The rotation of the unit quaternion (w, x, y, z) in rows (p R), so that
// its column form is the usual matrix of the quaternion.
engine::Frame3D frameOf(double w, double x, double y, double z, engine::Point3D shift) {
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  w /= n, x /= n, y /= n, z /= n;
  const double q[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  engine::Frame3D f;
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) f.rotation[i][j] = static_cast<float>(q[j][i]);
  f.translation = shift;
  return f;
}

void write(double w, double x, double y, double z, engine::Point3D shift) {
  const engine::Frame3D f = frameOf(w, x, y, z, shift);
  engine::Point3D axis, point = shift;
  const float angle = fold::frameToAxisAngle(f, &axis, &point);
  std::printf("F");
  for (const auto& row : f.rotation) std::printf(" %.9g %.9g %.9g", row[0], row[1], row[2]);
  std::printf(" %.9g %.9g %.9g\n", f.translation.x, f.translation.y, f.translation.z);
  std::printf("A %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", angle, axis.x, axis.y, axis.z, point.x, point.y,
              point.z);
}

}  // namespace

int main() {
  // Turns about the axes and about slanted axes, small to nearly half a
  // turn and beyond, with and without a shift; then a spread of quaternions
  // from a fixed sequence.
  const double quaternions[][4] = {
      {0.7071068, 0, 0, 0.7071068}, {0.7071068, 0, 0, -0.7071068}, {0.5, 0.5, 0.5, 0.5},
      {0.9961947, 0.0871557, 0, 0}, {0.0436194, 0, 0.9990482, 0},  {0.2, -0.4, 0.6, 0.3},
      {-0.3, 0.1, 0.9, -0.2},       {0.95, 0.2, -0.2, 0.1},        {0.05, 0.6, 0.8, 0.0},
  };
  const engine::Point3D shifts[] = {{0, 0, 0}, {2, 0, 0}, {10.5f, -3.25f, 7}};
  for (const auto& q : quaternions)
    for (const engine::Point3D& shift : shifts) write(q[0], q[1], q[2], q[3], shift);
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 32768.0 - 1.0;
  };
  for (int i = 0; i < 60; ++i) {
    const double w = next(), x = next(), y = next(), z = next();
    const engine::Point3D shift{static_cast<float>(next() * 50), static_cast<float>(next() * 50),
                                static_cast<float>(next() * 50)};
    // Turns of under a tenth of a radian are left to the hand-worked cases.
    if (std::fabs(w) / std::sqrt(w * w + x * x + y * y + z * z) > 0.9987) continue;
    write(w, x, y, z, shift);
  }
  return 0;
}
