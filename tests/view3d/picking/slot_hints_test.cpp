// Slot hints and the designs under the cursor on boards 0.5 thick lying
// flat under a camera looking straight down at 2 pixels a millimetre
// (picture 400 x 200 round (80, 20), world y up the picture): the boards of
// the tab-into-slot scene, board A x 0 to 60, y 0 to 40 with a slot 0.5 wide
// cut 20 deep into its bottom edge (x 29.75 to 30.25), board B x 100 to 160
// with one cut 20 deep into its top edge (x 129.75 to 130.25). Expected
// points are worked by hand from that geometry.
#include "view3d/picking/slot_hints.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lines.h"
#include "render/drawing/render_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "fold/mating/pick_geometry.h"
#include "view3d/camera/projection.h"

namespace render {
namespace {
namespace slot_hints_test {

using engine::Point2D;

constexpr float kTolerance = 5.0f;
constexpr float kNoDepthTest = 1e10f;

class SlotBoards : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(&ws);
    first = board(testkit::polygon({{0, 0}, {29.75f, 0}, {29.75f, 20}, {30.25f, 20}, {30.25f, 0}, {60, 0},
                                    {60, 40}, {0, 40}}));
    second = board(testkit::polygon({{100, 0}, {160, 0}, {160, 40}, {130.25f, 40}, {130.25f, 20},
                                     {129.75f, 20}, {129.75f, 40}, {100, 40}}));
    engine::Camera& c = view.view3d.camera;
    c.pictureWidth = 400;
    c.pictureHeight = 200;
    c.distance = 100.0f;
    c.fieldOfView = 2.0f * std::atan(0.5f);  // 100 mm across the picture's height
    c.perspectiveOn = 0;
    c.eye = {80.0f, 20.0f, 100.0f};
    c.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    c.viewFrame.translation = {-80.0f, 100.0f, -20.0f};
  }
  void TearDown() override {
    for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      fold::freeFaceDisplayData(render::foldDisplayServices(), scene->designs, d);
      for (fold::Face* f = d->faces; f; f = f->nextFace) {
        engine::freeItemTree(&f->outlineSection);
        engine::freeItemList(&f->outline);
      }
    }
    engine::releaseWorkspace(&ws);
  }
  fold::SceneDesign* board(engine::Item* outline) {
    fold::SceneDesign* design = fold::newDesign3D();
    design->caliper = 0.5f;
    design->sourceDesign = design;
    design->masterDesign = design;
    fold::appendSceneDesign(&ws, design);
    fold::Face* face = fold::newFace();
    design->faces = face;
    design->baseFace = face;
    face->frame = engine::Frame3D{};
    face->outline = outline;
    engine::Item* copy = engine::copyItemList(outline);
    engine::buildItemTree(&copy, 1, &face->outlineSection);
    engine::freeItemList(&copy);
    fold::FaceNodeOptions nodes;
    EXPECT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
    return design;
  }
  const engine::Camera& camera() const { return view.view3d.camera; }
  // The pixel of a point of the boards' plane.
  static int32_t px(float x) { return static_cast<int32_t>(std::lround(200 + 2 * (x - 80))); }
  static int32_t py(float y) { return static_cast<int32_t>(std::lround(100 - 2 * (y - 20))); }

  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* first = nullptr;
  fold::SceneDesign* second = nullptr;
};

TEST_F(SlotBoards, TheCameraPutsTheBoardsWhereTheTestsExpect) {
  float sx = 0, sy = 0;
  (void)projectToScreen(camera(), nullptr, {30.0f, 10.0f, 0.25f}, &sx, &sy);
  EXPECT_NEAR(sx, 100.0f, 0.01f);
  EXPECT_NEAR(sy, 120.0f, 0.01f);
}

TEST_F(SlotBoards, TheSlotSideUnderTheCursorIsTheHintAndItsMiddleTheSnapPoint) {
  SlotHint table[kMaxSlotHints];
  // Half a pixel left of the first slot's left side, half-way down it.
  const int32_t n = findSlotHints(&ws, camera(), kTolerance, kNoDepthTest, px(29.5f), py(10), false, table);
  ASSERT_EQ(n, 1);  // the other board's sphere lies far from the cursor
  const SlotHint& h = table[0];
  EXPECT_EQ(h.design, first);
  EXPECT_EQ(h.face, first->faces);
  EXPECT_EQ(h.hit, 1);
  EXPECT_NEAR(h.start.x, 29.75f, engine::kPointTolerance);
  EXPECT_NEAR(h.end.x, 29.75f, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(h.end.y - h.start.y), 20.0f, engine::kPointTolerance);
  testkit::expectNear(h.snapPoint, Point2D{29.75f, 10.0f});
  EXPECT_LT(h.distance, 1.5f);
  EXPECT_EQ(h.hasReference, 0);

  // The pick takes it onto the board surface facing the eye (z 0.25).
  SnapResult pick;
  ASSERT_EQ(pickSlotHint(&ws, camera(), px(29.5f), py(10), kTolerance, kNoDepthTest, &pick), 1);
  EXPECT_EQ(pick.design, first);
  EXPECT_EQ(pick.face, first->faces);
  EXPECT_NEAR(pick.hit.worldX, 29.75f, engine::kPointTolerance);
  EXPECT_NEAR(pick.hit.worldY, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(pick.hit.worldZ, 0.25f, engine::kPointTolerance);
  EXPECT_EQ(pick.start.worldX, pick.hit.worldX);
  // The second board's slot end from its own side.
  SlotHint other[kMaxSlotHints];
  ASSERT_EQ(findSlotHints(&ws, camera(), kTolerance, kNoDepthTest, px(130.5f), py(21), true, other), 1);
  EXPECT_EQ(other[0].design, second);
  testkit::expectNear(other[0].snapPoint, Point2D{130.25f, 20.0f});
}

TEST_F(SlotBoards, NothingNearOrEveryEdgeTooDeepGivesNoHint) {
  SlotHint table[kMaxSlotHints];
  EXPECT_EQ(findSlotHints(&ws, camera(), kTolerance, kNoDepthTest, px(15), py(30), false, table), 0);
  SnapResult pick;
  EXPECT_EQ(pickSlotHint(&ws, camera(), px(15), py(30), kTolerance, kNoDepthTest, &pick), 0);
  // A depth limit of 0 or less: no edge lies nearer than 1.2 times it.
  EXPECT_EQ(findSlotHints(&ws, camera(), kTolerance, 0.0f, px(29.5f), py(10), false, table), 0);
  // A limit beyond the board keeps it; one well before it hides it.
  EXPECT_EQ(findSlotHints(&ws, camera(), kTolerance, 200.0f, px(29.5f), py(10), false, table), 1);
  EXPECT_EQ(findSlotHints(&ws, camera(), kTolerance, 50.0f, px(29.5f), py(10), false, table), 0);
}

TEST_F(SlotBoards, AtMostSixEdgeHintsAreKept) {
  // Six more boards on the first one: seven faces with an edge under the
  // cursor.
  for (int k = 0; k < 6; ++k)
    (void)board(testkit::polygon({{0, 0}, {29.75f, 0}, {29.75f, 20}, {30.25f, 20}, {30.25f, 0}, {60, 0},
                                  {60, 40}, {0, 40}}));
  SlotHint table[kMaxSlotHints + 1];
  table[kMaxSlotHints].design = nullptr;
  EXPECT_EQ(findSlotHints(&ws, camera(), kTolerance, kNoDepthTest, px(29.5f), py(10), false, table),
            kMaxSlotHints);
  EXPECT_EQ(table[kMaxSlotHints].design, nullptr);
}

TEST_F(SlotBoards, AHintOnASelectedDesignIsIgnoredWhileMoving) {
  first->state[fold::kStateSelection] = 1;
  SnapResult pick;
  for (int16_t mode : {1, 3, 5}) {
    scene->copyMode = mode;
    EXPECT_EQ(pickSlotHint(&ws, camera(), px(29.5f), py(10), kTolerance, kNoDepthTest, &pick), 0) << mode;
  }
  scene->copyMode = 7;
  EXPECT_EQ(pickSlotHint(&ws, camera(), px(29.5f), py(10), kTolerance, kNoDepthTest, &pick), 1);
}

TEST_F(SlotBoards, AMarkedLineOnTheFaceBeatsTheEdgesWhenNoEdgeIsNear) {
  // A middle-plane line across the first board, far from its edges.
  fold::appendFaceLine(&scene->faceLines[1], first, first->faces, {10, 30}, {50, 30}, fold::kMiddlePlaneLine);
  SlotHint table[kMaxSlotHints];
  ASSERT_EQ(findSlotHints(&ws, camera(), kTolerance, kNoDepthTest, px(49), py(30), false, table), 1);
  EXPECT_EQ(table[0].midLine, 1);
  EXPECT_EQ(table[0].hit, 1);
  testkit::expectNear(table[0].snapPoint, Point2D{50, 30});
}

TEST_F(SlotBoards, TheDesignWhoseBoxHandleIsNearestIsPicked) {
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) d->displayFlag = 1;
  float distance = 0;
  int32_t handle = -1;
  // The box corner (160, 40) of the second board, 2 pixels off.
  EXPECT_EQ(pickDesignAtCursor(&ws, camera(), px(160) + 2, py(40), kTolerance, &distance, &handle), second);
  EXPECT_NEAR(distance, 2.0f, 0.6f);
  EXPECT_EQ(pickDesignAtCursor(&ws, camera(), px(160) + 2, py(40), 0.0f, &distance, &handle), nullptr);
  EXPECT_EQ(pickDesignAtCursor(&ws, camera(), px(80), py(20), kTolerance, &distance, &handle), nullptr);
  Point2D points[fold::kBoxHandlesWithCentres];
  int32_t count = -1;
  EXPECT_EQ(selectionBoxScreenPoints(&ws, camera(), points, &count), 0);
  EXPECT_EQ(count, 0);
}

}  // namespace slot_hints_test
}  // namespace
}  // namespace render
