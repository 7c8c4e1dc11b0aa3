// The snap mark: a point boxed 4 pixels wider than its window positions, an
// edge marked at its ends and middle with the line between them.
#include "render/drawing/snap_mark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {
namespace {
namespace snap_mark_test {

class SnapMark : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetCamera(&camera);
    camera.distance = 500.0f;
    camera.pictureWidth = 400;
    camera.pictureHeight = 300;
    camera.perspectiveOn = 0;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    state.drawLineCount = 0;
  }
  fold::Scene3D scene;
  engine::Camera camera;
  RenderState& state = *getRenderState();
};

TEST_F(SnapMark, APointIsBoxedAndAnEdgeMarkedThreeTimes) {
  drawSnapMark(state, scene, camera);
  EXPECT_EQ(state.drawLineCount, 0) << "no mark";
  scene.pickMarkKind = kPointMark;
  scene.pickMarkEdgeStart.windowX = 100;
  scene.pickMarkEdgeStart.windowY = 50;
  scene.pickMarkEdgeEnd.windowX = 110;
  scene.pickMarkEdgeEnd.windowY = 50;
  drawSnapMark(state, scene, camera);
  ASSERT_EQ(state.drawLineCount, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(state.drawLines[i].colour, kSnapMarkColour);
  // The box is 18 x 8 pixels: its sides in scene units at the depth of the
  // rubber band (0.45 x the distance in front of a parallel camera: the
  // pixel size at the camera's distance).
  const float pixel = std::tan(camera.fieldOfView / 2) * 2 * 500.0f / 300.0f;
  float longest = 0;
  for (int i = 0; i < 4; ++i) {
    const DrawLine& l = state.drawLines[i];
    longest = std::max(longest, engine::length(engine::Point3D{l.end[0] - l.start[0], l.end[1] - l.start[1],
                                                               l.end[2] - l.start[2]}));
  }
  EXPECT_NEAR(longest, 18.0f * pixel, 0.01f);

  state.drawLineCount = 0;
  scene.pickMarkKind = kEdgeMark;
  scene.pickMarkEdgeStart.point = {0, 0, 0};
  scene.pickMarkEdgeEnd.point = {40, 0, 0};
  drawSnapMark(state, scene, camera);
  ASSERT_EQ(state.drawLineCount, 4) << "three marks and the edge";
  EXPECT_NEAR(state.drawLines[2].start[0], 20.0f, 0.005f) << "the middle mark";
  EXPECT_NEAR(state.drawLines[3].end[0] - state.drawLines[3].start[0], 40.0f, 0.005f);
}

}  // namespace snap_mark_test
}  // namespace
}  // namespace render
