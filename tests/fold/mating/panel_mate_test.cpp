// The panel-mate tool's geometry, worked by hand on faces placed by their
// frames: a camera 100 above the z = 0 plane looking down (60 degree field,
// 200 x 200 pixels, one pixel 0.57735 at the target), a board lying in that
// plane and a board standing on it along y = 10.
#include "fold/mating/panel_mate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/mating/drag_snapping.h"
#include "fold/mating/pick_geometry.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "frontend/scene_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace panel_mate_test {

using engine::Point2D;
using engine::Point3D;

constexpr float kPixel = 0.57735027f;  // 2 x 100 x tan 30 / 200

engine::Camera downCamera() {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 1.0471976f;
  camera.eye = {0.0f, 0.0f, 100.0f};
  camera.perspectiveOn = 1;
  // World x to view x, world y up the screen (view z), world z out of it.
  camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  camera.viewFrame.translation = {0.0f, 100.0f, 0.0f};
  return camera;
}

std::vector<Point2D> startPoints(const engine::Item* list) {
  std::vector<Point2D> points;
  for (const engine::Item* item = list; item; item = item->next) {
    Point2D start, end;
    engine::itemEndPoints(item, &start, &end);
    points.push_back(start);
  }
  return points;
}

void expectNear(const Point3D& p, float x, float y, float z, float tolerance = testkit::kChainedTolerance) {
  testkit::expectNear(p, {x, y, z}, tolerance);
}

class PanelMate : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    scene = sceneOf(&ws);
    lying = addDesign(1.0f);
    floor = testing::appendNewFace(&lying->faces);
    floor->outline = testkit::rectangle(0, 0, 40.0f, 30.0f, testkit::kMadeLineType);
    standing = addDesign(1.0f);
    wall = testing::appendNewFace(&standing->faces);
    wall->outline = testkit::rectangle(0, 0, 40.0f, 20.0f, testkit::kMadeLineType);
    // Face (u, v) at world (u, 10, v): normal +y.
    wall->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    wall->frame.translation = {0.0f, 10.0f, 0.0f};
  }
  void TearDown() override {
    // The outlines are the flat designs'; the scene does not free them.
    for (SceneDesign* d : {lying, standing})
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    engine::releaseWorkspace(&ws);
  }

  SceneDesign* addDesign(float caliper) {
    SceneDesign* design = newDesign3D();
    design->caliper = caliper;
    appendSceneDesign(&ws, design);
    return design;
  }

  engine::EngineContext ws{engine::engineServices()};
  Scene3D* scene = nullptr;
  SceneDesign* lying = nullptr;
  SceneDesign* standing = nullptr;
  Face* floor = nullptr;
  Face* wall = nullptr;
};

TEST(PickGeometry, LineOfSightMeetsPlanes) {
  const engine::Camera camera = downCamera();
  Point3D hit;
  ASSERT_TRUE(screenPointOnPlane(camera, {0, 0, 0}, {0, 0, 1}, 100.0f, 100.0f, &hit));
  expectNear(hit, 0, 0, 0);
  // 50 pixels right: 28.8675 at the target plane, 10 percent more 10 below it.
  ASSERT_TRUE(screenPointOnPlane(camera, {0, 0, 0}, {0, 0, 1}, 150.0f, 100.0f, &hit));
  expectNear(hit, 50 * kPixel, 0, 0);
  ASSERT_TRUE(screenPointOnPlane(camera, {0, 0, -10}, {0, 0, 1}, 150.0f, 100.0f, &hit));
  expectNear(hit, 55 * kPixel, 0, -10);
  // 40 pixels up the screen is +y.
  ASSERT_TRUE(screenPointOnPlane(camera, {0, 0, 0}, {0, 0, 1}, 100.0f, 60.0f, &hit));
  expectNear(hit, 0, 40 * kPixel, 0);
  // Along the plane: the eye and false; a plane at the distance behind the eye.
  EXPECT_FALSE(screenPointOnPlane(camera, {5, 0, 0}, {1, 0, 0}, 100.0f, 100.0f, &hit));
  expectNear(hit, 0, 0, 100);
  EXPECT_FALSE(screenPointOnPlane(camera, {0, 0, 200}, {0, 0, 1}, 100.0f, 100.0f, &hit));
  // Without perspective the line starts in the eye's plane, straight down.
  engine::Camera parallel = camera;
  parallel.perspectiveOn = 0;
  ASSERT_TRUE(screenPointOnPlane(parallel, {0, 0, -30}, {0, 0, 1}, 150.0f, 100.0f, &hit));
  expectNear(hit, 50 * kPixel, 0, -30);
}

TEST(PickGeometry, SpheresAndBoxHandlesOnTheScreen) {
  engine::Camera camera = downCamera();
  float x = 0, y = 0, r = 0;
  projectSphereToScreen(camera, {0, 0, 0}, 10.0f, &x, &y, &r);
  EXPECT_FLOAT_EQ(x, 100.0f);
  EXPECT_FLOAT_EQ(y, 100.0f);
  EXPECT_NEAR(r, 10.0f * 1.2f / kPixel, testkit::kChainedTolerance);
  // Twice as deep: half the radius with perspective, the same without.
  projectSphereToScreen(camera, {0, 0, -100}, 10.0f, &x, &y, &r);
  EXPECT_NEAR(r, 6.0f / kPixel, testkit::kChainedTolerance);
  camera.perspectiveOn = 0;
  projectSphereToScreen(camera, {10, 0, -100}, 10.0f, &x, &y, &r);
  EXPECT_NEAR(r, 12.0f / kPixel, testkit::kChainedTolerance);
  EXPECT_NEAR(x, 100.0f + 10.0f / kPixel, testkit::kChainedTolerance);

  camera.perspectiveOn = 1;
  Point2D screen[kBoxHandlesWithCentres];
  Point3D points[kBoxHandlesWithCentres];
  engine::Frame3D shift;
  shift.translation = {10, 0, 0};
  ASSERT_EQ(boxScreenPoints(camera, {0, 0, 0}, {1, 1, 1}, false, nullptr, screen, points), kBoxHandles);
  ASSERT_EQ(boxScreenPoints(camera, {0, 0, 0}, {2, 2, 2}, true, &shift, screen, points),
            kBoxHandlesWithCentres);
  const float expected[kBoxHandlesWithCentres][3] = {
      {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 1},
      {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2},
      {0, 2, 2}, {0, 1, 2}, {1, 1, 0}, {1, 1, 2}, {0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}};
  for (int k = 0; k < kBoxHandlesWithCentres; ++k) {
    SCOPED_TRACE(k);
    expectNear(points[k], expected[k][0] + 10, expected[k][1], expected[k][2]);
  }
  // The top corner (12, 2, 2) lies 98 from the eye.
  EXPECT_NEAR(screen[16].x, 100.0f + 12.0f * 100.0f / 98.0f / kPixel, 1e-2f);
  EXPECT_NEAR(screen[16].y, 100.0f - 2.0f * 100.0f / 98.0f / kPixel, 1e-2f);
}

TEST_F(PanelMate, FacePointUnderTheCursorBySide) {
  const engine::Camera camera = downCamera();
  lying->caliper = 2.0f;
  // The floor's normal is -z; the eye is above it, so the surface facing
  // the eye is z = 1 and the other z = -1.
  struct Case {
    int32_t side;
    float z;
  };
  for (const Case& c : {Case{kSurfaceTowardEye, 1.0f}, Case{kSurfaceBack, 1.0f}, Case{kSurfaceFront, -1.0f},
                        Case{kSurfaceAwayFromEye, -1.0f}}) {
    SCOPED_TRACE(c.side);
    Point3D world;
    Point2D onFace;
    ASSERT_TRUE(screenPointToFacePoint(camera, lying, floor, c.side, 150.0f, 80.0f, &world, &onFace));
    const float scale = (100.0f - c.z) / 100.0f;
    expectNear(world, 50 * kPixel * scale, 20 * kPixel * scale, c.z);
    EXPECT_NEAR(onFace.x, 50 * kPixel * scale, testkit::kChainedTolerance);
    EXPECT_NEAR(onFace.y, 20 * kPixel * scale, testkit::kChainedTolerance);
  }
  // Off the face the point still lies on its plane.
  Point3D world;
  Point2D onFace;
  ASSERT_TRUE(screenPointToFacePointFront(camera, lying, floor, 190.0f, 10.0f, &world, &onFace));
  expectNear(world, 90 * kPixel * 0.99f, 90 * kPixel * 0.99f, 1.0f);
  EXPECT_GT(onFace.x, 40.0f);
}

TEST_F(PanelMate, NearestFacePoint) {
  Point2D onFace;
  Point3D world, normal;
  ASSERT_TRUE(nearestFacePoint(standing, wall, {12, -30, 7}, &onFace, &world, &normal));
  EXPECT_NEAR(onFace.x, 12.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(onFace.y, 7.0f, testkit::kChainedTolerance);
  expectNear(world, 12, 10, 7);
  expectNear(normal, 0, 1, 0);
  // A face whose frame maps every point to one: the start is the answer.
  wall->frame = engine::kZeroFrame3D;
  ASSERT_TRUE(nearestFacePoint(standing, wall, {12, -30, 7}, &onFace, &world, &normal));
  EXPECT_FLOAT_EQ(onFace.x, 20.0f);
  EXPECT_FLOAT_EQ(onFace.y, 10.0f);
  // No outline, no point.
  engine::freeItemList(&wall->outline);
  EXPECT_FALSE(nearestFacePoint(standing, wall, {0, 0, 0}, &onFace, &world, &normal));
}

TEST(PanelMateCodes, HingeLengthPromptsAndRefusedClicks) {
  EXPECT_FLOAT_EQ(hingeSearchLength(2, 3), 10.0f);
  EXPECT_FLOAT_EQ(hingeSearchLength(5, 6), 16.5f);
  EXPECT_FLOAT_EQ(hingeSearchLength(8, 8), 20.0f);
  const int32_t strings[19] = {25240, 25241, 25242, 25234, 25245, 25233, 25232, 25250, 25246, 25247,
                               25243, 25249, 25244, 25244, 25240, 25240, 25251, 25248, 25253};
  for (int32_t code = 0; code < 19; ++code) EXPECT_EQ(panelMatePromptString(code), strings[code]) << code;
  EXPECT_EQ(panelMatePromptString(-1), 25240);
  for (int32_t code = 0; code < 19; ++code) {
    const bool refused = code == 2 || code == 3 || code == 4 || code == 7 || code == 8 || code == 9 ||
                         code == 11 || code == 17 || code == 18;
    EXPECT_EQ(panelMateClickRefused(code), refused) << code;
  }
}

TEST_F(PanelMate, HingePreviewMarkersSideAndFrames) {
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  PanelMateState* state = scene->panelMate;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->hinge, 1);
  EXPECT_EQ(state->changed, 1);
  EXPECT_NEAR(state->markerCentre.x, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(state->markerCentre.y, 0.0f, testkit::kComputedTolerance);
  // h = 10, F = 10; the tab reaches 6.35 into the wall, its short side
  // (on the edge) 10 - 6.35 tan 15 = 8.2985 to either side.
  const std::vector<Point2D> tab = startPoints(state->tabMarker);
  const Point2D tabExpected[4] = {{10, 6.35f}, {30, 6.35f}, {28.2985f, 0}, {11.7015f, 0}};
  ASSERT_EQ(tab.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(tab[k].x, tabExpected[k].x, testkit::kChainedTolerance) << k;
    EXPECT_NEAR(tab[k].y, tabExpected[k].y, testkit::kChainedTolerance) << k;
  }
  // The slot: 20 along the hinge line y = 10 of the floor, 2 wide.
  EXPECT_NEAR(state->fixedPoint.x, 20.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(state->fixedPoint.y, 10.0f, testkit::kChainedTolerance);
  const std::vector<Point2D> slot = startPoints(state->slotMarker);
  const Point2D slotExpected[4] = {{10, 9}, {30, 9}, {30, 11}, {10, 11}};
  ASSERT_EQ(slot.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(slot[k].x, slotExpected[k].x, testkit::kChainedTolerance) << k;
    EXPECT_NEAR(slot[k].y, slotExpected[k].y, testkit::kChainedTolerance) << k;
  }
  // The wall stands on +z, against the floor's normal -z: side 1, the
  // frame lifted half a caliper toward the wall.
  EXPECT_EQ(state->side, 1);
  expectNear(state->fixedMateFrame.translation, 20, 10, 0.5f);
  expectNear(state->movingFaceFrame.translation, 0, 10, 0);

  // The same place again changes nothing; a click or a move does.
  state->changed = 0;
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  EXPECT_EQ(state->changed, 0);
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, true));
  EXPECT_EQ(state->changed, 1);
  state->changed = 0;
  // Near the end the marker keeps a half width from it.
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {38, 2}, false));
  EXPECT_EQ(state->changed, 1);
  EXPECT_NEAR(state->markerCentre.x, 30.0f, testkit::kComputedTolerance);
  // Standing on the other side of the floor: side 2.
  wall->frame.rotation = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  EXPECT_EQ(state->side, 2);
  expectNear(state->fixedMateFrame.translation, 20, 10, -0.5f);
}

TEST_F(PanelMate, HingePreviewRefusals) {
  // A 16 long edge in 1 mm boards: F = 8, short side 2 x (8 - 1.70).
  engine::freeItemList(&wall->outline);
  wall->outline = testkit::rectangle(0, 0, 16.0f, 20.0f, testkit::kMadeLineType);
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {8, 2}, false));
  const std::vector<Point2D> tab = startPoints(scene->panelMate->tabMarker);
  EXPECT_NEAR(tab[2].x - tab[3].x, 2.0f * (8.0f - 1.7015f), testkit::kChainedTolerance);
  // An edge no longer than h = 10.
  engine::freeItemList(&wall->outline);
  wall->outline = testkit::rectangle(0, 0, 10.0f, 20.0f, testkit::kMadeLineType);
  EXPECT_FALSE(previewPanelMate(&ws, standing, wall, lying, floor, {5, 2}, false));
  engine::freeItemList(&wall->outline);
  wall->outline = testkit::rectangle(0, 0, 40.0f, 20.0f, testkit::kMadeLineType);
  // Lifted 15 off the floor (beyond h), or tilted so that its end rises 2.5.
  wall->frame.translation = {0.0f, 10.0f, 15.0f};
  EXPECT_FALSE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  wall->frame.translation = {0.0f, 10.0f, 0.0f};
  const float rise = 2.5f / 40.0f;
  const float run = std::sqrt(1.0f - rise * rise);
  wall->frame.rotation = {{{run, 0, rise}, {0, 0, 1}, {0, -1, 0}}};
  EXPECT_FALSE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  // Lying on the floor instead of standing on it.
  wall->frame = engine::Frame3D{};
  EXPECT_FALSE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
}

TEST_F(PanelMate, EndFreesTheRecordAndClearsTheTool) {
  scene->dragMode = 3;
  EXPECT_FALSE(endPanelMate(&ws));
  EXPECT_EQ(scene->dragMode, 0);

  PanelMateState* state = panelMateRecord(scene, true);
  EXPECT_EQ(analysePanelMate(&ws), 0);  // no pair yet
  ASSERT_TRUE(previewPanelMate(&ws, standing, wall, lying, floor, {20, 3}, false));
  state->movingDesign = standing;
  state->fixedDesign = lying;
  state->movingFace = wall;
  state->fixedFace = floor;
  state->hinge = 1;
  EXPECT_EQ(analysePanelMate(&ws), 1);
  state->overlap = testkit::rectangle(0, 0, 5, 5, testkit::kMadeLineType);
  scene->matePreviewOn = 1;
  scene->dragMode = 3;
  EXPECT_TRUE(endPanelMate(&ws));
  EXPECT_EQ(scene->panelMate, nullptr);
  EXPECT_EQ(scene->matePreviewOn, 0);
  EXPECT_EQ(scene->dragMode, 0);

  // Through the front end: no view, nothing picked; the end answers
  // whether a first panel had been picked.
  uint8_t redraw = 7;
  EXPECT_EQ(engine::enginePanelMate(&ws, nullptr, 10, 10, 5.0f, 0, 0, &redraw), 0);
  EXPECT_EQ(redraw, 0);
  panelMateRecord(scene, true)->movingDesign = lying;
  EXPECT_TRUE(engine::engineEndPanelMate(&ws));
  EXPECT_FALSE(engine::engineEndPanelMate(&ws));
  panelMateRecord(scene, true);
  engine::engineCancelPanelMate(&ws);
  EXPECT_EQ(scene->panelMate, nullptr);
}

// The renderer's preview resources go back through the scene's display
// services when the record is cleared or freed, once each time.
TEST_F(PanelMate, ThePreviewResourcesGoBackThroughTheScenesDisplayServices) {
  static int released = 0;
  static DisplayReleaseServices display;
  display.releasePanelMateDisplay = [](PanelMateState* state) {
    ++released;
    EXPECT_TRUE(state->display[0] || state->display[1]);
  };
  released = 0;
  scene->display = &display;
  int resource = 0;
  PanelMateState* state = panelMateRecord(scene, true);
  state->display[0] = &resource;
  clearPanelMateState(displayServicesOf(scene), state);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(state->display[0], nullptr);
  clearPanelMateState(displayServicesOf(scene), state);  // nothing left to give back
  EXPECT_EQ(released, 1);
  state->display[1] = &resource;
  EXPECT_FALSE(endPanelMate(&ws));
  EXPECT_EQ(released, 2);
  scene->display = nullptr;
}

TEST_F(PanelMate, DragOutlineSnaps) {
  SnapHit hit;
  EXPECT_FALSE(snapToDragOutline(&ws, {10, 10}, &hit, 5.0f));
  engine::appendItem(&scene->dragElements, engine::makeLine({0, 0}, {50, 0}));
  engine::appendItem(&scene->dragElements, engine::makeLine({53, -20}, {53, 40}));
  // 3 from the first element's end: the end, though the second runs
  // through the position.
  ASSERT_TRUE(snapToDragOutline(&ws, {53, 0}, &hit, 5.0f));
  EXPECT_FLOAT_EQ(hit.point.x, 50.0f);
  EXPECT_FLOAT_EQ(hit.distance, 3.0f);
  EXPECT_FLOAT_EQ(hit.foot.x, 53.0f);
  // Near the first element's middle, then along it.
  ASSERT_TRUE(snapToDragOutline(&ws, {26, 2}, &hit, 5.0f));
  EXPECT_FLOAT_EQ(hit.point.x, 25.0f);
  EXPECT_FLOAT_EQ(hit.middle.x, 25.0f);
  ASSERT_TRUE(snapToDragOutline(&ws, {12, -4}, &hit, 5.0f));
  EXPECT_FLOAT_EQ(hit.point.x, 12.0f);
  EXPECT_FLOAT_EQ(hit.point.y, 0.0f);
  EXPECT_FLOAT_EQ(hit.end.x, 50.0f);
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
  EXPECT_FALSE(snapToDragOutline(&ws, {12, -6}, &hit, 5.0f));
  freeSceneDragElements(&ws);
  EXPECT_EQ(scene->dragElements, nullptr);
}

}  // namespace panel_mate_test
}  // namespace
}  // namespace fold
