// The display values of a 3D view as one set, a view's camera taken from
// another view or the workspace's settings, and the picture size of the view
// from its background picture or the size given.
#include "render/drawing/render_services.h"
#include "render/drawing/fold_view_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_registry.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "render/textures/textures.h"

namespace render {
namespace {
namespace fold_view_settings_test {

// Checks how a 3D view's display values are stored, loaded and turned into a picture size. Each
// test runs on a fresh workspace holding an empty root section and a new 3D scene, with a separate
// view beside it. Values written through the flags end up partly in the scene and partly in the
// view's camera, so the tests look in both. The background picture links the cases: it has to
// exist in the workspace before it can be switched on, and it shapes the picture size only while
// it is on.
class FoldViewSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    engine::initWorkspace(&ws);
    // The root must exist before the cursor is set on it, and addBackground later hangs its
    // section below it.
    ws.root = engine::newNamedSectionNode("");
    engine::setSectionCursor(&ws, ws.root, &ws.currentSection);
    fold::newScene3D(&ws.scene3d, &foldDisplayServices());
    // Borrowed from the workspace, which owns the scene; TearDown frees it through ws.scene3d,
    // before the workspace itself is released.
    scene = fold::sceneOf(ws.scene3d);
  }
  void TearDown() override {
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
  }
  // Adds a plain grey picture as item 100 of section "BACKGRD" without switching it on;
  // scene->backgroundOn stays as it was.
  void addBackground(int width, int height) {
    engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "BACKGRD", 300, ws.root);
    // Three bytes per pixel; the cast comes first so that the product is computed in size_t rather
    // than int.
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3, 90);
    engine::ImageItem* picture = engine::wrapRgbPixels(width, height, rgb.data());
    picture->number = 100;
    engine::insertItemInSection(&ws, picture, section, nullptr);
  }
  // Defines the group, then the variable, then gives it its number. Repeated calls with one group
  // define that group again, which the tests rely on being harmless.
  void set(const char* group, const char* name, float value) {
    engine::defineVariable(&ws.variables.store, engine::engineStatus().statusCode, group);
    engine::defineVariable(&ws.variables.store, engine::engineStatus().statusCode, name);
    engine::setNumberVariable(&ws.variables.store, engine::engineStatus().statusCode, name, value);
  }
  engine::EngineContext ws{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  engine::EngineView view;
};

TEST_F(FoldViewSettings, TwelveValuesReadBackInTheirOrder) {
  FoldViewFlags in{3, 0, 2, 1, 1, 7, 0, 1, 0, 0x102030, 1, 1};
  setFoldViewFlags(&ws, &view, in);
  FoldViewFlags out;
  getFoldViewFlags(*scene, view, out);
  EXPECT_EQ(out.displayMode, 3);
  EXPECT_EQ(out.thickness, 0);
  EXPECT_EQ(out.graphics, 2);
  EXPECT_EQ(view.view3d.camera.transparencyMode, 1);
  EXPECT_EQ(out.creases, 1);
  EXPECT_EQ(out.sixth, 7);
  EXPECT_EQ(view.view3d.camera.perspectiveOn, 0);
  EXPECT_EQ(out.dimensions, 1);
  EXPECT_EQ(out.showInvisible, 0);
  EXPECT_EQ(view.view3d.camera.backgroundColour, 0x102030u);
  EXPECT_EQ(out.backgroundPicture, 0);  // the workspace has no background picture
  EXPECT_EQ(out.axes, 1);
  addBackground(4, 4);
  // The same flags again: the background request dropped above for want of a picture now takes
  // effect.
  setFoldViewFlags(&ws, &view, in);
  EXPECT_EQ(scene->backgroundOn, 1);
}

TEST_F(FoldViewSettings, WhichChangesTouchTheFoldedModel) {
  const FoldViewFlags base{0, 1, 1, 0, 0, 1, 1, 0, 1, 0xFFFFFF, 0, 0};
  // Copies base before changing it, so each case differs from base in one field only and its
  // result can be pinned on that field.
  const auto with = [&](auto change) {
    FoldViewFlags f = base;
    change(f);
    return f;
  };
  struct Case {
    FoldViewFlags to;
    bool model;
  } cases[] = {
      {base, false},
      {with([](FoldViewFlags& f) { f.displayMode = 2; }), false},  // solid to solid with edges
      {with([](FoldViewFlags& f) { f.displayMode = 1; }), true},
      {with([](FoldViewFlags& f) { f.displayMode = 3; }), true},
      {with([](FoldViewFlags& f) { f.thickness = 0; }), true},
      {with([](FoldViewFlags& f) { f.transparency = 1; }), true},
      {with([](FoldViewFlags& f) { f.creases = 1; }), false},
      {with([](FoldViewFlags& f) { f.axes = 1; }), false},
  };
  for (const Case& c : cases) EXPECT_EQ(foldViewChangesModel(base, c.to), c.model) << c.to.displayMode;
}

TEST_F(FoldViewSettings, ViewTakesTheWorkspaceSettingsOrAnotherViewsCamera) {
  set("FOLD.", "FOLD.VANGLE", 60.0f);
  set("FOLD.", "FOLD.PDIST", 250.0f);
  set("FOLD.", "FOLD.PERSP", 0.0f);
  loadFoldViewSettings(&ws, nullptr, &view);
  // The variable holds degrees and the camera radians: 60 becomes about 1.0472.
  EXPECT_NEAR(view.view3d.camera.azimuth, 60.0f * 0.01745329f, 1e-5);
  EXPECT_EQ(view.view3d.camera.perspectiveOn, 0);
  EXPECT_EQ(scene->viewSettingsRead, 1);
  engine::EngineView other;
  other.view3d.camera.azimuth = 0.25f;
  other.view3d.camera.distance = 40.0f;
  other.view3d.camera.transparencyMode = 1;
  other.view3d.camera.backgroundColour = 0x00FF00;
  // With another view given, its camera wins over the workspace variables, which are still set:
  // the azimuth becomes 0.25, not 1.0472.
  loadFoldViewSettings(&ws, &other, &view);
  EXPECT_EQ(view.view3d.camera.azimuth, 0.25f);
  EXPECT_EQ(view.view3d.camera.distance, 40.0f);
  EXPECT_EQ(view.view3d.camera.transparencyMode, 1);
  EXPECT_EQ(view.view3d.camera.backgroundColour, 0x00FF00u);
}

TEST_F(FoldViewSettings, PictureSizeFollowsTheShownBackground) {
  int w = 0, h = 0;
  // The 300 by 100 window keeps its 3:1 shape: 748 + 249 = 997, close to twice the 500 given, with
  // a width divisible by 4.
  pictureSizeForWindow(&ws, 300.0f, 100.0f, 500, 800, &w, &h);
  EXPECT_EQ(w, 748);
  EXPECT_EQ(h, 249);
  addBackground(100, 100);
  pictureSizeForWindow(&ws, 300.0f, 100.0f, 500, 800, &w, &h);
  EXPECT_EQ(w, 748);  // not shown yet
  scene->backgroundOn = 1;
  // Now the square 100 by 100 picture sets the shape instead of the window, and the sides become
  // 500 + 500 = 1000.
  pictureSizeForWindow(&ws, 300.0f, 100.0f, 500, 800, &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 500);
  float fw = 0.0f, fh = 0.0f;
  // The extents are the background's own 100 by 100 pixels; foldViewPictureSize then reaches the
  // same 500 width without being given a window.
  ASSERT_TRUE(foldViewExtents(&ws, view.view3d.camera, &fw, &fh));
  EXPECT_EQ(fw, 100.0f);
  EXPECT_EQ(fh, 100.0f);
  ASSERT_TRUE(foldViewPictureSize(&ws, view.view3d.camera, 500, 800, &w, &h));
  EXPECT_EQ(w, 500);
}

}  // namespace fold_view_settings_test
}  // namespace
}  // namespace render
