// The designs of a scene: appended in order and numbered by position, found
// by the scene through the services its record carries, and released with
// the scene or when the scene lets them go.
#include "fold/model/scene_designs.h"

#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace scene_designs_test {

class SceneLists : public ::testing::Test {
 protected:
  void SetUp() override { fold::newScene3D(&workspace->scene3d); }
  SceneDesign* add() {
    SceneDesign* design = newDesign3D();
    testing::appendNewFace(&design->faces)->innerItems = testing::lines(1);
    appendSceneDesign(workspace.get(), design);
    return design;
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

TEST_F(SceneLists, DesignsAreAppendedInOrderAndNumberedByPosition) {
  SceneDesign* first = add();
  SceneDesign* second = add();
  engine::Scene3DCore* scene = workspace->scene3d;
  EXPECT_EQ(scene->designs, first);
  EXPECT_EQ(first->nextDesign, second);
  EXPECT_EQ(countSceneDesigns(scene), 2);
  EXPECT_EQ(scene->designCount, 2);
  EXPECT_EQ(sceneDesignAt(scene, 2), second);
  for (int n : {0, 3, -1}) EXPECT_EQ(sceneDesignAt(scene, n), nullptr) << n;
  EXPECT_EQ(sceneDesignNumber(scene, second), 2);
  DesignListPtr stranger(newDesign3D());
  EXPECT_EQ(sceneDesignNumber(scene, stranger.get()), 0);
  EXPECT_TRUE(engine::sceneHoldsDesign(scene, second));
  EXPECT_FALSE(engine::sceneHoldsDesign(scene, stranger.get()));
  appendSceneDesign(nullptr, stranger.get());  // no workspace: nothing done
  EXPECT_EQ(countSceneDesigns(static_cast<const engine::Scene3DCore*>(nullptr)), 0);
}

TEST_F(SceneLists, TheSceneReleasesItsDesignsWhenFreedOrWhenItLetsThemGo) {
  const int64_t faces = faceFreeList().inUse();
  add();
  workspace->scene3d->currentDesign = add();
  engine::releaseSceneDesigns(workspace->scene3d);
  EXPECT_EQ(workspace->scene3d->designs, nullptr);
  EXPECT_EQ(workspace->scene3d->currentDesign, nullptr);
  EXPECT_EQ(workspace->scene3d->designCount, 0);
  EXPECT_EQ(faceFreeList().inUse(), faces);
  add();
  engine::freeScene3D(&workspace->scene3d);
  EXPECT_EQ(faceFreeList().inUse(), faces);
}

// An animation's frame record carries its release: it goes back to its list
// when the entry goes, whether the entry is erased or freed with the scene.
TEST_F(SceneLists, AnAnimationsFrameRecordGoesWithItsEntry) {
  const int64_t animations = animationFreeList().inUse();
  std::vector<engine::SceneAnimation>& entries = workspace->scene3d->animations;
  entries.resize(2);
  ASSERT_NE(animationFrames(&entries[0]), nullptr);
  ASSERT_NE(animationFrames(&entries[1]), nullptr);
  EXPECT_EQ(animationFreeList().inUse(), animations + 2);
  entries.erase(entries.begin());
  EXPECT_EQ(animationFreeList().inUse(), animations + 1);
  engine::freeScene3D(&workspace->scene3d);
  EXPECT_EQ(animationFreeList().inUse(), animations);
}

}  // namespace scene_designs_test
}  // namespace
}  // namespace fold
