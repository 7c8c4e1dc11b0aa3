// The base face of scene designs: new designs laid flat with the camera
// fitted, unusable designs dropped, the dialog's preview picks as one undo
// step, and the saved view of the load workspace.
#include "fold/designs/base_face.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/camera_view.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/scene3d.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace base_face_test {

// The angle of a fold that lies flat, in radians.
constexpr float kPi = 3.1415927f;
// 30 degrees in radians, the value the camera's angles and field of view are reset to.
constexpr float kThirty = 0.5235988f;

class BaseFace : public testing::SceneFixture {
 protected:
  // The pending designs and the preview picks are held outside the scene object, so they are
  // cleared here lest one test's designs show up in the next.
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    freeBaseFacePreview();
    // The fit to the view is the renderer's: without it the status says so.
    engine::engineStatus().statusCode.clear();
  }
  // The call as made once designs have been added: it has a view whose camera can be fitted, and
  // no face is named, so setBaseFace has to settle on one itself.
  bool afterAdding(SceneDesign* design, bool restored = false) {
    return setBaseFace(ws(), &view, design, nullptr, false, restored, 0, false, kBaseFaceAfterAdding, nullptr);
  }
  // The call as the dialog makes it: a named face and no view, so no camera is touched. The type
  // tells a preview pick from the final OK.
  bool pick(SceneDesign* design, Face* face, int32_t type = kBaseFacePreview) {
    return setBaseFace(ws(), nullptr, design, face, false, false, 0, false, type, nullptr);
  }
  engine::EngineView view;
};

TEST_F(BaseFace, ANewDesignLiesFlatOnItsBaseFaceAndTheCameraIsFitted) {
  SceneDesign* design = addDesign(3);
  // Fold angle, base frame and ready flag all start out wrong, so each check below can only pass
  // if the call has set the value.
  design->folds->angle = 1.0f;
  design->baseFace->frame.translation = {4.0f, 4.0f, 4.0f};
  setPendingDesigns(&scene(), design);
  setDesignsReady(0);
  EXPECT_TRUE(afterAdding(design));
  EXPECT_EQ(pendingDesigns(), nullptr);
  EXPECT_EQ(designsReady(), 1);
  EXPECT_EQ(design->baseFace, design->faces);
  EXPECT_FLOAT_EQ(design->baseFace->frame.translation.x, 0.0f);
  EXPECT_FLOAT_EQ(design->baseFace->frame.rotation[0][0], 1.0f);
  // Every fold is opened to a half turn, including the one that was set to 1.0.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) EXPECT_FLOAT_EQ(fold->angle, kPi);
  // The scene view distance of the 3 by 1 rectangle, times f(0.5) = 1.
  const engine::Camera& camera = view.view3d.camera;
  // The diagonal of 3 by 1 is the square root of 9 + 1, about 3.162; times 1.4 this gives a
  // distance of about 4.427.
  EXPECT_NEAR(camera.distance, 1.4f * std::sqrt(10.0f), testkit::kComputedTolerance);
  EXPECT_LE(camera.fieldOfView, kThirty);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, camera.fieldOfView);
}

TEST_F(BaseFace, ReleasingTheSceneForgetsItsPendingDesigns) {
  addDesign(3);
  SceneDesign* second = addDesign(2);
  setPendingDesigns(&scene(), second);
  releaseSceneLists(sceneOf(ws()));
  // The mark would otherwise outlive the designs it points at.
  EXPECT_EQ(pendingDesigns(), nullptr);
}

TEST_F(BaseFace, UnusableDesignsAreDroppedAndWithNoneLeftTheCallFails) {
  SceneDesign* good = addDesign(2);
  // The empty design is not the one passed in, yet it goes too: the count falls from 2 to 1 and
  // only the good design is left.
  SceneDesign* empty = addDesign(0);  // no faces, its own master
  setPendingDesigns(&scene(), good);
  EXPECT_TRUE(afterAdding(good));
  EXPECT_EQ(countSceneDesigns(&scene()), 1);
  EXPECT_EQ(scene().designs, good);
  (void)empty;

  SceneDesign* first = addDesign(0);
  SceneDesign* second = addDesign(0);
  // The second design has no faces of its own and its master has none either, so neither can be
  // given a base face.
  second->masterDesign = first;  // a master without a base face is no help
  setPendingDesigns(&scene(), first);
  EXPECT_FALSE(afterAdding(first));
  // The failing call still removes both unusable designs and clears the pending mark; the good
  // design from before stays in the scene.
  EXPECT_EQ(countSceneDesigns(&scene()), 1);
  EXPECT_EQ(pendingDesigns(), nullptr);
}

// Picks change the design at once but leave the undo list alone. The preview remembers the design
// once, however often it is picked, and OK turns that record into a single undo step.
TEST_F(BaseFace, ThreePicksAndOkMakeOneStepThatUndoesToTheFirstBaseFace) {
  SceneDesign* design = addDesign(3);
  Face* second = design->faces->nextFace;
  Face* third = second->nextFace;
  EXPECT_TRUE(pick(design, second));
  EXPECT_EQ(design->baseFace, second);
  EXPECT_TRUE(pick(design, third));
  EXPECT_TRUE(pick(design, second));
  EXPECT_EQ(previewDesignCount(), 1);
  EXPECT_EQ(scene().undoSteps, nullptr) << "picks record nothing";

  EXPECT_TRUE(pick(design, second, kBaseFaceDialogOk));
  EXPECT_EQ(previewDesignCount(), 0);
  ASSERT_NE(scene().undoSteps, nullptr);
  EXPECT_EQ(scene().undoSteps->next, nullptr);
  ASSERT_NE(scene().undoSteps->placements, nullptr);
  // The step holds the face from before the first pick, number 1, and not the third face that was
  // shown in between.
  EXPECT_EQ(scene().undoSteps->placements->baseFaceNumber, 1);
  EXPECT_EQ(scene().undoSteps->placementsRecorded, 1);
  EXPECT_EQ(design->baseFace, second);

  // Undo goes straight back to the first face without passing through the picks, and redo returns
  // to the face confirmed with OK.
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_EQ(design->baseFace, design->faces);
  applySnapshot(ws(), kApplyRedo, nullptr);
  EXPECT_EQ(design->baseFace, second);
}

TEST_F(BaseFace, TheHundredAndFirstPickedDesignIsNotRecorded) {
  // The loop runs once more than the limit, each time with a fresh design, so the last pick finds
  // the preview list full and the count stays at the limit.
  for (int i = 0; i <= kMaxPreviewDesigns; ++i) {
    SceneDesign* design = addDesign(2);
    pick(design, design->faces->nextFace);
  }
  EXPECT_EQ(previewDesignCount(), kMaxPreviewDesigns);
}

TEST_F(BaseFace, TheSavedViewIsTakenOverOrTheCameraReset) {
  // The load workspace starts without the view variables, so the first call has nothing to take
  // over and must replace the odd camera values set below with the defaults.
  engine::WorkspacePtr load = engine::makeWorkspace(engine::engineServices());
  view.view3d.camera.azimuth = 1.0f;
  view.view3d.camera.fieldOfView = 0.2f;
  takeOverSavedView(ws(), &view, load.get());
  EXPECT_FLOAT_EQ(view.view3d.camera.azimuth, kThirty);
  EXPECT_FLOAT_EQ(view.view3d.camera.elevation, kThirty);
  EXPECT_FLOAT_EQ(view.view3d.camera.fieldOfView, kThirty);
  EXPECT_EQ(view.view3d.camera.perspectiveOn, 1);

  // The names have to be defined in the store before numbers are set on them, the common prefix
  // first.
  for (const char* name : {"FOLDA.", "FOLDA.VANGLE", "FOLDA.VELEV"})
    engine::defineVariable(&load->variables.store, engine::engineStatus().statusCode, name);
  engine::setNumberVariable(&load->variables.store, engine::engineStatus().statusCode, "FOLDA.VANGLE", 90.0f);
  engine::setNumberVariable(&load->variables.store, engine::engineStatus().statusCode, "FOLDA.VELEV", 10.0f);
  // Set to 0 so that the 1 expected below must come from the call.
  scene().thickMode = 0;
  takeOverSavedView(ws(), &view, load.get());
  // The variables hold degrees and the camera radians: 90 becomes about 1.571 and 10 about 0.175.
  EXPECT_NEAR(view.view3d.camera.azimuth, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(view.view3d.camera.elevation, 10.0f * kPi / 180.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view.view3d.savedAngles[0], kPi / 2, testkit::kRoundingTolerance);
  EXPECT_EQ(scene().thickMode, 1) << "no FOLDA.THICK: thickness 1";
  float written = 0.0f;
  // The angles are also passed on to the scene's own workspace, under FOLD instead of FOLDA and
  // still in degrees.
  EXPECT_EQ(engine::getNumberVariable(&ws()->variables.store, engine::engineStatus().statusCode,
                                      "FOLD.VANGLE", written),
            1);
  EXPECT_FLOAT_EQ(written, 90.0f);
  EXPECT_EQ(engine::getNumberVariable(&ws()->variables.store, engine::engineStatus().statusCode, "FOLD.VELEV",
                                      written),
            1);
  EXPECT_FLOAT_EQ(written, 10.0f);
}

// A source link is matched by workspace and design number together. All three designs share the
// workspace, but only the older one also has number 1, so it alone loses its link; number 2 keeps
// its own.
TEST_F(BaseFace, AddingADesignAgainTakesTheSourceLinkFromTheOlderOne) {
  engine::WorkspacePtr flat = engine::makeWorkspace(engine::engineServices());
  SceneDesign* older = addDesign(2);
  older->sourceWorkspace = flat.get();
  older->designNumber = 1;
  SceneDesign* other = addDesign(2);
  other->sourceWorkspace = flat.get();
  other->designNumber = 2;
  SceneDesign* again = addDesign(2);
  again->sourceWorkspace = flat.get();
  again->designNumber = 1;
  setPendingDesigns(&scene(), again);
  EXPECT_TRUE(afterAdding(again));
  EXPECT_EQ(older->sourceWorkspace, nullptr);
  EXPECT_EQ(other->sourceWorkspace, flat.get());
  EXPECT_EQ(again->sourceWorkspace, flat.get());
}

}  // namespace base_face_test
}  // namespace
}  // namespace fold
