// The picks of the design view and the 3D view on scenes opened as the 3D
// document opens them: the face under a point of the sample folded
// carton's flat design (its panels x 0 to 60, 60 to 100, 100 to 160 and
// 160 to 200 between y 40 and 120), and the slot hint under the cursor on
// the tab-and-slot scene (testkit/tab_slot_scene.h: the first board's slot
// x 29.75 to 30.25 up to y 20) under a camera looking straight down at 2
// pixels a millimetre round (80, 20).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"
#include "fold/mesh/face_display.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "frontend/engine_start.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/load_entry.h"
#include "frontend/scene_entries.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "testkit/tab_slot_scene.h"
#include "view3d/picking/slot_hints.h"

namespace engine {
namespace {
namespace face_and_hint_picks_test {

class OpenedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(startEngine(message)) << message;
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
  }
  void TearDown() override {
    releaseWorkspace(&workspace);
    stopEngine();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  void open(const std::vector<uint8_t>& bytes, const char* name) {
    const std::string path = (folder / name).string();
    ASSERT_TRUE(testkit::writeFileBytes(path, bytes));
    WorkspaceLoadRequest request;
    LoadEntryOutcome outcome;
    ASSERT_EQ(engineLoadWorkspaceFile(1, path, path, &workspace, request, outcome), 1);
    ASSERT_EQ(irestorefolded(&workspace), 1);
    scene = fold::sceneOf(&workspace);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->designs, nullptr);
  }

  std::filesystem::path folder = testkit::testScratchFolder("zrz-face-hint-picks-");
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", folder.c_str()};
  EngineContext workspace{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
};

TEST_F(OpenedScene, TheFaceUnderAPointOfTheSampleCartonIsFoundInDesignCoordinates) {
  open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  // Each panel's point finds a face whose outline box is that panel's.
  const struct {
    float x, y, xmin, xmax;
  } cases[] = {{30, 80, 0, 60}, {130, 60, 100, 160}, {190, 110, 160, 200}};
  for (const auto& c : cases) {
    ItemTreeNode* tree = engineFaceUnderPoint(&workspace, c.x, c.y);
    ASSERT_NE(tree, nullptr) << c.x << " " << c.y;
    const fold::Face* found = nullptr;
    for (const fold::Face* f = scene->designs->faces; f; f = f->nextFace)
      if (f->faceSection == tree || f->outlineSection == tree) found = f;
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->outlineSection, nullptr);
    EXPECT_NEAR(found->outlineSection->box.xmin, c.xmin, 0.01f);
    EXPECT_NEAR(found->outlineSection->box.xmax, c.xmax, 0.01f);
  }
  EXPECT_EQ(engineFaceUnderPoint(&workspace, -50, -50), nullptr);
  EXPECT_EQ(engineFaceUnderPoint(&workspace, 60, 80), nullptr);  // on a crease
}

TEST_F(OpenedScene, TheSlotHintUnderTheCursorIsPickedOnTheTabAndSlotScene) {
  open(testkit::writeInterlockingSlotScene(), "SLOTS.X3Q");
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign)
    for (fold::Face* f = d->faces; f; f = f->nextFace)
      ASSERT_NE(fold::getFaceDisplayNode(scene->designs, d, f, fold::FaceNodeOptions{}), nullptr);
  Camera camera;
  camera.pictureWidth = 400;
  camera.pictureHeight = 200;
  camera.distance = 100.0f;
  camera.fieldOfView = 2.0f * std::atan(0.5f);
  camera.perspectiveOn = 0;
  camera.eye = {80.0f, 20.0f, 100.0f};
  camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  camera.viewFrame.translation = {-80.0f, 100.0f, -20.0f};
  const auto px = [](float x) { return static_cast<int32_t>(std::lround(200 + 2 * (x - 80))); };
  const auto py = [](float y) { return static_cast<int32_t>(std::lround(100 - 2 * (y - 20))); };
  render::SnapResult pick;
  ASSERT_EQ(render::pickSlotHint(&workspace, camera, px(29.5f), py(10), 5.0f, 1e10f, &pick), 1);
  EXPECT_EQ(pick.design, scene->designs);
  EXPECT_NEAR(pick.hit.worldX, 29.75f, 0.01f);
  EXPECT_NEAR(pick.hit.worldY, 10.0f, 0.01f);
  EXPECT_NEAR(std::fabs(pick.hit.worldZ), 0.25f, 0.01f);
  // The second board's slot, from its side.
  ASSERT_EQ(render::pickSlotHint(&workspace, camera, px(130.5f), py(30), 5.0f, 1e10f, &pick), 1);
  EXPECT_EQ(pick.design, scene->designs->nextDesign);
  EXPECT_NEAR(pick.hit.worldX, 130.25f, 0.01f);
  // Nothing near the middle of a board.
  EXPECT_EQ(render::pickSlotHint(&workspace, camera, px(10), py(30), 5.0f, 1e10f, &pick), 0);
}

}  // namespace face_and_hint_picks_test
}  // namespace
}  // namespace engine
