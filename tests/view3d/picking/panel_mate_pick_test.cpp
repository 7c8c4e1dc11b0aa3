// The panel-mate pick on two boards lying flat over each other under a
// camera looking straight down: which board moves, when they are close
// enough to mate, and the codes for boards that cannot be mated.
#include "view3d/picking/panel_mate_pick.h"

#include <gtest/gtest.h>

#include "engine/base/bounding_box.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/mating/panel_mate.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace render {
namespace {
namespace panel_mate_pick_test {

class PanelMatePick : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(&ws);
    lower = board(testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType), 0.0f);
    upper = board(testkit::rectangle(10, 5, 50, 25, testkit::kMadeLineType), 3.0f);
    engine::Camera& camera = view.view3d.camera;
    camera.pictureWidth = 200;
    camera.pictureHeight = 200;
    camera.distance = 100.0f;
    camera.fieldOfView = 1.0471976f;
    camera.eye = {20.0f, 15.0f, 100.0f};
    camera.perspectiveOn = 1;
    camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    camera.viewFrame.translation = {-20.0f, 100.0f, -15.0f};
  }
  void TearDown() override {
    for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      fold::freeFaceDisplayData(fold::DisplayReleaseServices{}, scene->designs, d);
      for (fold::Face* f = d->faces; f; f = f->nextFace) {
        engine::freeItemTree(&f->outlineSection);
        engine::freeItemList(&f->outline);
      }
    }
    engine::releaseWorkspace(&ws);
  }

  // A one-face board of 1 mm lying at the height z.
  fold::SceneDesign* board(engine::Item* outline, float z) {
    fold::SceneDesign* design = fold::newDesign3D();
    design->caliper = 1.0f;
    design->sourceDesign = design;
    fold::appendSceneDesign(&ws, design);
    fold::Face* face = fold::newFace();
    design->faces = face;
    design->baseFace = face;
    design->baseFaceNumber = 1;
    face->frame = engine::Frame3D{};
    face->frame.translation.z = z;
    face->outline = outline;
    engine::Item* copy = engine::copyItemList(outline);
    engine::buildItemTree(&copy, 1, &face->outlineSection);
    engine::freeItemList(&copy);
    fold::FaceNodeOptions nodes;
    EXPECT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
    return design;
  }

  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* lower = nullptr;
  fold::SceneDesign* upper = nullptr;
};

TEST_F(PanelMatePick, NearBoardsMateAndFarOnesDoNot) {
  uint8_t changed = 0;
  // The cursor over both boards at (30, 15): the upper board is nearer
  // the eye and moves.
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 0, &changed),
            fold::kPanelMateReady);
  EXPECT_EQ(changed, 1);
  const fold::PanelMateState* state = scene->panelMate;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->movingDesign, upper);
  EXPECT_EQ(state->fixedDesign, lower);
  EXPECT_EQ(state->movingFace, upper->faces);
  EXPECT_EQ(state->fixedFace, lower->faces);
  // The overlap: x 10 to 40, y 5 to 25.
  ASSERT_NE(state->overlap, nullptr);
  engine::BoundingBox box;
  engine::itemListBox(state->overlap, &box);
  EXPECT_NEAR(box.xmin, 10.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 40.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymin, 5.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax, 25.0f, testkit::kChainedTolerance);
  // Hovering again changes nothing.
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 0, &changed),
            fold::kPanelMateReady);
  EXPECT_EQ(changed, 0);
  // Edge mates only: the parallel boards give the current answer, no
  // preview.
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateHingeOnly, 0, &changed),
            fold::kPanelMateSelect);
  EXPECT_EQ(scene->panelMate->movingFace, nullptr);
  EXPECT_EQ(scene->panelMate->overlap, nullptr);

  // 13 apart is beyond max(12, 2 x 2).
  upper->faces->frame.translation.z = 13.0f;
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 0, &changed),
            fold::kPanelMateTooFar);
  EXPECT_EQ(scene->panelMate->movingDesign, upper);
  EXPECT_EQ(scene->panelMate->movingFace, nullptr);
}

TEST_F(PanelMatePick, BoardsThatCannotBeMated) {
  uint8_t changed = 0;
  // Only the lower board under the cursor at (5, 15).
  EXPECT_EQ(panelMatePick(&ws, &view, 74, 100, 3.0f, fold::kPanelMateEither, 0, &changed),
            fold::kPanelMateSelect);
  EXPECT_EQ(scene->panelMate->movingDesign, lower);
  // Nothing under the cursor.
  EXPECT_EQ(panelMatePick(&ws, &view, 2, 2, 3.0f, fold::kPanelMateEither, 0, &changed),
            fold::kPanelMateSelect);
  EXPECT_EQ(scene->panelMate->movingDesign, nullptr);
  // A tear-apart design on top.
  upper->state[15] = 1;
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateEither, 1, &changed),
            fold::kPanelMateTearDesign);
  upper->state[15] = 0;
  // The same panel twice (one display node): 18, and a click makes nothing.
  fold::FaceDisplayNode* own = lower->faces->displayNode;
  lower->faces->displayNode = upper->faces->displayNode;
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 1, &changed),
            fold::kPanelMateSamePanel);
  lower->faces->displayNode = own;
  EXPECT_TRUE(fold::endPanelMate(&ws));
  EXPECT_EQ(scene->panelMate, nullptr);
  EXPECT_EQ(panelMatePick(&ws, nullptr, 117, 100, 3.0f, 0, 0, &changed), 0);
}

TEST_F(PanelMatePick, ClickLaysTheUpperBoardOnTheLower) {
  uint8_t changed = 0;
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 1, &changed),
            fold::kPanelMateReady);
  EXPECT_EQ(changed, 1);
  // One caliper above the lower board (half of each), level, where it was
  // in x and y.
  const engine::Frame3D& frame = upper->faces->frame;
  EXPECT_NEAR(frame.translation.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(frame.translation.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(frame.translation.z, 1.0f, engine::kPointTolerance);
  EXPECT_NEAR(frame.rotation[2][2], 1.0f, testkit::kRoundingTolerance);
  ASSERT_NE(lower->mates, nullptr);
  EXPECT_EQ(lower->mates->partner, upper->mates);
  // Hovering again: the two are mated now.
  EXPECT_EQ(panelMatePick(&ws, &view, 117, 100, 3.0f, fold::kPanelMateFlatOnly, 0, &changed),
            fold::kPanelMateAlreadyMated);
  EXPECT_TRUE(fold::endPanelMate(&ws));
}

}  // namespace panel_mate_pick_test
}  // namespace
}  // namespace render
