// A 3D scene whose face 1 lost its outline (one damaged byte of the sample
// scene) opens through the entries the 3D document and view call as the
// window does: the folded state restores, and the entries that need the
// face's display (the view's set-up, a fit, a plot of the scene) end with
// "NICODW" instead of ending the program, each saying so in the application
// log.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/command_runner.h"
#include "frontend/engine_start.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/load_entry.h"
#include "frontend/scene_view_entries.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace damaged_scene_test {

std::string lastError() {
  return std::string(engineLastErrorCode().data(), 6);
}

class DamagedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(startEngine(message)) << message;
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
    saved = std::clog.rdbuf(log.rdbuf());
  }
  void TearDown() override {
    std::clog.rdbuf(saved);
    view.reset();
    releaseWorkspace(&workspace);
    stopEngine();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  // The file loaded into the workspace and its folded state restored, as
  // the 3D document opens it.
  void open(const std::vector<uint8_t>& bytes) {
    const std::string path = (folder / "CARTON.X3Q").string();
    ASSERT_TRUE(testkit::writeFileBytes(path, bytes));
    WorkspaceLoadRequest request;
    LoadEntryOutcome outcome;
    ASSERT_EQ(engineLoadWorkspaceFile(1, path, path, &workspace, request, outcome), 1) << lastError();
    ASSERT_EQ(irestorefolded(&workspace), 1) << lastError();
  }

  std::filesystem::path folder = testkit::testScratchFolder("zrz-damaged-scene-");
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", folder.c_str()};
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  std::ostringstream log;
  std::streambuf* saved = nullptr;
};

TEST_F(DamagedScene, TheEntriesThatNeedTheLostOutlineAnswerNicodwAndTheProgramGoesOn) {
  open(testkit::writeFoldedCartonWithoutFaceOutline());
  clearEngineLastError();
  EXPECT_FALSE(engineInitSceneView(&workspace, view.get(), 640, 480));
  EXPECT_EQ(lastError(), "NICODW");
  EXPECT_EQ(currentWorkspace(), nullptr);

  // A fit of the view, a guarded entry with its own failure answer, logs
  // nothing of its own; a command that reaches the scene's display fails
  // with the status.
  clearEngineLastError();
  DeviceArea area;
  area.width = 640;
  area.height = 480;
  iscaleToFit3D2(&workspace, view.get(), &area, 30.0f);
  const std::string file = (folder / "scene.png").string();
  EXPECT_EQ(engineRunCommand(&workspace, view.get(), nullptr, "PLOt PNG 64 48 OUTput \"" + file + "\""), 0);
  EXPECT_EQ(lastError(), "NICODW");

  EXPECT_EQ(log.str(),
            "Zoreza: 3D fault faceout (E0000001) in engineInitSceneView\n"
            "Zoreza: 3D fault faceout (E0000001) in sceneViewFit\n");
}

// One byte of the sample scene changed (offset 89, 0x00 to 0xB1): face 1's
// first item number turns to -201.24, below the number before it. The
// started engine reads the items renumbered, with no status, as it reads
// every design whose numbers do not climb; the scene opens.
TEST_F(DamagedScene, ItemNumbersThatDoNotClimbAreRenumberedOnceTheEngineHasStarted) {
  std::vector<uint8_t> bytes = testkit::writeSampleFoldedCarton();
  ASSERT_GT(bytes.size(), 89u);
  ASSERT_EQ(bytes[89], 0x00);
  bytes[89] = 0xB1;
  open(bytes);
  clearEngineLastError();
  EXPECT_TRUE(engineInitSceneView(&workspace, view.get(), 640, 480));
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
}

TEST_F(DamagedScene, TheUndamagedSampleSetsUpItsViewAndLogsNothing) {
  open(testkit::writeSampleFoldedCarton());
  clearEngineLastError();
  EXPECT_TRUE(engineInitSceneView(&workspace, view.get(), 640, 480));
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
  EXPECT_GT(view->view3d.camera.distance, 0.0f);
  EXPECT_EQ(log.str(), "");
}

// A new view of the scene takes its camera from the workspace's own saved
// 3D view: angles, field of view (20 degrees is below the narrowest
// opening, 0.4 rad), parallel projection and background colour.
TEST_F(DamagedScene, ANewViewTakesTheWorkspacesSavedViewSettings) {
  open(testkit::writeSampleFoldedCarton());
  VariableWorkspace* store = &workspace.variables.store;
  (void)defineVariable(store, engine::engineStatus().statusCode, "FOLD.");
  const struct {
    const char* name;
    float value;
  } settings[] = {{"FOLD.VANGLE", 45.0f}, {"FOLD.VELEV", 20.0f}, {"FOLD.FOVIEW", 20.0f},
                  {"FOLD.PERSP", 0.0f},   {"FOLD.BCOLOR", 255.0f}};
  for (const auto& s : settings) {
    (void)defineVariable(store, engine::engineStatus().statusCode, s.name);
    ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, s.name, s.value), 1) << s.name;
  }
  clearEngineLastError();
  ASSERT_TRUE(engineInitSceneView(&workspace, view.get(), 640, 480));
  const Camera& camera = view->view3d.camera;
  EXPECT_NEAR(camera.azimuth, 45.0f * 0.01745329f, 1e-5f);
  EXPECT_NEAR(camera.elevation, 20.0f * 0.01745329f, 1e-5f);
  EXPECT_NEAR(camera.baseFieldOfView, 0.4f, 1e-5f);
  EXPECT_EQ(camera.perspectiveOn, 0);
  EXPECT_EQ(camera.backgroundColour, 255u);
  EXPECT_GT(camera.distance, 0.0f);
}

}  // namespace damaged_scene_test
}  // namespace
}  // namespace engine
