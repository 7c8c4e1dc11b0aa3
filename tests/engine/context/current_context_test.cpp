#include "engine/context/current_context.h"

#include <gtest/gtest.h>

#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"

namespace engine {

namespace {
namespace current_context_test {

// The fold library gives the scene its contents; here only its address counts.
const SceneDesignServices kNoDesigns{};
struct TestScene : Scene3DCore {
  explicit TestScene(int n) : Scene3DCore(kNoDesigns), id(n) {}
  int id = 0;
};

class CurrentContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCurrentContext(nullptr, nullptr);
    a.scene3d = &sceneA;
  }
  void TearDown() override {
    while (currentContextDepth() > 0) popCurrentContext();
    setCurrentContext(nullptr, nullptr);
  }
  void expectCurrent(EngineContext* workspace, EngineView* view, Scene3DCore* scene) {
    EXPECT_EQ(currentWorkspace(), workspace);
    EXPECT_EQ(currentView(), view);
    EXPECT_EQ(currentFoldState(), scene);
  }
  TestScene sceneA{1}, sceneB{2};
  EngineContext a{engine::engineServices()}, b{engine::engineServices()};
  EngineView v, w;
};

TEST_F(CurrentContextTest, PushesAndPopsRestoreTheOuterPairAndDeriveTheFoldState) {
  pushCurrentContext(&a, &v);
  expectCurrent(&a, &v, &sceneA);
  pushCurrentContext(&b, &w);
  expectCurrent(&b, &w, nullptr);  // b has no scene
  popCurrentContext();
  expectCurrent(&a, &v, &sceneA);
  popCurrentContext();
  expectCurrent(nullptr, nullptr, nullptr);
  EXPECT_EQ(currentContextDepth(), 0);
}

TEST_F(CurrentContextTest, PopOnAnEmptyStackOnlyRefreshesTheFoldState) {
  setCurrentContext(&a, &v);
  a.scene3d = &sceneB;  // the scene changed behind the cached register
  EXPECT_EQ(currentFoldState(), &sceneA);
  popCurrentContext();
  expectCurrent(&a, &v, &sceneB);
}

TEST_F(CurrentContextTest, SingleSettersLeaveTheOtherRegistersAlone) {
  setCurrentContext(&a, &v);
  setCurrentWorkspace(&b);
  expectCurrent(&b, &v, &sceneA);  // not derived
  EXPECT_EQ(setCurrentContext(nullptr, nullptr), nullptr);
  expectCurrent(nullptr, nullptr, nullptr);
}

// The bracket around an engine call of the 3D view: the fold state is the
// workspace's scene as it stands when the pair is set, and two nulls clear
// all three registers whatever was set in between.
TEST_F(CurrentContextTest, SettingAPairDerivesTheFoldStateAndTwoNullsClearAllThree) {
  EXPECT_EQ(setCurrentContext(&a, &v), &sceneA);
  expectCurrent(&a, &v, &sceneA);
  setCurrentFoldState(&sceneB);
  setCurrentContext(nullptr, nullptr);
  expectCurrent(nullptr, nullptr, nullptr);

  setCurrentContext(&b, &w);  // a workspace without a scene
  expectCurrent(&b, &w, nullptr);
  setCurrentContext(&a, &v);
  setCurrentContext(nullptr, &w);  // only the view is current
  expectCurrent(nullptr, &w, nullptr);
}

TEST_F(CurrentContextTest, ScopeMakesTheScenesFoldStateCurrentAndLeavesThreeNullsBehind) {
  {
    CurrentContextScope scope(&a, &v);
    expectCurrent(&a, &v, &sceneA);
    setCurrentFoldState(&sceneB);  // an operation that replaced the scene
  }
  expectCurrent(nullptr, nullptr, nullptr);
  // Unwound by an exception, it puts the registers back all the same.
  try {
    CurrentContextScope scope(&a, nullptr);
    throw 1;
  } catch (int) {
  }
  expectCurrent(nullptr, nullptr, nullptr);
}

TEST_F(CurrentContextTest, UnitScaleIsTheWorkspacesOrInchesWithoutOne) {
  EXPECT_FLOAT_EQ(currentUnitScale(), 25.4f);
  a.unitFactor = 1.0f;
  setCurrentContext(&a, nullptr);
  EXPECT_FLOAT_EQ(currentUnitScale(), 1.0f);
}

}  // namespace current_context_test
}  // namespace
}  // namespace engine
