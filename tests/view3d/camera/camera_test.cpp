// Camera operations without drawing: angles read back from a view frame,
// zooming at a window point, the light-bulb marker, projected lines, the
// scene's screen scale and squaring the view up. Expected values
// come from the camera conventions worked by hand: azimuth 0 and elevation 0
// look along +y, a parallel camera of 200 x 200 pixels with a distance of
// 100 / tan(fov / 2) shows one unit as one pixel.
#include "engine/context/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/drawing/scene_drawing.h"
#include "testkit/expect_geometry.h"
#include "tests/render/mesh_fixture.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"

namespace render {
namespace {
namespace camera_test {

constexpr float kPi = 3.14159265f;
constexpr float kFov = 0.5f;

// The parallel camera of one pixel per unit at the target (0, 0, 0).
engine::Camera unitCamera() {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.perspectiveOn = 0;
  camera.azimuth = 0.0f;
  camera.elevation = 0.0f;
  camera.roll = 0.0f;
  camera.fieldOfView = kFov;
  camera.distance = 100.0f / std::tan(kFov / 2.0f);
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  return camera;
}

TEST(CameraAngles, ReadBackFromTheFrame) {
  struct Case {
    float azimuth, elevation, roll;
  };
  // Round trips through the view frame, and the two special frames.
  for (const Case c : {Case{0, 0, 0}, Case{0.7f, 0.3f, 0.2f}, Case{-2.5f, -0.9f, -1.1f}, Case{3.0f, 1.2f, 0.0f}}) {
    engine::Camera camera = unitCamera();
    camera.azimuth = c.azimuth;
    camera.elevation = c.elevation;
    camera.roll = c.roll;
    engine::updateCameraMatrix(&camera);
    camera.azimuth = camera.elevation = camera.roll = 9.0f;
    cameraAnglesFromFrame(&camera);
    EXPECT_NEAR(camera.azimuth, c.azimuth, testkit::kRoundingTolerance);
    EXPECT_NEAR(camera.elevation, c.elevation, testkit::kRoundingTolerance);
    EXPECT_NEAR(camera.roll, c.roll, testkit::kRoundingTolerance);
  }
  engine::Camera identity;
  setIdentity3D(&identity.viewFrame);
  cameraAnglesFromFrame(&identity);
  EXPECT_EQ(identity.azimuth, 0.0f);
  EXPECT_EQ(identity.elevation, 0.0f);
  EXPECT_EQ(identity.roll, 0.0f);
  // Looking straight down: world z goes to view -y.
  engine::Camera down;
  down.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  cameraAnglesFromFrame(&down);
  EXPECT_NEAR(down.elevation, kPi / 2, 1e-6f);
  EXPECT_EQ(down.roll, 0.0f);
  EXPECT_NEAR(down.azimuth, 0.0f, 1e-6f);
}

TEST(ZoomCameraAt, TheCentreKeepsTheDirectionAndNarrowsTheView) {
  for (int16_t perspective : {0, 1}) {
    engine::Camera camera = unitCamera();
    camera.perspectiveOn = perspective;
    camera.azimuth = 0.4f;
    camera.elevation = 0.2f;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    engine::Camera zoomed = camera;
    zoomCameraAt(camera, 100.0f, 100.0f, 2.0f, &zoomed);
    EXPECT_NEAR(std::tan(zoomed.fieldOfView / 2), std::tan(kFov / 2) / 2, 1e-6f);
    EXPECT_NEAR(zoomed.azimuth, 0.4f, testkit::kRoundingTolerance);
    EXPECT_NEAR(zoomed.elevation, 0.2f, testkit::kRoundingTolerance);
    EXPECT_NEAR(zoomed.target.x, camera.target.x, engine::kPointTolerance);
    EXPECT_NEAR(zoomed.target.y, camera.target.y, engine::kPointTolerance);
    EXPECT_NEAR(zoomed.target.z, camera.target.z, engine::kPointTolerance);
  }
}

TEST(ZoomCameraAt, ThePointClickedComesToTheCentre) {
  // A parallel camera: the point 30 units right and 20 up shows at (130, 80).
  engine::Camera camera = unitCamera();
  engine::Camera zoomed = camera;
  zoomCameraAt(camera, 130.0f, 80.0f, 3.0f, &zoomed);
  EXPECT_NEAR(zoomed.target.x, 30.0f, engine::kPointTolerance);
  EXPECT_NEAR(zoomed.target.z, 20.0f, engine::kPointTolerance);
  float x = 0, y = 0;
  projectToScreen(zoomed, nullptr, {30, 0, 20}, &x, &y);
  EXPECT_NEAR(x, 100.0f, engine::kPointTolerance);
  EXPECT_NEAR(y, 100.0f, engine::kPointTolerance);
  // Three times as large: a point one unit further right lies 3 pixels over.
  projectToScreen(zoomed, nullptr, {31, 0, 20}, &x, &y);
  EXPECT_NEAR(x, 103.0f, engine::kPointTolerance);

  // A perspective camera turns towards the point: the point of the target
  // plane under (150, 100) lies on the new line of sight.
  engine::Camera eye = unitCamera();
  eye.perspectiveOn = 1;
  engine::updateCameraMatrix(&eye);
  engine::Camera turned = eye;
  zoomCameraAt(eye, 150.0f, 100.0f, 1.0f, &turned);
  // At depth d the half picture is d tan(fov / 2): 50 pixels off centre is
  // a quarter of the width, x = d tan(fov / 2) / 2.
  const float d = eye.distance;
  const engine::Point3D under{d * std::tan(kFov / 2) / 2, 0, 0};
  projectToScreen(turned, nullptr, under, &x, &y);
  EXPECT_NEAR(x, 100.0f, 0.01f);
  EXPECT_NEAR(y, 100.0f, 0.01f);
}

TEST(ZoomCameraFieldOfView, NarrowsTheViewOrDolliesTheEye) {
  // Whatever moves, the half picture at the target becomes k x b: the
  // tangent of the half opening times the distance.
  struct Case {
    int16_t perspective;
    bool drag;
    float dolly;  // the camera's dolly distance before
    double k;
    bool movesEye;
    float distance, dollyAfter;
  };
  const Case cases[] = {
      {0, false, 0, 0.2, false, 100, 0},   // parallel: the opening alone
      {1, false, 0, 0.3, false, 100, 0},   // no dolly to come back to
      {1, true, 0, 0.8, true, 160, 100},   // past 0.5 during a drag: the eye moves back, the dolly is kept
      {1, false, 50, 0.3, true, 60, 50},   // back from a dolly nearer than 2 k b
      {1, false, 80, 0.3, true, 80, 0},    // back to the dolly distance, which is used up
  };
  for (const Case& c : cases) {
    engine::Camera camera = unitCamera();
    camera.perspectiveOn = c.perspective;
    camera.distance = 100.0f;
    camera.zoomBaseDistance = c.dolly;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    engine::ViewZoomRecord drag;
    drag.dragEye = camera.eye;
    drag.dragTarget = camera.target;
    const bool moved = zoomCameraFieldOfView(nullptr, c.k, c.drag ? &drag : nullptr, &camera);
    EXPECT_EQ(moved, c.movesEye) << c.k << " " << c.dolly;
    EXPECT_NEAR(camera.distance, c.distance, testkit::kChainedTolerance) << c.k << " " << c.dolly;
    EXPECT_NEAR(camera.zoomBaseDistance, c.dollyAfter, testkit::kChainedTolerance);
    EXPECT_NEAR(std::tan(camera.fieldOfView / 2) * camera.distance, c.k * 100, testkit::kChainedTolerance);
  }
}

TEST(CloseUpCamera, FollowsTheViewCameraAndItsZoom) {
  const engine::Camera view = unitCamera();  // 200 x 200 pixels
  engine::Camera closeUp;
  WndData window;
  window.closeUpCamera = &closeUp;
  window.width = 100;
  window.height = 80;
  window.closeUpX = 50;  // the close-up's centre is the view's centre
  window.closeUpY = 60;
  window.closeUpZoom = 1.0f;
  updateCloseUpCamera(view, &window);
  EXPECT_EQ(closeUp.pictureWidth, 100);
  EXPECT_NEAR(closeUp.target.x, 0.0f, testkit::kChainedTolerance);
  // Zoomed by the view's height over the window's: 200 / 80.
  EXPECT_NEAR(std::tan(closeUp.fieldOfView / 2), std::tan(kFov / 2) / 2.5f, 1e-6f);
  updateCloseUpCamera(view, &window);  // nothing changed: nothing moves
  EXPECT_NEAR(std::tan(closeUp.fieldOfView / 2), std::tan(kFov / 2) / 2.5f, 1e-6f);
  window.closeUpZoom = 2.0f;  // twice the zoom: twice as narrow
  updateCloseUpCamera(view, &window);
  EXPECT_NEAR(std::tan(closeUp.fieldOfView / 2), std::tan(kFov / 2) / 5.0f, 1e-6f);
  window.closeUpReset = true;  // a reset copies the view camera afresh
  updateCloseUpCamera(view, &window);
  EXPECT_NEAR(std::tan(closeUp.fieldOfView / 2), std::tan(kFov / 2) / 5.0f, 1e-6f);
  EXPECT_FALSE(window.closeUpReset);
}

TEST(LightBulbMesh, RingsAndPoles) {
  std::array<engine::Point3D, kLightBulbPoints> positions{}, normals{};
  makeLightBulbMesh({10, 20, 30}, 47.1f, false, &positions, &normals);  // twice the profile's size
  EXPECT_NEAR(positions[432].z, 30 + 2 * 23.5472f, testkit::kChainedTolerance);
  EXPECT_EQ(positions[432].x, 10.0f);
  EXPECT_EQ(normals[432].z, 1.0f);
  EXPECT_NEAR(positions[433].z, 30 - 2 * 55.1654f, testkit::kChainedTolerance);
  EXPECT_EQ(normals[433].z, -1.0f);
  // Ring 6 (points 120..143) is the bulb's equator: radius 23.5472 x 2.
  EXPECT_NEAR(positions[120].x, 10 + 2 * 23.5472f, testkit::kChainedTolerance);
  EXPECT_NEAR(positions[120].z, 30.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(positions[126].y, 20 + 2 * 23.5472f, testkit::kChainedTolerance);  // a quarter turn on
  // Its normal points straight out: from (23.5472, 0) to (25.5472, 0).
  EXPECT_NEAR(normals[120].x, 1.0f, 1e-6f);
  EXPECT_NEAR(normals[120].z, 0.0f, 1e-6f);
  std::array<engine::Point3D, kLightBulbPoints> outline{}, unused{};
  makeLightBulbMesh({0, 0, 0}, 23.55f, true, &outline, &unused);
  EXPECT_NEAR(outline[432].z, 25.5472f, testkit::kComputedTolerance);
}

TEST(ProjectedLine, WindowPointsOfLineType208) {
  const engine::Camera camera = unitCamera();
  engine::Item* list = nullptr;
  addProjectedLine(camera, {0, 0, 0}, {10, 0, 5}, false, &list);
  addProjectedLine(camera, {0, 0, 0}, {10, 0, 5}, true, &list);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  const engine::Point2D a = engine::itemStartPointValue(list), b = engine::lineEndPointValue(list);
  EXPECT_EQ(list->typeCode, 208);
  EXPECT_NEAR(a.x, 100, testkit::kChainedTolerance);
  EXPECT_NEAR(a.y, 100, testkit::kChainedTolerance);
  EXPECT_NEAR(b.x, 110, testkit::kChainedTolerance);
  EXPECT_NEAR(b.y, 95, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::lineEndPointValue(list->next).y, -95, testkit::kChainedTolerance);
  engine::freeItemList(&list);
}

// A scene of designs holding solid models (the models are the test's).
class FitScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
  }
  void TearDown() override {
    engine::freeScene3D(&ws.scene3d);
    for (fold::SolidModel*& model : models) fold::freeSolidModel(&model);
    engine::releaseWorkspace(&ws);
  }
  // A design showing the box from low to high as a solid model.
  fold::SceneDesign* addBox(engine::Point3D low, engine::Point3D high) {
    fold::Mesh* mesh = render_test::makeMesh(
        {{low.x, low.y, low.z}, {high.x, low.y, low.z}, {high.x, high.y, low.z}, {low.x, high.y, low.z},
         {low.x, low.y, high.z}, {high.x, low.y, high.z}, {high.x, high.y, high.z}, {low.x, high.y, high.z}},
        {{0, 1, 2, 3}});
    models.push_back(render_test::makeModel({mesh}));
    fold::SceneDesign* design = fold::newDesign3D();
    design->solidModel = models.back();
    fold::appendSceneDesign(&ws, design);
    return design;
  }
  engine::EngineContext ws{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  std::vector<fold::SolidModel*> models;
};

TEST_F(FitScene, ScreenScaleIsPixelsPerUnit) {
  EXPECT_EQ(sceneScreenScale(&ws, nullptr), 0.0f);
  engine::Camera camera = unitCamera();
  EXPECT_EQ(sceneScreenScale(&ws, &camera), 0.0f);  // no designs
  addBox({0, 0, 0}, {10, 20, 30});
  // Seen along +y the y edge has no length; x and z show 1 pixel per unit.
  EXPECT_NEAR(sceneScreenScale(&ws, &camera), 1.0f, testkit::kComputedTolerance);
  EXPECT_EQ(scene->sceneBoxValid, 1);
  camera.distance /= 4;  // four times as close
  EXPECT_NEAR(sceneScreenScale(&ws, &camera), 4.0f, testkit::kChainedTolerance);
  // A 0 x 0 camera counts as 100 x 100: half the scale of 200 pixels.
  camera.pictureWidth = camera.pictureHeight = 0;
  EXPECT_NEAR(sceneScreenScale(&ws, &camera), 2.0f, testkit::kChainedTolerance);
  EXPECT_EQ(camera.pictureHeight, 100);
}

TEST_F(FitScene, SquaringUpSnapsToAnAxisViewAndEndsTheDrag) {
  addBox({0, 0, 0}, {40, 10, 10});
  engine::EngineView view;
  engine::Camera& camera = view.view3d.camera;
  camera = unitCamera();
  camera.perspectiveOn = 1;
  camera.azimuth = 0.3f;   // nearest the view along +y
  camera.elevation = -0.2f;
  camera.roll = 0.1f;
  view.view3d.zoom.dragStartX = 12;
  view.view3d.zoom.lowPerspective = 1;
  squareUpViewCamera(&ws, &view, 200, 200);
  EXPECT_EQ(camera.perspectiveOn, 0);
  EXPECT_NEAR(camera.azimuth, 0.0f, 1e-6f);
  EXPECT_NEAR(camera.elevation, 0.0f, 1e-6f);
  EXPECT_NEAR(camera.roll, 0.0f, 1e-6f);
  EXPECT_EQ(view.view3d.savedAngles, (std::array<float, 3>{camera.azimuth, camera.elevation, camera.roll}));
  EXPECT_EQ(view.view3d.zoom.dragStartX, -1);
  EXPECT_EQ(view.view3d.zoom.lowPerspective, 0);
  // Fitted: the box's 40 units span the picture, 3 percent of it added on
  // each side.
  float x0 = 0, x1 = 0, y = 0;
  projectToScreen(camera, nullptr, {0, 0, 5}, &x0, &y);
  projectToScreen(camera, nullptr, {40, 0, 5}, &x1, &y);
  EXPECT_NEAR(x1 - x0, 200 / 1.06f, 0.5f);
}

}  // namespace camera_test
}  // namespace
}  // namespace render
