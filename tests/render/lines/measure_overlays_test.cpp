// The ruler and the flat measure drawn with the scene: their view-plane
// points lie on the screen where the view plane puts them, their lines are
// queued at least 1.2 pixels wide in front of everything, the ruler's guide
// runs in 4-pixel dashes, and degenerate overlays queue nothing extra.
#include "render/lines/measure_overlays.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"

namespace render {
namespace {
namespace measure_overlays_test {

class MeasureOverlays : public FoldedCarton {
 protected:
  void TearDown() override {
    releaseRenderStateBuffers(state);
    FoldedCarton::TearDown();
  }
  // One pixel at the camera distance, worked out from the camera by hand.
  float pixel() const {
    const engine::Camera& c = view.view3d.camera;
    return std::tan(c.fieldOfView / 2.0f) * 2.0f * c.distance / static_cast<float>(c.pictureHeight);
  }
  RenderState state{};
};

TEST_F(MeasureOverlays, TheViewPlaneOriginIsThePictureCentre) {
  const engine::Camera& camera = view.view3d.camera;
  float x = 0, y = 0;
  (void)projectToScreen(camera, nullptr, overlayPointToWorld(camera, {0.0f, 0.0f}), &x, &y);
  EXPECT_NEAR(x, camera.pictureWidth / 2.0f, 0.01f);
  EXPECT_NEAR(y, camera.pictureHeight / 2.0f, 0.01f);
  // Ten pixels right and up in the view plane (a parallel camera: a pixel
  // measures the same at every depth).
  ASSERT_EQ(camera.perspectiveOn, 0);
  const float p = pixel();
  (void)projectToScreen(camera, nullptr, overlayPointToWorld(camera, {10.0f * p, 10.0f * p}), &x, &y);
  EXPECT_NEAR(x, camera.pictureWidth / 2.0f + 10.0f, 0.05f);
  EXPECT_NEAR(y, camera.pictureHeight / 2.0f - 10.0f, 0.05f);
}

TEST_F(MeasureOverlays, TheRulerIsAtLeastAPixelAndAFifthWideAndItsGuideIsDashed) {
  const float p = pixel();
  scene->rulerStart = {0.0f, 0.0f};
  scene->rulerEnd = scene->rulerStart;
  EXPECT_EQ(drawRulerOverlay(state, &ws, &view, nullptr), 0) << "ends that coincide";
  EXPECT_EQ(state.drawLineCount, 0);

  scene->rulerEnd = {40.0f * p, 0.0f};
  scene->rulerWidth = 0.0f;
  ASSERT_EQ(drawRulerOverlay(state, &ws, &view, nullptr), 1);
  ASSERT_EQ(state.drawLineCount, 1);
  const DrawLine& line = state.drawLines[0];
  EXPECT_NEAR(line.width, 1.2f * p, 1e-4f * p);
  EXPECT_EQ(line.colour, kMeasureOverlayColour);
  EXPECT_EQ(line.kind, kBoxInFront);

  state.drawLineCount = 0;
  scene->rulerWidth = 5.0f * p;
  (void)drawRulerOverlay(state, &ws, &view, nullptr);
  EXPECT_NEAR(state.drawLines[0].width, 5.0f * p, 1e-4f * p);

  // To the label 40 pixels on: five 4-pixel dashes with 4-pixel gaps.
  state.drawLineCount = 0;
  scene->rulerGuide = 1;
  scene->rulerLabelAt = {80.0f * p, 0.0f};
  EXPECT_EQ(drawRulerOverlay(state, &ws, &view, nullptr), 1 + 5);
  const DrawLine& dash = state.drawLines[1];
  const engine::Point3D a{dash.start[0], dash.start[1], dash.start[2]};
  const engine::Point3D b{dash.end[0], dash.end[1], dash.end[2]};
  EXPECT_NEAR(length(b - a), 4.0f * p, 0.01f * p);
}

TEST_F(MeasureOverlays, AFlatMeasureOfOneLineDrawsOneLine) {
  const float p = pixel();
  scene->flatMeasureFrom1 = scene->flatMeasureFrom2 = {0.0f, 0.0f};
  scene->flatMeasureTo1 = scene->flatMeasureTo2 = {30.0f * p, 10.0f * p};
  EXPECT_EQ(drawFlatMeasureOverlay(state, &ws, &view, nullptr), 1);
  scene->flatMeasureTo2 = {30.0f * p, 20.0f * p};
  EXPECT_EQ(drawFlatMeasureOverlay(state, &ws, &view, nullptr), 2);
  EXPECT_EQ(state.drawLineCount, 3);
  EXPECT_NEAR(state.drawLines[0].width, 1.2f * p, 1e-4f * p);
}

}  // namespace measure_overlays_test
}  // namespace
}  // namespace render
