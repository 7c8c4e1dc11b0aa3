// Selecting designs in the 3D view on two copies of the sample carton side
// by side: a click toggles the design under it, a design group is selected
// and deselected as a whole (the clicked design marked 1, the others 7 when
// the clicked number is asked for), hardware mode ignores ordinary designs,
// and a window over both designs of one group toggles the group once.
#include "render/picking/view_selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/scene_extents.h"
#include "render/camera/camera_fitting.h"
#include "render/camera/projection.h"
#include "render/picking/scene_pick.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace render {
namespace {

// Holds two workspaces: flat keeps the carton as read from the stream, and ws keeps the 3D scene
// whose two designs are both folded out of flat's one section. Every test gets its own fixture, so
// marks and groups set by one test do not reach the next. The tests rely on the list order:
// designs[0] is number 1 in the scene and designs[1] is number 2.
class SelectTwoCartons : public ::testing::Test {
 protected:
  void SetUp() override {
    fold::installSceneDesignServices();
    // The reader and item stream state is global and outlives a workspace, so it is put back to
    // its defaults before the carton is read, and the reader's again in TearDown.
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&flat);
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::FileLayer fl;
    engine::restoreDesign(fl, &flat, options, restore);
    // A failed restore shows up as text in the layer's status, so an empty text is what lets the
    // set-up go on.
    ASSERT_EQ(fl.status.trimmed(), "");
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    for (int i = 0; i < 2; ++i) {
      fold::SceneDesign* design = fold::newDesign3D();
      fold::FaceFindRequest request;
      request.scene = &flat;
      request.workspace = &flat;
      request.section = flat.root;
      request.design = design;
      ASSERT_EQ(fold::findFaces(request).status, fold::kFacesFound);
      // Each copy is its own source, although both come from the same flat section.
      design->sourceDesign = design;
      // A caliper read from the carton is kept; only one that is zero or negative becomes 0.5.
      if (design->caliper <= 0.0f) design->caliper = 0.5f;
      fold::appendSceneDesign(&ws, design);
      designs[i] = design;
      fold::FaceNodeOptions nodes;
      for (fold::Face* face = design->faces; face; face = face->nextFace) {
        face->frame = engine::Frame3D{};
        // The loop index gives the offset: the faces of designs[0] stay at x 0 and those of
        // designs[1] move to x 600, so a window point can belong to one copy alone.
        face->frame.translation.x = 600.0f * static_cast<float>(i);  // side by side, well apart
        ASSERT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
      }
    }
    engine::Camera& camera = view.view3d.camera;
    camera = engine::Camera{};
    camera.perspectiveOn = 0;
    camera.azimuth = 0.3f;
    camera.elevation = 1.2f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.pictureWidth = 400;
    camera.pictureHeight = 200;
    // The fit comes last because it needs both designs in the scene and at their final places. Its
    // 400 by 200 matches the picture size above, which makes 0, 0 to 399, 199 the whole picture in
    // the window test.
    zoomCameraToFit(&ws, &camera, 400, 200, kFitDesigns, 5.0f);
  }

  void TearDown() override {
    // This loop reads scene->designs, so it has to run before the scene is freed below.
    for (fold::SceneDesign* design : designs) {
      fold::freeFaceDisplayData(scene->designs, design);
      fold::releaseFoundOutlines(design);
    }
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
  }

  // A window point on the design: a face centre that picks it.
  bool pointOn(const fold::SceneDesign* design, int32_t* x, int32_t* y) {
    // Being projected is not enough, since another face may lie in front of a centre. Each centre
    // is therefore picked again at its rounded pixel, and the first that gives back this design
    // wins. On false, x and y hold the last centre tried.
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      float sx = 0, sy = 0;
      projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
      *x = static_cast<int32_t>(std::lround(sx));
      *y = static_cast<int32_t>(std::lround(sy));
      if (pickSceneDesign(&ws, &view, *x, *y, 1.0f, nullptr, nullptr, nullptr, nullptr) == design)
        return true;
    }
    return false;
  }

  int16_t mark(int i) const { return designs[i]->state[fold::kStateSelection]; }

  // Group bounds are design numbers counted from 1 and both ends are included, so 1 to 2 covers
  // designs[0] and designs[1].
  void groupBoth() {
    fold::DesignGroup* group = fold::newDesignGroup();
    group->firstDesign = 1;
    group->lastDesign = 2;
    scene->designGroups = group;
  }

  engine::EngineContext flat;
  engine::EngineContext ws;
  engine::EngineView view;
  // Points into ws.scene3d and is valid only until TearDown frees that scene.
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* designs[2] = {nullptr, nullptr};
};

TEST_F(SelectTwoCartons, ClicksToggleTheDesignUnderThePointer) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[1], &x, &y));
  int32_t number = 0;
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, &number), kSelectAdded);
  // The reported number counts from 1, so the design at index 1 comes back as 2.
  EXPECT_EQ(number, 2);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  EXPECT_EQ(mark(0), fold::kMarkNotSelected);
  EXPECT_EQ(scene->redrawRequested, 1);
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectRemoved);
  EXPECT_EQ(mark(1), fold::kMarkNotSelected);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  // The point lies outside the 400 by 200 picture, so no design is under it.
  EXPECT_EQ(selectDesignAt(&ws, &view, -900, -900, 1.0f, false, nullptr), kSelectNothing);
  // Hardware mode passes over an ordinary design.
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, true, nullptr), kSelectNothing);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
}

TEST_F(SelectTwoCartons, AGroupIsSelectedAsAWhole) {
  groupBoth();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[0], &x, &y));
  // With no number asked for, the clicked design and its partner get the same mark.
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectAdded);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectRemoved);
  EXPECT_EQ(mark(0), fold::kMarkNotSelected);
  EXPECT_EQ(mark(1), fold::kMarkNotSelected);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  // Asking for the clicked number keeps the others of the group at 7.
  int32_t number = 0;
  // The click adds again because the one before it emptied the selection; on a selected group it
  // would remove.
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, &number), kSelectAdded);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkReachedByMates);
}

TEST_F(SelectTwoCartons, AWindowTogglesTouchedDesignsAndEachGroupOnce) {
  // No group exists yet, so both designs are toggled singly. The result is 1 with two designs
  // changed, so it is not a count of designs.
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, false), 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  // The same window with its corners swapped: it must touch the same designs, and this second pass
  // deselects them.
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 399, 199, 0, 0, false), 1);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  groupBoth();
  // Both members lie in the window. Toggling the group once per member would select it and then
  // deselect it again, leaving both marks off.
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, false), 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  // A window over only the second design still takes its whole group out.
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[1], &x, &y));
  // The window reaches one pixel to each side of a point known to pick designs[1].
  EXPECT_EQ(selectDesignsInRect(&ws, &view, x - 1, y - 1, x + 1, y + 1, false), 1);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_EQ(selectDesignsInRect(&ws, &view, -900, -900, -880, -880, false), 0);
  // Mesh mode touches only solid models: none here.
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, true), 0);
}

}  // namespace
}  // namespace render
