// The scene-level fold variables a 3D workspace is stored with, the design
// sections numbered in tens again, and the section order of the folded
// picture.
#include "fold/state/folded_state_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"

namespace fold {
namespace {
namespace folded_state_save_test {

constexpr int kQuality = 80;  // JPEG quality of stored pictures

using engine::EngineContext;
using engine::ItemTreeNode;

class FoldedStateSave : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
    workspace.root = engine::newNamedSectionNode("");
    workspace.root->record->name.fill(' ');
    folded = engine::defineSection(engine::newNamedSectionNode(""), "FOLDED", 200, workspace.root);
    unfolded = engine::defineSection(engine::newNamedSectionNode(""), "UNFOLDED", 300, workspace.root);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  // Designs with their sections "D1".."Dn" numbered 1, 2, 3 ...
  void addDesigns(int n) {
    for (int k = 1; k <= n; ++k) {
      engine::defineSection(engine::newNamedSectionNode(""), ("D" + std::to_string(k)).c_str(),
                            static_cast<int16_t>(k), unfolded);
      appendSceneDesign(&workspace, newDesign3D());
    }
    bindDesignSections(&workspace);
  }
  float number(const char* name) {
    float value = -1.0f;
    return engine::getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name,
                                     value) == 1
               ? value
               : -999.0f;
  }
  std::string text(const char* name) {
    std::string value;
    return engine::getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name,
                                        value) == 1
               ? value
               : "<none>";
  }
  bool defined(const std::string& name) {
    return engine::isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  Scene3D* scene() { return sceneOf(&workspace); }

  EngineContext workspace{engine::engineServices()};
  ItemTreeNode* folded = nullptr;
  ItemTreeNode* unfolded = nullptr;
};

TEST_F(FoldedStateSave, WritesTheSceneVariablesAndDropsTheOlderForm) {
  addDesigns(3);
  engine::VariableWorkspace* store = &workspace.variables.store;
  (void)engine::defineVariable(store, engine::engineStatus().statusCode, "FOLD.");
  (void)engine::defineVariable(store, engine::engineStatus().statusCode, "FOLD.BS2.");
  (void)engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLD.BS2.NFACES", 4);
  (void)engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLD.E1$", "old.xrq");
  (void)engine::defineVariable(store, engine::engineStatus().statusCode, "ANIM.");
  scene()->dimensionStyle.format = 'F';
  for (int pass = 0; pass < 2; ++pass) {  // saving twice leaves the same variables
    saveFoldedState(&workspace, nullptr, false, kQuality);
    EXPECT_EQ(number("FOLD.NBASES"), 3.0f) << pass;
    EXPECT_EQ(number("FOLD.FORMAT"), 4.0f) << pass;
    EXPECT_FALSE(defined("FOLD.BS2.")) << pass;
    EXPECT_FALSE(defined("FOLD.E1$")) << pass;
    EXPECT_FALSE(defined("ANIM.")) << pass;
    EXPECT_EQ(text("FOLD.DIM.FONTN$"), "Corvanta") << pass;
    EXPECT_EQ(text("FOLD.DIM.FORMT$"), "F") << pass;
    EXPECT_EQ(number("FOLD.DIM.SIZE"), 4.572f) << pass;
    EXPECT_EQ(number("FOLD.DIM.NDEC"), 3.0f) << pass;
    EXPECT_EQ(number("FOLD.DIM.TYPE"), 20.0f) << pass;
    EXPECT_EQ(number("FOLD.DIM.AUTOR"), 1.0f) << pass;
  }
}

// The save writes the view it is given under "FOLD.", in degrees; without
// a view the view settings are left as they are.
TEST_F(FoldedStateSave, WritesTheViewSettingsOfTheGivenView) {
  addDesigns(1);
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  engine::Camera& camera = view->view3d.camera;
  camera.distance = 250.0f;
  camera.azimuth = 0.5235988f;     // 30 degrees
  camera.elevation = -0.7853982f;  // -45 degrees
  saveFoldedState(&workspace, view.get(), false, kQuality);
  EXPECT_NEAR(number("FOLD.VANGLE"), 30.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(number("FOLD.VELEV"), -45.0f, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(number("FOLD.PDIST"), 250.0f);
  camera.azimuth = 0.0f;
  saveFoldedState(&workspace, nullptr, false, kQuality);
  EXPECT_NEAR(number("FOLD.VANGLE"), 30.0f, testkit::kChainedTolerance);
}

// Sections numbered 1, 2, 3 become 10, 20, 30, keeping their names and the
// designs bound to them.
TEST_F(FoldedStateSave, DesignSectionsAreNumberedInTensAgain) {
  addDesigns(3);
  saveFoldedState(&workspace, nullptr, false, kQuality);
  int k = 1;
  for (SceneDesign* d = scene()->designs; d; d = d->nextDesign, ++k) {
    ItemTreeNode* section = childNamed(unfolded, ("D" + std::to_string(k)).c_str());
    ASSERT_NE(section, nullptr) << k;
    EXPECT_EQ(section->firstNumber, 10 * k);
    EXPECT_EQ(d->section, section);
  }
}

// The folded picture's size for what the camera sees, worked by hand: the
// sides scaled to add up to 1,000 (truncated), the longer brought down to
// 800, the width rounded down to a multiple of 4 with the height following.
TEST(FoldedPictureSize, TheSidesAddUpToTwiceTheSizeWithinTheLimit) {
  const struct {
    float w, h;
    int width, height;
  } cases[] = {
      {300, 200, 600, 400}, {301, 200, 600, 399}, {303, 200, 600, 395},
      {900, 100, 800, 88},  {100, 900, 88, 800},  {0, 0, 0, 0},
      // 300 x 100 -> 750 x 250, width cut to 748, height 748/750*250;
      // 1000 x 100 -> 909 x 90, held to 800 x 79.2; 100 x 1000 -> held to
      // 79.2 x 800, cut to 76 x 767.
      {300, 100, 748, 249}, {100, 100, 500, 500}, {1000, 100, 800, 79}, {100, 1000, 76, 767},
  };
  for (const auto& c : cases) {
    int width = -1, height = -1;
    fitPictureToWindow(c.w, c.h, 500, 800, &width, &height);
    EXPECT_EQ(width, c.width) << c.w << " x " << c.h;
    EXPECT_EQ(height, c.height) << c.w << " x " << c.h;
  }
}

// Saving with the picture: the picture is taken at image detail 1 (the
// scene's own detail put back), in wire mode 2 the outline picture's (wire
// mode 4) non-white pixels are laid over it, and the faces' print pictures
// are let go, to be made again.
struct OverlayCall {
  int calls = 0;
  std::vector<int16_t> wireModes;
  std::vector<int16_t> details;
};
OverlayCall& overlayCall() {
  static OverlayCall call;
  return call;
}

TEST_F(FoldedStateSave, ThePictureIsTakenAtDetailOneWithTheOutlinesLaidOver) {
  testkit::ScopedServices scoped;
  addDesigns(1);
  overlayCall() = OverlayCall{};
  scoped.set(&engine::EngineServices::scenePicture,
             [](EngineContext* w, engine::EngineView*, int32_t width, int32_t height,
                int32_t) -> engine::ImageItem* {
               OverlayCall& call = overlayCall();
               ++call.calls;
               call.wireModes.push_back(sceneOf(w)->wireMode);
               call.details.push_back(sceneOf(w)->textureQuality);
               engine::ImageItem* image = engine::newRasterImage(width, height, 24, 72, 2);
               engine::ImagePixels& px = *image->pixels;
               std::fill(px.pixels.begin(), px.pixels.end(), std::uint8_t{0xFF});
               // The plain picture is grey at (0, 0); the outline picture black at (1, 0).
               if (sceneOf(w)->wireMode == 4)
                 std::fill_n(&px.pixels[3], 3, std::uint8_t{0});
               else
                 std::fill_n(&px.pixels[0], 3, std::uint8_t{0x80});
               return image;
             });
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  Face* face = newFace();
  scene()->designs->faces = face;
  face->printImage = engine::newRasterImage(2, 2, 24, 72, 2);
  scene()->wireMode = 2;
  scene()->textureQuality = 3;
  saveFoldedState(&workspace, view.get(), true, kQuality);

  ASSERT_EQ(overlayCall().calls, 2);
  EXPECT_EQ(overlayCall().wireModes, (std::vector<int16_t>{2, 4}));
  EXPECT_EQ(overlayCall().details, (std::vector<int16_t>{1, 1}));
  EXPECT_EQ(scene()->wireMode, 2);
  EXPECT_EQ(scene()->textureQuality, 3);
  EXPECT_EQ(face->printImage, nullptr);
  const engine::ImageItem* picture = engine::asImage(engine::findItem(childNamed(workspace.root, "FOLDED"), 100));
  ASSERT_NE(picture, nullptr);
  const std::vector<std::uint8_t>& px = picture->pixels->pixels;
  EXPECT_EQ(px[0], 0x80);  // its own pixel where the outline is white
  EXPECT_EQ(px[3], 0x00);  // the outline's
  EXPECT_EQ(px[6], 0xFF);

  // Without wire mode above 1 there is no outline picture.
  overlayCall() = OverlayCall{};
  scene()->wireMode = 1;
  scoped.set(
      &engine::EngineServices::scenePicture,
      [](EngineContext*, engine::EngineView*, int32_t width, int32_t height, int32_t) -> engine::ImageItem* {
        ++overlayCall().calls;
        return engine::newRasterImage(width, height, 24, 72, 2);
      });
  makeFoldedView(&workspace, view.get(), kQuality);
  EXPECT_EQ(overlayCall().calls, 1);
}

// Without a renderer no picture is made, but "FOLDED" is emptied and comes
// before "UNFOLDED" again.
TEST_F(FoldedStateSave, TheFoldedPictureKeepsFoldedBeforeUnfolded) {
  engine::unlinkItemNode(folded);
  engine::unlinkItemNode(unfolded);
  engine::defineSection(folded, "FOLDED", 300, workspace.root);
  engine::defineSection(unfolded, "UNFOLDED", 200, workspace.root);
  makeFoldedView(&workspace, nullptr, kQuality);
  EXPECT_EQ(childNamed(workspace.root, "FOLDED")->firstNumber, 200);
  EXPECT_EQ(childNamed(workspace.root, "UNFOLDED")->firstNumber, 300);
  EXPECT_TRUE(engine::isNodeEmpty(childNamed(workspace.root, "FOLDED")));
}

// The picture is taken through a view of its own: the renderer sees the
// given view's settings with a camera aimed at the scene for 500 by 800,
// and the given view's camera is left as it was.
struct PictureCall {
  const engine::EngineView* view = nullptr;
  engine::Camera camera;
  int width = 0;
  int height = 0;
  int calls = 0;
};
PictureCall& pictureCall() {
  static PictureCall call;
  return call;
}

TEST_F(FoldedStateSave, TheFoldedPictureIsTakenThroughAScratchViewAimedAtTheScene) {
  testkit::ScopedServices scoped;
  pictureCall() = PictureCall{};
  scoped.set(&engine::EngineServices::scenePicture,
             [](EngineContext*, engine::EngineView* view, int32_t width, int32_t height,
                int32_t) -> engine::ImageItem* {
               PictureCall& call = pictureCall();
               call.view = view;
               call.camera = view->view3d.camera;
               call.width = width;
               call.height = height;
               ++call.calls;
               return engine::newRasterImage(4, 4, 24, 72, 2);
             });
  DisplayReleaseServices services;
  services.fitPictureCamera = [](EngineContext*, engine::Camera* camera, int width, int height) {
    camera->pictureWidth = width;
    camera->pictureHeight = height;
    camera->distance = 1234.0f;
  };
  sceneOf(&workspace)->display = &services;

  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  view->view3d.camera.distance = 50.0f;
  view->view3d.camera.backgroundColour = 0x00FF00;
  makeFoldedView(&workspace, view.get(), kQuality);
  sceneOf(&workspace)->display = nullptr;

  ASSERT_EQ(pictureCall().calls, 1);
  EXPECT_NE(pictureCall().view, view.get());
  EXPECT_EQ(pictureCall().width, 500);
  EXPECT_EQ(pictureCall().height, 800);
  EXPECT_EQ(pictureCall().camera.distance, 1234.0f);
  EXPECT_EQ(pictureCall().camera.pictureWidth, 500);
  EXPECT_EQ(pictureCall().camera.backgroundColour, 0x00FF00u);
  EXPECT_EQ(view->view3d.camera.distance, 50.0f);
  const engine::Item* picture = engine::findItem(childNamed(workspace.root, "FOLDED"), 100);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, engine::ItemKind::Image);
}

}  // namespace folded_state_save_test
}  // namespace
}  // namespace fold
