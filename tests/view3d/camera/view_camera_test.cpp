// Turning, panning and zooming the 3D view's camera: what the pointer does
// to the picture, checked through where scene points land in the window,
// and the spinning turn on a clock the test drives.
#include "view3d/camera/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "pal/clock.h"
#include "testkit/expect_geometry.h"
#include "tests/render/mesh_fixture.h"
#include "view3d/camera/projection.h"

namespace render {
namespace {
namespace view_camera_test {

constexpr float kFov = 0.5f;
constexpr float kHalfPi = 1.5707964f;

pal::ULONGLONG testNow = 0;
pal::ULONGLONG testClock() { return testNow; }

class ViewCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    view.displayWidth = 200;
    view.displayHeight = 200;
    levelCamera();
    testNow = 5000;
    pal::setTickSource(testClock);
  }
  // A parallel camera looking along +y at the origin, one pixel a unit.
  void levelCamera() {
    engine::Camera& camera = view.view3d.camera;
    camera = engine::Camera{};
    camera.pictureWidth = 200;
    camera.pictureHeight = 200;
    camera.perspectiveOn = 0;
    camera.azimuth = 0.0f;
    camera.elevation = 0.0f;
    camera.fieldOfView = kFov;
    camera.distance = 100.0f / std::tan(kFov / 2.0f);  // one pixel a unit
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
  }
  void TearDown() override {
    pal::setTickSource(nullptr);
    engine::freeScene3D(&ws.scene3d);
    if (model) fold::freeSolidModel(&model);
    engine::releaseWorkspace(&ws);
  }
  engine::Camera& camera() { return view.view3d.camera; }
  engine::Point2D screenOf(engine::Point3D p) {
    engine::Point2D s;
    projectToScreen(camera(), nullptr, p, &s.x, &s.y);
    return s;
  }
  void addBox() {
    model = render_test::makeModel({render_test::makeCube()});
    fold::SceneDesign* design = fold::newDesign3D();
    design->solidModel = model;
    fold::appendSceneDesign(&ws, design);
  }
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SolidModel* model = nullptr;
};

TEST_F(ViewCamera, PanningMovesTheSceneWithThePointer) {
  beginViewDrag(&ws, &view, 50, 60);
  panViewTo(&ws, &view, 200, 70, 45);
  panViewTo(&ws, &view, 200, 80, 40);  // each step from the drag's start, not the last step
  const engine::Point2D origin = screenOf({0, 0, 0});
  EXPECT_NEAR(origin.x, 100 + 30, 0.01f);
  EXPECT_NEAR(origin.y, 100 - 20, 0.01f);
  EXPECT_NEAR(camera().distance, 100.0f / std::tan(kFov / 2.0f), testkit::kChainedTolerance);
}

TEST_F(ViewCamera, APointerAtTheStartLeavesTheCamera) {
  beginViewDrag(&ws, &view, 50, 60);
  const engine::Camera before = camera();
  rotateViewByInput(&ws, &view, 200, 0, 0, 50, 60);
  rotateView(&ws, &view, true, 200, false, false, 0.0f, 0.0f);
  EXPECT_EQ(camera().azimuth, before.azimuth);
  EXPECT_EQ(camera().elevation, before.elevation);
  EXPECT_EQ(camera().viewFrame.rotation, before.viewFrame.rotation);
}

TEST_F(ViewCamera, DraggingTurnsByTwoAndAHalfRadiansPerWindowHeight) {
  scene->rotateDirect = 1;
  beginViewDrag(&ws, &view, 100, 100);
  // 40 pixels right: a turn of 0.5 radians about the screen's vertical.
  rotateViewByInput(&ws, &view, 200, 0, 0, 140, 100);
  EXPECT_NEAR(std::fabs(camera().azimuth), 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, 0.0f, testkit::kRoundingTolerance);
  // Further along the same drag: measured from the start, 60 pixels.
  rotateViewByInput(&ws, &view, 200, 0, 0, 160, 100);
  EXPECT_NEAR(std::fabs(camera().azimuth), 0.75f, testkit::kRoundingTolerance);
  // 40 pixels up from the start: the elevation turns, the azimuth is back.
  rotateViewByInput(&ws, &view, 200, 0, 0, 100, 60);
  EXPECT_NEAR(std::fabs(camera().elevation), 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().azimuth, 0.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(view.view3d.savedAngles[1], camera().elevation);

  // The roll tool: a sideways drag turns about the line of sight.
  beginViewDrag(&ws, &view, 100, 100);
  const float elevation = camera().elevation;
  rotateViewByInput(&ws, &view, 200, 1, 0, 120, 100);
  EXPECT_NEAR(std::fabs(camera().roll), 0.25f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, elevation, testkit::kRoundingTolerance);
  scene->lockRoll = 1;
  rotateViewByInput(&ws, &view, 200, 1, 0, 130, 100);
  EXPECT_EQ(camera().roll, 0.0f);
}

TEST_F(ViewCamera, ArrowKeysTurnOneDegree) {
  struct Case {
    int step;
    float azimuth, elevation;  // signs of the change
  };
  for (const Case c : {Case{1, 1, 0}, Case{2, 1, 0}, Case{3, 0, 1}, Case{4, 0, 1}}) {
    levelCamera();
    rotateViewByInput(&ws, &view, 200, 0, c.step, 0, 0);
    EXPECT_NEAR(std::fabs(camera().azimuth), c.azimuth * 0.01745329f, 1e-6f) << c.step;
    EXPECT_NEAR(std::fabs(camera().elevation), c.elevation * 0.01745329f, 1e-6f) << c.step;
  }
}

TEST_F(ViewCamera, SpinningTurnsByTheTimeHeld) {
  scene->rotateDirect = 0;
  beginViewDrag(&ws, &view, 100, 100);
  testNow += 100;  // 100 ms held 20 pixels right: 100 x 0.0015 x 20 / 200
  rotateViewByInput(&ws, &view, 200, 0, 0, 120, 100);
  const float first = std::fabs(camera().azimuth);
  EXPECT_NEAR(first, 0.015f, 1e-6f);
  testNow += 100;  // spinning adds to the turn so far
  rotateViewByInput(&ws, &view, 200, 0, 0, 120, 100);
  EXPECT_NEAR(std::fabs(camera().azimuth), 0.030f, 1e-6f);
  // A step after more than 4,000,000 ms, or with the clock gone back,
  // counts as one millisecond.
  for (pal::ULONGLONG step : {pal::ULONGLONG{4000001}, pal::ULONGLONG{0}}) {
    const float before = std::fabs(camera().azimuth);
    testNow = step == 0 ? testNow - 10 : testNow + step;
    rotateViewByInput(&ws, &view, 200, 0, 0, 120, 100);
    EXPECT_NEAR(std::fabs(camera().azimuth) - before, 0.00015f, 1e-6f);
  }
}

TEST_F(ViewCamera, QuarterTurnsRight) {
  addBox();
  // Level: only the azimuth turns, kept within one turn; no refit.
  camera().azimuth = 5.0f;
  engine::updateCameraEye(&camera());
  engine::updateCameraMatrix(&camera());
  const float distance = camera().distance;
  view.view3d.zoom.dragStartX = 7;
  rotateViewQuarterRight(&ws, &view);
  EXPECT_NEAR(camera().azimuth, 5.0f + kHalfPi - 6.2831855f, testkit::kRoundingTolerance);
  EXPECT_EQ(camera().distance, distance);
  EXPECT_EQ(view.view3d.zoom.dragStartX, -1);

  // Tilted by 45 degrees or more: a turn about the screen's vertical, then
  // a refit with a 5 percent border.
  camera().azimuth = 0.0f;
  camera().elevation = 0.8f;
  engine::updateCameraEye(&camera());
  engine::updateCameraMatrix(&camera());
  const auto& r = camera().viewFrame.rotation;
  const engine::Point3D upBefore{r[0][2], r[1][2], r[2][2]};  // the view's up in the world
  rotateViewQuarterRight(&ws, &view);
  const auto& q = camera().viewFrame.rotation;
  EXPECT_NEAR(q[0][2], upBefore.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(q[1][2], upBefore.y, testkit::kRoundingTolerance);
  EXPECT_NEAR(q[2][2], upBefore.z, testkit::kRoundingTolerance);
  EXPECT_NE(camera().distance, distance);  // refitted to the unit cube
}

TEST_F(ViewCamera, ZoomingWithoutADragZoomsAboutTheCentre) {
  const engine::Point2D before = screenOf({10, 0, 10});
  zoomViewBy(&ws, &view, 2.0f);
  EXPECT_NEAR(std::tan(camera().fieldOfView / 2), std::tan(kFov / 2) / 2, 1e-6f);
  const engine::Point2D after = screenOf({10, 0, 10});
  EXPECT_NEAR(after.x - 100, 2 * (before.x - 100), 0.01f);
  EXPECT_NEAR(after.y - 100, 2 * (before.y - 100), 0.01f);
  // A second zoom multiplies with the drag's zoom so far.
  zoomViewBy(&ws, &view, 1.5f);
  EXPECT_NEAR(std::tan(camera().fieldOfView / 2), std::tan(kFov / 2) / 3, 1e-6f);
}

TEST_F(ViewCamera, DragZoomKeepsTheStartPointUnderThePointer) {
  // The point under (150, 100) stays there while dragging up by half the
  // window zooms in by e^2.
  beginViewDrag(&ws, &view, 150, 100);
  zoomViewDrag(&ws, &view, 200, 0, 0);
  EXPECT_NEAR(std::tan(camera().fieldOfView / 2), std::tan(kFov / 2) / std::exp(2.0f), 1e-6f);
  const engine::Point2D start = screenOf({50, 0, 0});
  EXPECT_NEAR(start.x, 150, 0.01f);
  EXPECT_NEAR(start.y, 100, 0.01f);
}

TEST_F(ViewCamera, ADragZoomWithoutADragStartsOneAtTheCentre) {
  // No drag record: the zoom measures from the window centre instead of
  // taking the unset record's field of view of 0.
  ASSERT_EQ(view.view3d.zoom.dragStartX, -1);
  zoomViewDrag(&ws, &view, 200, 0, 50);  // 50 pixels above the centre
  EXPECT_NEAR(std::tan(camera().fieldOfView / 2), std::tan(kFov / 2) / std::exp(1.0f), 1e-6f);
  const engine::Point2D origin = screenOf({0, 0, 0});
  EXPECT_NEAR(origin.x, 100, 0.01f);
  EXPECT_NEAR(origin.y, 100, 0.01f);
}

TEST_F(ViewCamera, ZoomToARectangle) {
  zoomViewToRect(&ws, &view, nullptr, 120, 60, 160, 80);  // 40 x 20 pixels: factor 5
  EXPECT_NEAR(std::tan(camera().fieldOfView / 2), std::tan(kFov / 2) / 5, 1e-6f);
  const engine::Point2D middle = screenOf({40, 0, 30});  // was at (140, 70)
  EXPECT_NEAR(middle.x, 100, 0.01f);
  EXPECT_NEAR(middle.y, 100, 0.01f);
  EXPECT_EQ(view.view3d.zoom.dragStartX, -1);
}

}  // namespace view_camera_test
}  // namespace
}  // namespace render
