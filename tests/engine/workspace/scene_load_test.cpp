// Loading a design file with a 3D part: what was read goes to the
// workspace's scene, which keeps the designs' records for the fold model, or
// stays on the workspace until it has one; a part not wanted or not readable
// leaves nothing behind, and a workspace clear or clone never keeps another's
// 3D records.
#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "fold/model/scene3d.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/files/design_restore.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace/workspace_clear.h"
#include "engine/workspace/workspace_load.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/memory_stream.h"
#include "testkit/scene_writer.h"

namespace {
namespace scene_load_test {

using engine::engineStatus;
using namespace testkit;

SceneSpec twoDesigns() {
  SceneSpec spec;
  SceneDesignSpec d;
  d.faceCount = 2;
  d.texts = {"Box", "", ""};
  spec.designs = {d, d};
  return spec;
}

std::vector<std::uint8_t> sceneFile(SceneSpec spec = twoDesigns()) {
  AnimationSpec open;
  open.name = "Open";
  open.value = 3.0f;
  open.frameTexts = {"start", "end"};
  return writeSceneWorkspace({sceneSection(spec).spec(), animationSection(29070, false, 0, {open}).spec()}, 29070);
}

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    engine::constructWorkspace(&workspace);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
  }
  std::string load(std::vector<std::uint8_t> bytes, bool skipScene = false) {
    ReadOnlyPageStream stream(std::move(bytes));
    engine::WorkspaceLoadRequest request;
    request.fileName = "folded.xrq";
    request.stream = &stream;
    request.skipScene = skipScene;
    result = engine::WorkspaceLoadResult{};
    loaded = engine::loadWorkspaceFile(&workspace, request, result);
    return engineStatus().statusCode.trimmed();
  }

  engine::EngineContext workspace{engine::engineServices()};
  engine::WorkspaceLoadResult result;
  engine::EngineContext* loaded = nullptr;
};

TEST_F(SceneLoadTest, ReadSceneGoesToTheWorkspaceScene) {
  fold::newScene3D(&workspace.scene3d);  // a 3D document
  ASSERT_EQ(load(sceneFile()), "");
  ASSERT_EQ(loaded, &workspace);
  ASSERT_NE(workspace.scene3d, nullptr);
  EXPECT_EQ(workspace.sceneLists, nullptr);
  fold::Scene3D& scene = *fold::sceneOf(&workspace);
  // The fold model makes the scene designs from the kept records.
  EXPECT_EQ(scene.designs, nullptr);
  EXPECT_EQ(scene.firstCounter, 2);
  EXPECT_EQ(scene.currentDesign, nullptr);
  ASSERT_EQ(scene.animations.size(), 1u);
  EXPECT_EQ(scene.animations[0].frameNames, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(scene.currentAnimation, 0);
  ASSERT_NE(scene.restored, nullptr);
  EXPECT_EQ(scene.restored->designs.size(), 2u);
  EXPECT_EQ(result.resultCode, 0);
}

// Without a scene the records stay on the workspace for the scene made later.
TEST_F(SceneLoadTest, WithoutSceneTheRecordsStayOnTheWorkspace) {
  ASSERT_EQ(load(sceneFile()), "");
  EXPECT_EQ(workspace.scene3d, nullptr);
  ASSERT_NE(workspace.sceneLists, nullptr);
  EXPECT_EQ(workspace.sceneLists->designs.size(), 2u);
  fold::newScene3D(&workspace.scene3d);
  EXPECT_EQ(engine::loadFoldedState(&workspace), 2);
  EXPECT_EQ(workspace.sceneLists, nullptr);
  ASSERT_NE(workspace.scene3d->restored, nullptr);
  EXPECT_EQ(workspace.scene3d->restored->designs.size(), 2u);
}

// A second load into a workspace with a scene keeps its designs and adds the
// records read to those kept.
TEST_F(SceneLoadTest, ALaterLoadKeepsTheDesignsThere) {
  fold::newScene3D(&workspace.scene3d);
  ASSERT_EQ(load(sceneFile()), "");
  fold::SceneDesign* design = fold::newDesign3D();
  fold::appendSceneDesign(&workspace, design);
  workspace.scene3d->currentDesign = design;
  ASSERT_EQ(load(sceneFile()), "");
  EXPECT_EQ(workspace.scene3d->designs, design);
  EXPECT_EQ(design->nextDesign, nullptr);
  EXPECT_EQ(workspace.scene3d->currentDesign, nullptr);
  EXPECT_EQ(workspace.scene3d->restored->designs.size(), 4u);
  EXPECT_EQ(workspace.scene3d->firstCounter, 4);
}

TEST_F(SceneLoadTest, SceneNotWantedLeavesNoRecords) {
  ASSERT_EQ(load(sceneFile(), true), "");
  EXPECT_EQ(workspace.scene3d, nullptr);
  EXPECT_EQ(workspace.sceneLists, nullptr);
  EXPECT_EQ(workspace.load.foldState, 2);
}

TEST_F(SceneLoadTest, UnreadableSceneFailsTheLoadWithItsProblem) {
  SceneSpec spec = twoDesigns();
  spec.designCountOverride = 5;
  fold::newScene3D(&workspace.scene3d);
  EXPECT_EQ(load(sceneFile(spec)), "CICODE");
  EXPECT_EQ(loaded, nullptr);
  EXPECT_EQ(result.resultCode, engine::kLoadSceneUnreadable);
  EXPECT_EQ(workspace.sceneLists, nullptr);
  EXPECT_EQ(workspace.scene3d->designs, nullptr);

  spec = twoDesigns();
  spec.meshFormat = 2;
  EXPECT_EQ(load(sceneFile(spec)), "UWSPCE");
  EXPECT_EQ(result.resultCode, engine::kLoadSceneUnreadable);
}

TEST_F(SceneLoadTest, ClearAndCloneKeepNoSceneRecords) {
  engine::sceneListsOf(&workspace).designs.resize(2);
  engine::EngineContext clone{engine::engineServices()};
  engine::constructWorkspace(&clone);
  engine::cloneWorkspace(&workspace, &clone);
  EXPECT_EQ(clone.sceneLists, nullptr);
  engine::releaseWorkspace(&clone);

  workspace.load.hasDesign = 1;
  engine::clearWorkspaceCommand(&workspace, nullptr);
  EXPECT_EQ(workspace.sceneLists, nullptr);
}

}  // namespace scene_load_test
}  // namespace
