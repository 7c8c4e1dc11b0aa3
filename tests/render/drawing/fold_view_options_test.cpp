// The folded view's display options read from workspace variables, the
// graphics and thickness modes, and the printing section of the folded view.
#include "render/drawing/fold_view_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "render/drawing/render_services.h"
#include "render/state/render_state.h"

namespace render {
namespace {
namespace fold_view_options_test {

// Tests how the folded view's settings, undo placements, background picture and printed section
// are worked out from a workspace. The fixture builds two workspaces with a root section each, but
// gives a 3D scene only to ws; other serves as a source of variables and as the workspace without
// a scene. Tests write variables with set, call the function under test, and read the result from
// the scene, the camera, the view or the section tree. Setup constructs a workspace before filling
// it, and teardown frees the scene before the workspace it hangs on.
class FoldViewOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (engine::EngineContext* w : {&ws, &other}) {
      engine::constructWorkspace(w);
      engine::initWorkspace(w);
      w->root = engine::newNamedSectionNode("");
      // The cursor is set from the root, so the root has to exist first.
      engine::setSectionCursor(w, w->root, &w->currentSection);
    }
    fold::newScene3D(&ws.scene3d, &foldDisplayServices());
    scene = fold::sceneOf(ws.scene3d);
  }
  void TearDown() override {
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&other);
  }
  // The part up to and including the dot is defined before the full name: "FOLD.THICK" first
  // defines "FOLD.", then itself, and only then gets its value. Names passed here need a dot.
  static void set(engine::EngineContext& w, const std::string& name, float value) {
    platform::StatusWord& status = engine::engineStatus().statusCode;
    engine::defineVariable(&w.variables.store, status, name.substr(0, name.find('.') + 1));
    engine::defineVariable(&w.variables.store, status, name);
    engine::setNumberVariable(&w.variables.store, status, name, value);
  }
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineContext other{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  engine::Camera camera;
};

TEST_F(FoldViewOptions, AWorkspaceWithoutThicknessLeavesEverythingAsItWas) {
  set(other, "FOLDA.GRAPH", 0.0f);
  scene->graphicsMode = 1;
  // The other workspace has a graphics option but no "FOLDA.THICK", and without that its other
  // options are not read. A null source is answered in the same way, with 0 and no error status.
  EXPECT_EQ(readFoldViewOptions(&ws, &other, &camera), 0);
  EXPECT_EQ(readFoldViewOptions(&ws, nullptr, &camera), 0);
  EXPECT_EQ(scene->graphicsMode, 1);
  EXPECT_EQ(scene->viewSettingsRead, 0);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
}

TEST_F(FoldViewOptions, AnotherWorkspaceGivesOnlyItsPrefixedOptions) {
  set(other, "FOLDA.THICK", 0.0f);
  set(other, "FOLDA.GRAPH", 2.0f);  // stored as 1
  set(other, "FOLDA.WIRE", 3.7f);   // truncated
  set(other, "FOLDA.BCOLOR", 0x102030);
  set(other, "FOLD.SHADOW", 1.0f);  // read only from the workspace itself
  set(other, "FOLD.SHADWI", 77.0f);
  // Starts at 0, so that the 1 found afterwards must come from the stored 2.
  scene->graphicsMode = 0;
  EXPECT_EQ(readFoldViewOptions(&ws, &other, &camera), 1);
  EXPECT_EQ(scene->thickMode, 0);
  EXPECT_EQ(scene->graphicsMode, 1);
  EXPECT_EQ(scene->wireMode, 3);
  EXPECT_EQ(scene->appliedWireMode, 3);
  EXPECT_EQ(camera.backgroundColour, 0x102030u);
  EXPECT_EQ(scene->shadowOn, 0);
  // The 77 in the other workspace is ignored, and the intensity stays at 40.
  EXPECT_EQ(scene->shadowIntensity, 40.0f);
  EXPECT_EQ(scene->viewSettingsRead, 1);

  set(ws, "FOLD.THICK", 1.0f);
  set(ws, "FOLD.SHADOW", 1.0f);
  set(ws, "FOLD.SHADWI", 62.5f);  // not truncated
  set(ws, "FOLD.SHINV", 0.0f);
  // Perspective is switched on beforehand so that the reading can be seen to switch it off.
  camera.distance = 0.0f;
  camera.perspectiveOn = 1;
  // With the workspace as its own source the names start with "FOLD." instead of "FOLDA.", and the
  // shadow options are read as well.
  EXPECT_EQ(readFoldViewOptions(&ws, &ws, &camera), 1);
  EXPECT_EQ(scene->shadowOn, 1);
  EXPECT_EQ(scene->shadowIntensity, 62.5f);
  EXPECT_EQ(scene->showInvisible, 0);
  EXPECT_EQ(camera.perspectiveOn, 0) << "no PERSP with a distance of 0";
}

TEST_F(FoldViewOptions, GraphicsStateAndModes) {
  // A graphics mode of 5 is stored as 1, while the thickness of 0 is kept.
  setGraphicsAndThickness(&ws, 5, 0);
  const GraphicsState g = getGraphicsState(&ws);
  EXPECT_EQ(g.graphicsOn, 1);
  EXPECT_EQ(scene->graphicsMode, 1);
  EXPECT_EQ(g.second, 1);
  EXPECT_EQ(g.third, 2);
  EXPECT_EQ(g.thickness, 0);
  EXPECT_EQ(g.fifth, 0);

  engine::EngineView view;
  view.view3d.camera.azimuth = -1.5707964f;
  view.view3d.camera.elevation = 0.5235988f;
  float azimuth = 0, elevation = 0;
  getViewAngles(view, &azimuth, &elevation);
  // The angles come back in degrees, and a negative azimuth is brought into the positive range:
  // -90 + 360 = 270. The elevation of 0.5235988 is simply 30.
  EXPECT_NEAR(azimuth, 270.0f, 1e-3f);
  EXPECT_NEAR(elevation, 30.0f, 1e-3f);
}

// The selected designs' placements go into the newest undo step once, and
// only while the scene records one.
TEST_F(FoldViewOptions, PlacementsAreRecordedOnceAStep) {
  fold::SceneDesign* design = fold::newDesign3D();
  fold::appendSceneDesign(&ws, design);
  // Inside this test the name means a second design and hides the fixture's workspace. It starts
  // unselected, so the first recording should pick up one design out of two.
  fold::SceneDesign* other = fold::newDesign3D();
  fold::appendSceneDesign(&ws, other);
  design->state[fold::kStateSelection] = 1;
  scene->undoSteps = fold::newSnapshot();
  // Counts afresh from the scene's current step at each call, so it sees placements added since
  // the last one.
  const auto count = [&] {
    int n = 0;
    for (const fold::DesignPlacement* p = scene->undoSteps->placements; p; p = p->next) ++n;
    return n;
  };
  recordSelectedPlacements(&ws);
  EXPECT_EQ(count(), 0) << "not recording";
  scene->undoRecordingMode = 2;
  recordSelectedPlacements(&ws);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(scene->undoSteps->placementsRecorded, 1);
  // Selecting the second design after the step was recorded adds nothing, because
  // placementsRecorded already marks the step as done.
  other->state[fold::kStateSelection] = 1;
  recordSelectedPlacements(&ws);
  EXPECT_EQ(count(), 1) << "once a step";
}

// The background picture fitted into the plot area of a 1000 x 500 window:
// 290 x 145, a picture twice as wide as high scaled to its height and
// centred.
TEST_F(FoldViewOptions, TheBackgroundPictureIsFittedIntoThePlotArea) {
  engine::EngineView view;
  // The root has no "BACKGRD" section yet, so there is nothing to fit.
  EXPECT_FALSE(fitBackgroundImage(&ws, &view, 1000, 500)) << "no picture";
  engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "BACKGRD", 300, ws.root);
  // Three bytes a pixel, all the same grey: only the picture's size matters here.
  std::vector<std::uint8_t> rgb(200 * 100 * 3, 90);
  engine::ImageItem* picture = engine::wrapRgbPixels(200, 100, rgb.data());
  picture->number = 100;
  engine::insertItemInSection(&ws, picture, section, nullptr);
  ASSERT_TRUE(fitBackgroundImage(&ws, &view, 1000, 500));
  EXPECT_EQ(scene->backgroundMode, 2);
  // The picture's box at 100 dots an inch: 50.8 x 25.4, scaled to 145 high.
  const float k = 145.0f / 25.4f;
  // Height decides the scale, 145 / 25.4 = 5.709, and the width then comes to 50.8 x 5.709 = 290,
  // which just fills the area. Equal factors in a and d keep the picture undistorted.
  const engine::Transform2D& t = view.plotState.plotTransform;
  EXPECT_NEAR(t.a, k, 1e-4f);
  EXPECT_NEAR(t.d, k, 1e-4f);
  engine::BoundingBox box;
  engine::imageBox(*picture, &box);
  // The offset plus the scaled centre of the picture's box must give half the area: 290 / 2 across
  // and 145 / 2 = 72.5 up. Taking the centre from the box keeps the check independent of where the
  // picture's origin lies.
  EXPECT_NEAR(t.ox + k * (box.xmin + box.xmax) / 2, 145.0f, 0.005f) << "the centre in the middle";
  EXPECT_NEAR(t.oy + k * (box.ymin + box.ymax) / 2, 72.5f, 0.005f);
  EXPECT_NEAR(view.plotState.windowExtent.x, 290.0f, 0.005f);
}

// Without a picture maker the folded section is left empty and the answer is
// a status, never success; a 2D workspace or one without ":FOLDED" changes
// nothing.
TEST_F(FoldViewOptions, TheFoldedSectionAnswersAStatusWithoutAPicture) {
  // The -1 values show that a refused call leaves the sizes unwritten.
  int32_t w = -1, h = -1;
  // Three refusals follow, each getting one step further: no scene, then a scene without a
  // "FOLDED" section, then the section present but the default maker giving no picture.
  EXPECT_EQ(makeFoldedSection(&other, nullptr, 0, 100, 100, "", &w, &h, defaultFoldedViewPicture()),
            kRenderInvalidInput);
  EXPECT_EQ(makeFoldedSection(&ws, nullptr, 0, 100, 100, "", &w, &h, defaultFoldedViewPicture()),
            kRenderInvalidInput);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  engine::ItemTreeNode* folded = engine::defineSection(engine::newNamedSectionNode(""), "FOLDED", 200, ws.root);
  // An old entry inside the section tells the two outcomes apart: it must survive a failed call
  // and be gone after a successful one.
  engine::defineSection(engine::newNamedSectionNode(""), "OLD", 100, folded);
  EXPECT_EQ(makeFoldedSection(&ws, nullptr, 0, 100, 100, "", &w, &h, defaultFoldedViewPicture()),
            kRenderInvalidInput);
  EXPECT_EQ(w, -1);
  EXPECT_TRUE(engine::hasEntry(folded, 100)) << "no picture: the section keeps what it held";

  // A maker's picture is fitted and becomes section "CS" 150, its size given.
  struct Square : FoldedViewPicture {
    // Ignores the view and the flag, and returns a tree with a single diagonal line, which gives
    // the fitting a box of 10 x 10 to work with.
    engine::ItemTreeNode* make(engine::EngineContext* workspace, engine::EngineView*, bool, int32_t* width,
                               int32_t* height, int32_t* status) override {
      engine::ItemTreeNode* tree = engine::newNamedSectionNode("");
      engine::LineItem* line = engine::newItemOf<engine::LineItem>();
      line->geometry.start = {0, 0};
      line->geometry.end = {10, 10};
      line->geometry.radius = -1.0f;
      line->number = 100;
      engine::insertItemInSection(workspace, line, tree, nullptr);
      *width = 64;
      *height = 32;
      *status = kRenderSuccess;
      return tree;
    }
  } square;
  // The call passes 50 x 50, but w and h must come back as the 64 x 32 that the maker reported.
  EXPECT_EQ(makeFoldedSection(&ws, nullptr, 0, 50, 50, "", &w, &h, square), kRenderSuccess);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_FALSE(engine::hasEntry(folded, 100)) << "emptied for the picture";
  engine::ItemTreeNode* picture = engine::findSectionNode(folded, 150);
  ASSERT_NE(picture, nullptr);
  // Only the first two characters are compared, since the name is a fixed-length field.
  EXPECT_EQ(std::string(picture->record->name.data(), 2), "CS");
}

}  // namespace fold_view_options_test
}  // namespace
}  // namespace render
