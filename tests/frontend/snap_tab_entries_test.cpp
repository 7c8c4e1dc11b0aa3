// The tab-into-slot entries with the installed pickers, finders and fitting
// on two boards 0.5 thick lying flat under a camera looking straight down
// at 2 pixels a millimetre (picture 200 x 200 round (50, -10), world y up
// the picture): board T has a tab 16 wide and 8 deep out of its bottom edge
// (x 12 to 28, y 0 to -8), board S a slot 16 long and 1 wide through it
// round (80, -20). The fit stands the tab up through the slot: the tab's
// root middle (20, 0) goes to the slot's middle less half the board's
// thickness along S's normal, its tip 8 further along that normal, and its
// root (x 12 to 28) along the slot, worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/mating/snap_state.h"
#include "fold/mating/snap_tool.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "frontend/mate_tool_entries.h"
#include "render/drawing/render_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace snap_tab_entries_test {

int countSteps(const fold::Scene3D* scene) {
  int n = 0;
  for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

class SnapTabEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(&ws);
    tabbed = board(testkit::polygon({{0, 0}, {12, 0}, {12, -8}, {28, -8}, {28, 0}, {40, 0}, {40, 30}, {0, 30}}));
    notched = board(testkit::polygon({{60, -40}, {100, -40}, {100, -10}, {60, -10}}));
    Loop* slot = newLoop();
    slot->items = testkit::polygon({{72, -20.5f}, {88, -20.5f}, {88, -19.5f}, {72, -19.5f}});
    notched->faces->holes = slot;
    Camera& camera = view.view3d.camera;
    camera.pictureWidth = 200;
    camera.pictureHeight = 200;
    camera.distance = 100.0f;
    camera.fieldOfView = 2.0f * std::atan(0.5f);  // 100 mm across the picture's height
    camera.perspectiveOn = 0;
    camera.eye = {50.0f, -10.0f, 100.0f};
    camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    camera.viewFrame.translation = {-50.0f, 100.0f, 10.0f};
  }
  void TearDown() override {
    engineEndSnapTabSlot(&ws);
    for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      fold::freeFaceDisplayData(render::foldDisplayServices(), scene->designs, d);
      for (fold::Face* f = d->faces; f; f = f->nextFace) {
        freeLoopList(&f->holes);
        freeItemTree(&f->outlineSection);
        freeItemList(&f->outline);
      }
    }
    releaseWorkspace(&ws);
  }
  fold::SceneDesign* board(Item* outline) {
    fold::SceneDesign* design = fold::newDesign3D();
    design->caliper = 0.5f;
    design->sourceDesign = design;
    design->masterDesign = design;
    fold::appendSceneDesign(&ws, design);
    fold::Face* face = fold::newFace();
    design->faces = face;
    design->baseFace = face;
    face->frame = Frame3D{};
    face->outline = outline;
    Item* copy = copyItemList(outline);
    buildItemTree(&copy, 1, &face->outlineSection);
    freeItemList(&copy);
    fold::FaceNodeOptions nodes;
    EXPECT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
    return design;
  }
  // The pixel of a world point on the boards' plane (world y up the
  // picture).
  static int px(float x) { return static_cast<int>(std::lround(100 + 2 * (x - 50))); }
  static int py(float y) { return static_cast<int>(std::lround(100 - 2 * (y + 10))); }
  int32_t snap(int32_t testOnly, float x, float y, uint8_t* redraw = nullptr) {
    uint8_t ignored = 0;
    uint8_t plies = 0;
    return engineSnapTabSlot(&ws, &view, nullptr, nullptr, testOnly, 5.0f, px(x), py(y),
                             redraw ? redraw : &ignored, &plies, 0);
  }

  EngineContext ws{engine::engineServices()};
  EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* tabbed = nullptr;
  fold::SceneDesign* notched = nullptr;
};

// The world point of a flat point of the board's face.
Point3D worldOf(const fold::SceneDesign* design, Point2D p) {
  Point3D out;
  transformPoint2DTo3D(p, design->faces->frame, &out);
  return out;
}

TEST_F(SnapTabEntries, TheTabIsFittedIntoTheSlotAsOneUndoStep) {
  // Hovering the tab offers it; nothing under the cursor far away.
  uint8_t redraw = 0;
  EXPECT_EQ(snap(1, 20, -4, &redraw), fold::kSnapCandidate);
  EXPECT_EQ(redraw, 1);
  EXPECT_EQ(snap(1, 20, 25), fold::kSnapNothingNear);
  // The first click takes the tab and selects its board.
  EXPECT_EQ(snap(0, 20, -4), fold::kSnapCandidate);
  EXPECT_EQ(tabbed->state[fold::kStateSelection], 1);
  EXPECT_EQ(notched->state[fold::kStateSelection], 0);
  // The tab's own board again: the second pick must lie on the other side.
  EXPECT_EQ(snap(0, 20, -4), fold::kSnapOtherSide);
  // Over the slot the fit is previewed; the widths agree.
  EXPECT_EQ(snap(1, 80, -20), fold::kSnapFits);
  EXPECT_EQ(scene->copyMode, fold::kSnapPreviewMode);
  float tab = 0, slot = 0;
  engineSnapWidths(&ws, &tab, &slot);
  EXPECT_NEAR(tab, 16.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(slot, 16.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(tabbed->faces->frame.translation.x, 0.0f, 1e-6f);  // only previewed
  // The second click fits it as one undo step.
  EXPECT_EQ(snap(0, 80, -20), fold::kSnapFits);
  EXPECT_EQ(countSteps(scene), 1);
  const Point3D root = worldOf(tabbed, {20, 0});
  const Point3D tip = worldOf(tabbed, {20, -8});
  const Point3D left = worldOf(tabbed, {12, 0});
  const Point3D right = worldOf(tabbed, {28, 0});
  EXPECT_NEAR(root.x, 80.0f, engine::kPointTolerance);
  EXPECT_NEAR(root.y, -20.0f, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(root.z), 0.25f, engine::kPointTolerance);
  EXPECT_NEAR(tip.x, 80.0f, engine::kPointTolerance);
  EXPECT_NEAR(tip.y, -20.0f, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(tip.z - root.z), 8.0f, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(right.x - left.x), 16.0f, engine::kPointTolerance);
  EXPECT_NEAR(right.y - left.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(right.z - left.z, 0.0f, engine::kPointTolerance);
  // The slotted board stays.
  EXPECT_NEAR(notched->faces->frame.translation.x, 0.0f, 1e-6f);
  // Another alignment replaces the fit in the same step and puts the root
  // back at the slot; stepping back restores the first.
  if (engineStepSnapAlignment(&ws, 1) == 1) {
    EXPECT_EQ(countSteps(scene), 1);
    EXPECT_NEAR(worldOf(tabbed, {20, 0}).x, 80.0f, engine::kPointTolerance);
    EXPECT_EQ(engineStepSnapAlignment(&ws, -1), 1);
    const Point3D again = worldOf(tabbed, {20, -8});
    EXPECT_NEAR(again.z, tip.z, engine::kPointTolerance);
  }
  // The end frees the snap and the selection.
  engineEndSnapTabSlot(&ws);
  EXPECT_EQ(fold::snapStateOf(scene), nullptr);
  EXPECT_EQ(tabbed->state[fold::kStateSelection], 0);
  // Without a snap the step finds nothing to switch.
  EXPECT_EQ(engineStepSnapAlignment(&ws, 1), 0);
}

}  // namespace snap_tab_entries_test
}  // namespace
}  // namespace engine
