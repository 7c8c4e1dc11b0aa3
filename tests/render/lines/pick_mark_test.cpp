// The snap mark drawn with the scene: a marked edge is one line 2 pixels
// wide in front of everything, a marked point (or an edge too short to
// see) a dot, and the window-point marks of the drag overlays nothing.
#include "render/lines/pick_mark.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "tests/render/folded_carton.h"

namespace render {
namespace {
namespace pick_mark_test {

class PickMark : public FoldedCarton {
 protected:
  void TearDown() override {
    releaseRenderStateBuffers(state);
    FoldedCarton::TearDown();
  }
  RenderState state{};
};

TEST_F(PickMark, AnEdgeIsALineAndAPointADot) {
  const engine::Camera& camera = view.view3d.camera;
  const float pixel = std::tan(camera.fieldOfView / 2.0f) * 2.0f * camera.distance / camera.pictureHeight;
  scene->pickMarkEdgeStart.point = {0.0f, 0.0f, 0.0f};
  scene->pickMarkEdgeEnd.point = {30.0f, 0.0f, 0.0f};
  scene->pickMarkKind = 1;
  ASSERT_EQ(drawPickMark(state, *scene, camera), 1);
  ASSERT_EQ(state.drawLineCount, 1);
  EXPECT_EQ(state.drawLines[0].kind, kBoxInFront);
  EXPECT_EQ(state.drawLines[0].colour, kPickMarkColour);
  EXPECT_NEAR(state.drawLines[0].width, 2.0f * pixel, 1e-4f * pixel);
  EXPECT_EQ(state.drawLines[0].end[0], 30.0f);

  state.drawLineCount = 0;
  scene->pickMarkKind = 2;
  ASSERT_EQ(drawPickMark(state, *scene, camera), 1);
  const DrawLine& dot = state.drawLines[0];
  EXPECT_EQ(dot.start[0], dot.end[0]) << "a zero-length entry";
  EXPECT_NEAR(dot.width, kPointMarkerPixels * pixel, 1e-3f * pixel) << "a parallel camera: the same at every point";

  for (std::int32_t kind : {3, 4, 0}) {
    scene->pickMarkKind = kind;
    EXPECT_EQ(drawPickMark(state, *scene, camera), 0) << kind;
  }
}

}  // namespace pick_mark_test
}  // namespace
}  // namespace render
