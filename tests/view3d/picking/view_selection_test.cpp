// Selecting designs in the 3D view on two copies of the sample carton side
// by side: a click toggles the design under it, a design group is selected
// and deselected as a whole (the clicked design marked 1, the others 7 when
// the clicked number is asked for), hardware mode ignores ordinary designs,
// and a window over both designs of one group toggles the group once.
#include "view3d/picking/view_selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/face_finding.h"
#include "fold/hardware/bend_state.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/highlight_list.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/scene_pick.h"
#include "view3d/tools/bend_editing.h"
#include "fold/model/display_services.h"

namespace render {
namespace {
namespace view_selection_test {

class SelectTwoCartons : public ::testing::Test {
 protected:
  void SetUp() override {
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
      design->sourceDesign = design;
      if (design->caliper <= 0.0f) design->caliper = 0.5f;
      fold::appendSceneDesign(&ws, design);
      designs[i] = design;
      fold::FaceNodeOptions nodes;
      for (fold::Face* face = design->faces; face; face = face->nextFace) {
        face->frame = engine::Frame3D{};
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
    zoomCameraToFit(&ws, &camera, 400, 200, kFitDesigns, 5.0f);
  }

  void TearDown() override {
    for (fold::SceneDesign* design : designs) {
      fold::freeFaceDisplayData(fold::DisplayReleaseServices{}, scene->designs, design);
      fold::releaseFoundOutlines(design);
    }
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
  }

  // A window point on the design: a face centre that picks it.
  bool pointOn(const fold::SceneDesign* design, int32_t* x, int32_t* y) {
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

  void groupBoth() {
    fold::DesignGroup* group = fold::newDesignGroup();
    group->firstDesign = 1;
    group->lastDesign = 2;
    scene->designGroups = group;
  }

  engine::EngineContext flat{engine::engineServices()};
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* designs[2] = {nullptr, nullptr};
};

TEST_F(SelectTwoCartons, ClicksToggleTheDesignUnderThePointer) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[1], &x, &y));
  int32_t number = 0;
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, &number), kSelectAdded);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  EXPECT_EQ(mark(0), fold::kMarkNotSelected);
  EXPECT_EQ(scene->redrawRequested, 1);
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectRemoved);
  EXPECT_EQ(mark(1), fold::kMarkNotSelected);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_EQ(selectDesignAt(&ws, &view, -900, -900, 1.0f, false, nullptr), kSelectNothing);
  // Hardware mode passes over an ordinary design.
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, true, nullptr), kSelectNothing);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
}

TEST_F(SelectTwoCartons, AGroupIsSelectedAsAWhole) {
  groupBoth();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[0], &x, &y));
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectAdded);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, nullptr), kSelectRemoved);
  EXPECT_EQ(mark(0), fold::kMarkNotSelected);
  EXPECT_EQ(mark(1), fold::kMarkNotSelected);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  // Asking for the clicked number keeps the others of the group at 7.
  int32_t number = 0;
  EXPECT_EQ(selectDesignAt(&ws, &view, x, y, 1.0f, false, &number), kSelectAdded);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkReachedByMates);
}

TEST_F(SelectTwoCartons, AWindowTogglesTouchedDesignsAndEachGroupOnce) {
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, false), 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 399, 199, 0, 0, false), 1);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  groupBoth();
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, false), 1);
  EXPECT_EQ(mark(0), fold::kMarkSelected);
  EXPECT_EQ(mark(1), fold::kMarkSelected);
  // A window over only the second design still takes its whole group out.
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pointOn(designs[1], &x, &y));
  EXPECT_EQ(selectDesignsInRect(&ws, &view, x - 1, y - 1, x + 1, y + 1, false), 1);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_EQ(selectDesignsInRect(&ws, &view, -900, -900, -880, -880, false), 0);
  // Mesh mode touches only solid models: none here.
  EXPECT_EQ(selectDesignsInRect(&ws, &view, 0, 0, 399, 199, true), 0);
}

// A face of the first carton made to bend across a straight axis along y
// through (axisX, 0): region 1 up to 2 from it, region 2 up to 10.
class BendTwoCartons : public SelectTwoCartons {
 protected:
  void SetUp() override {
    SelectTwoCartons::SetUp();
    ASSERT_TRUE(pointOn(designs[0], &x, &y));
    fold::Mesh* mesh = nullptr;
    ASSERT_EQ(pickSceneDesign(&ws, &view, x, y, 1.0f, &mesh, &face, nullptr, nullptr), designs[0]);
    ASSERT_NE(face, nullptr);
    face->curved = 1;
    face->curveData = fold::newFaceCurve();
    ASSERT_LT(
        facePointAtViewPosition(view.view3d.camera, designs[0], face, float(x), float(y), nullptr, &under),
        1.0f);
  }
  void bendZones(float axisX) {
    fold::ensureCurveParams(face);
    face->curveParams->part1End = 2.0f;
    face->curveParams->part2End = 10.0f;
    face->curveData->axisPoint = {axisX, 0.0f};
    face->curveData->axisDirection = {0.0f, 1.0f};
  }
  // A click, then the display nodes made again as the next draw would.
  int32_t click(int32_t cx, int32_t cy) {
    const int32_t r = selectBendFaceAt(&ws, &view, cx, cy, 1.0f);
    fold::FaceNodeOptions nodes;
    for (fold::SceneDesign* d : designs)
      for (fold::Face* f = d->faces; f; f = f->nextFace)
        if (!fold::getFaceDisplayNode(scene->designs, d, f, nodes)) ADD_FAILURE() << "no display node";
    return r;
  }
  static int steps(const fold::StateSnapshot* s) {
    int n = 0;
    for (; s; s = s->next) ++n;
    return n;
  }
  int32_t x = 0, y = 0;
  fold::Face* face = nullptr;
  engine::Point2D under;
};

TEST_F(BendTwoCartons, ClicksToggleTheRegionUnderThePointer) {
  // Without bend parts the face bends as one region.
  EXPECT_EQ(click(x, y), 1);
  ASSERT_NE(scene->bendSelection, nullptr);
  EXPECT_EQ(scene->bendSelection->face, face);
  EXPECT_EQ(scene->bendSelection->regions, 1);
  EXPECT_EQ(scene->redrawRequested, 1);
  // The same region again leaves the face without a node.
  EXPECT_EQ(click(x, y), 0);
  EXPECT_EQ(scene->bendSelection, nullptr);

  // Five from the axis lies in the second region, then the first is added.
  bendZones(under.x - 5.0f);
  EXPECT_EQ(click(x, y), 1);
  EXPECT_EQ(scene->bendSelection->regions, 2);
  bendZones(under.x - 1.0f);
  EXPECT_EQ(click(x, y), 1);
  EXPECT_EQ(scene->bendSelection->regions, 3);
  EXPECT_EQ(scene->bendSelection->next, nullptr);
  // A flat face of the other carton, empty space and a negative y change
  // nothing.
  int32_t ox = 0, oy = 0;
  ASSERT_TRUE(pointOn(designs[1], &ox, &oy));
  EXPECT_EQ(click(ox, oy), 1);
  EXPECT_EQ(click(-400, 5), 1);
  EXPECT_EQ(click(x, -1), 1);
  EXPECT_EQ(scene->bendSelection->regions, 3);
  EXPECT_EQ(scene->bendSelection->next, nullptr);
}

// The hover shows the bendable face under the pointer, once; a flat face,
// empty space and the end of the tool take it away.
TEST_F(BendTwoCartons, TheHoverHighlightsOnlyABendableFace) {
  EXPECT_TRUE(highlightBendItemAt(&ws, &view, x, y, 1.0f));
  ASSERT_NE(scene->hovers, nullptr);
  EXPECT_EQ(scene->hovers->face, face);
  EXPECT_EQ(scene->hovers->design, designs[0]);
  EXPECT_EQ(scene->hovers->next, nullptr);
  EXPECT_EQ(scene->hoverCurrent, scene->hovers);
  EXPECT_EQ(scene->redrawRequested, 1);
  scene->redrawRequested = 0;
  EXPECT_FALSE(highlightBendItemAt(&ws, &view, x, y, 1.0f));
  EXPECT_EQ(scene->redrawRequested, 0);
  int32_t ox = 0, oy = 0;
  ASSERT_TRUE(pointOn(designs[1], &ox, &oy));
  EXPECT_TRUE(highlightBendItemAt(&ws, &view, ox, oy, 1.0f));
  EXPECT_EQ(scene->hovers, nullptr);
  EXPECT_EQ(scene->hoverCurrent, nullptr);
  EXPECT_FALSE(highlightBendItemAt(&ws, &view, -400, 5, 1.0f));
  EXPECT_TRUE(highlightBendItemAt(&ws, &view, x, y, 1.0f));
  EXPECT_TRUE(highlightBendItemAt(&ws, &view, -1, -1, 1.0f));
  EXPECT_EQ(scene->hovers, nullptr);
}

TEST_F(BendTwoCartons, OneDragBendsTheChosenRegionsInOneUndoStep) {
  constexpr float kPi = 3.14159265f;
  fold::appendBendSelection(designs[0], face, &scene->bendSelection)->regions = 2;
  // A face without bend parts reads flat: 180 degrees changes nothing and
  // records nothing.
  BendTool drag;
  EXPECT_FALSE(setBendAngle(&ws, &drag, kBendKeepShadow, 180.0f));
  EXPECT_EQ(face->curveParams, nullptr);
  EXPECT_EQ(scene->undoSteps, nullptr);

  // Two moves of one drag: the second region bends, one undo step holds
  // the face as it was (flat, no parts).
  EXPECT_TRUE(setBendAngle(&ws, &drag, kBendKeepShadow, 90.0f));
  ASSERT_NE(face->curveParams, nullptr);
  EXPECT_NEAR(face->curveParams->part2Angle, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part3Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_TRUE(setBendAngle(&ws, &drag, kBendFreeShadow, 45.0f));
  EXPECT_NEAR(face->curveParams->part2Angle, kPi / 4, testkit::kRoundingTolerance);
  ASSERT_EQ(steps(scene->undoSteps), 1);
  const fold::FaceState* recorded = scene->undoSteps->faceStates;
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->next, nullptr);
  EXPECT_EQ(recorded->face, face);
  EXPECT_EQ(recorded->faceNumber, fold::getFaceIndex(designs[0], face));
  EXPECT_NEAR(recorded->curveParams.part1Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_EQ(recorded->curveParams.part2Angle, 0.0f);
  EXPECT_EQ(scene->undoRecordingMode, fold::kUndoNotRecording);

  // A new drag to the angle it has records nothing more.
  BendTool next;
  EXPECT_FALSE(setBendAngle(&ws, &next, kBendKeepShadow, 45.0f));
  EXPECT_EQ(steps(scene->undoSteps), 1);
}

// A bend length sets each chosen region to the angle its width bends to
// (pi less width / length): region 1 is 2 wide and region 2 is 8, the
// third has no width of its own and closes to 179 degrees.
TEST_F(BendTwoCartons, ABendLengthBendsEachRegionByItsWidth) {
  constexpr float kPi = 3.14159265f;
  bendZones(0.0f);
  fold::appendBendSelection(designs[0], face, &scene->bendSelection)->regions = 3;
  BendTool drag;
  EXPECT_TRUE(setBendFromHardware(&ws, &drag, 4.0f));
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part2Angle, kPi - 2.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(steps(scene->undoSteps), 1);
  // The same length again changes nothing; a longer one within the drag
  // keeps its one step.
  BendTool again;
  EXPECT_FALSE(setBendFromHardware(&ws, &again, 4.0f));
  EXPECT_TRUE(setBendFromHardware(&ws, &drag, 16.0f));
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.125f, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part2Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  EXPECT_EQ(steps(scene->undoSteps), 1);
  // No length lays it flat; the third region bends to 179 degrees.
  scene->bendSelection->regions = 7;
  EXPECT_TRUE(setBendFromHardware(&ws, &drag, 0.001f));
  EXPECT_NEAR(face->curveParams->part1Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part3Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_TRUE(setBendFromHardware(&ws, &drag, 2.0f));
  EXPECT_NEAR(face->curveParams->part3Angle, 3.124139f, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part2Angle, 0.0f, 1e-6) << "8 / 2 turns past pi: closed";
  // A negative length bends the other way.
  EXPECT_TRUE(setBendFromHardware(&ws, &drag, -4.0f));
  EXPECT_NEAR(face->curveParams->part1Angle, -(kPi - 0.5f), testkit::kRoundingTolerance);
  EXPECT_EQ(steps(scene->undoSteps), 1);
}

TEST(HardwarePanels, PartsOfABendHandleAreAddedAsTwoPanelsAndTakenOut) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  fold::newScene3D(&ws.scene3d);
  fold::Scene3D* scene = fold::sceneOf(ws.scene3d);
  fold::SceneDesign* plain = fold::newDesign3D();
  fold::SceneDesign* handle = fold::newDesign3D();
  fold::appendSceneDesign(&ws, plain);
  fold::appendSceneDesign(&ws, handle);
  fold::SolidModel* model = fold::newSceneModel(&ws);
  model->kind = fold::kBendHandleKind;
  fold::Mesh* meshes[4];
  for (int i = 3; i >= 0; --i) {
    meshes[i] = fold::newMesh();
    meshes[i]->nextMesh = model->meshes;
    model->meshes = meshes[i];
  }
  handle->solidModel = model;
  const auto& list = scene->hardwareSelection;
  const auto only = [&](int16_t first, int16_t second) {
    return list.size() == 1 && list[0].design == handle && list[0].bendIndex == first &&
           list[0].secondBendIndex == second;
  };

  EXPECT_EQ(selectHardwarePanel(&ws, plain, meshes[1], 0), kSelectNothing);
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[3], 0), kSelectNothing);  // slot 4 is no panel
  EXPECT_TRUE(list.empty());
  // Slots 1 to 3 are panels 1 to 3.
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[1], 0), kSelectAdded);
  EXPECT_TRUE(only(2, 0));
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[2], 0), kSelectAdded);
  EXPECT_TRUE(only(2, 3));
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[2], 0), kSelectRemoved);
  EXPECT_TRUE(only(2, 0));
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[0], 0), kSelectAdded);
  EXPECT_TRUE(only(2, 1));
  // The first panel taken out: the second moves up.
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[1], 0), kSelectRemoved);
  EXPECT_TRUE(only(1, 0));
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[0], 0), kSelectRemoved);
  EXPECT_TRUE(list.empty());
  // A single bend handle's panels are slots 2 to 4.
  model->kind = fold::kSingleBendHandleKind;
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[0], 0), kSelectNothing);
  EXPECT_EQ(selectHardwarePanel(&ws, handle, meshes[3], 0), kSelectAdded);
  EXPECT_TRUE(only(3, 0));

  handle->solidModel = nullptr;
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

}  // namespace view_selection_test
}  // namespace
}  // namespace render
