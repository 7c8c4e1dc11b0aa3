// The scene's design groups as the parts list walks them, and the entries
// that stand for designs, copies and models at the top level and inside
// groups.
#include "fold/designs/scene_entries.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"

namespace fold {
namespace {
namespace scene_entries_test {

struct SceneEntriesTest : ::testing::Test {
  void SetUp() override {
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
  }
  void TearDown() override { engine::releaseWorkspace(&workspace); }
  SceneDesign* add(SceneDesign* master, const char* name = "") {
    SceneDesign* design = newDesign3D();
    design->masterDesign = master != nullptr ? master : design;
    design->fileName = name;
    appendSceneDesign(&workspace, design);
    return design;
  }
  DesignGroup* group(int first, int last) {
    DesignGroup* g = newDesignGroup();
    g->firstDesign = static_cast<int16_t>(first);
    g->lastDesign = static_cast<int16_t>(last);
    DesignGroup** tail = &sceneOf(&workspace)->designGroups;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = g;
    return g;
  }
  std::set<int> all(int n) {
    std::set<int> s;
    for (int p = 1; p <= n; ++p) s.insert(p);
    return s;
  }
  engine::EngineContext workspace{engine::engineServices()};
};

TEST_F(SceneEntriesTest, GroupsNestByTheTightestEnclosingRange) {
  for (int k = 0; k < 8; ++k) add(nullptr);
  DesignGroup* outer = group(1, 8);
  DesignGroup* middle = group(2, 6);
  DesignGroup* inner = group(3, 4);
  DesignGroup* twin = group(2, 6);  // the same range as middle, later
  EXPECT_EQ(listSceneDesignGroups(&workspace), (std::vector<DesignGroup*>{twin, inner, middle, outer}));
  EXPECT_TRUE(groupContainsOtherGroup(&workspace, outer));
  EXPECT_FALSE(groupContainsOtherGroup(&workspace, inner));
  DesignGroup* parent = nullptr;
  ASSERT_TRUE(findParentGroup(&workspace, inner, &parent));
  EXPECT_EQ(parent, twin);  // a later group wins the tie
  ASSERT_TRUE(findParentGroup(&workspace, middle, &parent));
  EXPECT_EQ(parent, twin);
  EXPECT_FALSE(findParentGroup(&workspace, outer, &parent));
  EXPECT_EQ(parent, nullptr);
}

TEST_F(SceneEntriesTest, ListedDesignsFollowTheShowHiddenSwitch) {
  add(nullptr);
  add(nullptr)->state[kStateHidden] = 1;
  sceneOf(&workspace)->showInvisible = 0;
  EXPECT_TRUE(isSceneDesignListed(&workspace, 1));
  EXPECT_FALSE(isSceneDesignListed(&workspace, 2));
  EXPECT_TRUE(isSceneDesignListed(&workspace, 3));  // past the end
  sceneOf(&workspace)->showInvisible = 1;
  EXPECT_TRUE(isSceneDesignListed(&workspace, 2));
  EXPECT_FALSE(isSceneDesignListed(nullptr, 1));
}

TEST_F(SceneEntriesTest, EntriesStandForFamiliesOutsideAndInsideGroups) {
  SceneDesign* box = add(nullptr, "box.ard");  // 1
  add(box);                                    // 2
  add(box);                                    // 3, in the group
  add(box);                                    // 4, in the group
  add(nullptr, "lid.ard");                     // 5
  DesignGroup* g = group(3, 4);
  const std::set<int> listable = all(5);
  std::vector<const SolidModel*> models;
  SceneEntryInfo info;
  std::vector<int> positions;
  // At the top level the master stands for the copies outside groups.
  describeSceneEntry(&workspace, 1, &models, nullptr, true, &info, &positions, listable);
  EXPECT_EQ(info.name, "box.ard");
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));
  // A copy stands for nothing at the top level, nor a design in the model pass.
  describeSceneEntry(&workspace, 2, &models, nullptr, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  describeSceneEntry(&workspace, 1, &models, nullptr, false, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  // Inside the group the first member stands for the members in it.
  describeSceneEntry(&workspace, 3, &models, g, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{3, 4}));
  describeSceneEntry(&workspace, 4, &models, g, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  // A family wholly inside groups is not listed at the top level.
  SceneDesign* tray = add(nullptr, "tray.ard");  // 6
  add(tray);                                     // 7
  group(6, 7);
  describeSceneEntry(&workspace, 6, &models, nullptr, true, &info, &positions, all(7));
  EXPECT_EQ(info.count, 0);
}

TEST_F(SceneEntriesTest, AModelIsDescribedOnceAtTheTopLevel) {
  SolidModel model;
  char name[] = "/models/bolt.3ds";
  model.fileName = name;
  model.kind = 23;
  for (int k = 0; k < 2; ++k) add(nullptr)->solidModel = &model;
  std::vector<const SolidModel*> models;
  SceneEntryInfo info;
  std::vector<int> positions;
  describeSceneEntry(&workspace, 1, &models, nullptr, true, &info, &positions, all(2));
  EXPECT_EQ(info.count, 0);  // models wait for their own pass
  describeSceneEntry(&workspace, 1, &models, nullptr, false, &info, &positions, all(2));
  EXPECT_EQ(info.count, 2);
  EXPECT_TRUE(info.isModel);
  EXPECT_TRUE(info.isHardware);
  EXPECT_EQ(info.name, "/models/bolt.3ds");
  describeSceneEntry(&workspace, 2, &models, nullptr, false, &info, &positions, all(2));
  EXPECT_EQ(info.count, 0);
  for (SceneDesign* d = workspace.scene3d->designs; d; d = d->nextDesign) d->solidModel = nullptr;
  model.fileName = nullptr;
}

}  // namespace scene_entries_test
}  // namespace
}  // namespace fold
