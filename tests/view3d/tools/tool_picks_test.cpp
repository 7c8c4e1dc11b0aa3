// The dimension line under the pointer: with a parallel and with a
// perspective camera the text point found lands on the pointer on the
// screen, the line keeps its length and direction across, and its base
// stays on the line through the start along the given direction.
#include "view3d/tools/tool_picks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "testkit/expect_geometry.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"

namespace render {
namespace {
namespace tool_picks_test {

using engine::Point3D;

class DimensionLine : public FoldedCarton {};

TEST_F(DimensionLine, TheTextPointLandsOnThePointer) {
  const Point3D start{20.0f, 10.0f, 30.0f};
  const Point3D along{1.0f, 0.0f, 0.0f};
  const Point3D across{0.0f, 0.6f, 0.8f};
  const float length = 40.0f;
  for (int16_t perspective : {0, 1}) {
    engine::Camera camera = view.view3d.camera;
    camera.perspectiveOn = perspective;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    // Pointers at points of the plane, worked out from its parameters.
    const struct { float s, t; } cases[] = {{0.0f, 0.5f}, {15.0f, 0.25f}, {-30.0f, 0.9f}, {5.0f, 1.4f}};
    for (const auto& c : cases) {
      const Point3D target{start.x + along.x * c.s + across.x * length * c.t,
                           start.y + along.y * c.s + across.y * length * c.t,
                           start.z + along.z * c.s + across.z * length * c.t};
      float px = 0, py = 0;
      projectToScreen(camera, nullptr, target, &px, &py);
      Point3D base, end, text;
      float fraction = 0.0f;
      placeDimensionLine(camera, start, along, px, py, across, length, &base, &end, &text, &fraction);
      float tx = 0, ty = 0;
      projectToScreen(camera, nullptr, text, &tx, &ty);
      EXPECT_NEAR(tx, px, 0.05f) << perspective << " " << c.s;
      EXPECT_NEAR(ty, py, 0.05f) << perspective << " " << c.s;
      EXPECT_NEAR(fraction, c.t, testkit::kChainedTolerance) << perspective << " " << c.s;
      EXPECT_NEAR(base.x, start.x + c.s, engine::kPointTolerance);
      EXPECT_NEAR(base.y, start.y, engine::kPointTolerance);
      EXPECT_NEAR(base.z, start.z, engine::kPointTolerance);
      EXPECT_NEAR(end.x - base.x, 0.0f, engine::kPointTolerance);
      EXPECT_NEAR(end.y - base.y, across.y * length, engine::kPointTolerance);
      EXPECT_NEAR(end.z - base.z, across.z * length, engine::kPointTolerance);
    }
  }
}

}  // namespace tool_picks_test
}  // namespace
}  // namespace render
