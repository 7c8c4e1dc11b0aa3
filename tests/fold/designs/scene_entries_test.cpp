// The scene's design groups as the parts list walks them, and the entries
// that stand for designs, copies and models at the top level and inside
// groups.
#include "fold/designs/scene_entries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"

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
  EXPECT_EQ(listDesignGroups(&workspace), (std::vector<DesignGroup*>{twin, inner, middle, outer}));
  EXPECT_TRUE(hasNestedGroup(&workspace, outer));
  EXPECT_FALSE(hasNestedGroup(&workspace, inner));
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
  EXPECT_TRUE(isDesignListed(&workspace, 1));
  EXPECT_FALSE(isDesignListed(&workspace, 2));
  EXPECT_TRUE(isDesignListed(&workspace, 3));  // past the end
  sceneOf(&workspace)->showInvisible = 1;
  EXPECT_TRUE(isDesignListed(&workspace, 2));
  EXPECT_FALSE(isDesignListed(nullptr, 1));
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
  fillTreeEntry(&workspace, 1, &models, nullptr, true, &info, &positions, listable);
  EXPECT_EQ(info.name, "box.ard");
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));
  // A copy stands for nothing at the top level, nor a design in the model pass.
  fillTreeEntry(&workspace, 2, &models, nullptr, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  fillTreeEntry(&workspace, 1, &models, nullptr, false, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  // Inside the group the first member stands for the members in it.
  fillTreeEntry(&workspace, 3, &models, g, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{3, 4}));
  fillTreeEntry(&workspace, 4, &models, g, true, &info, &positions, listable);
  EXPECT_EQ(info.count, 0);
  // A family wholly inside groups is not listed at the top level.
  SceneDesign* tray = add(nullptr, "tray.ard");  // 6
  add(tray);                                     // 7
  group(6, 7);
  fillTreeEntry(&workspace, 6, &models, nullptr, true, &info, &positions, all(7));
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
  fillTreeEntry(&workspace, 1, &models, nullptr, true, &info, &positions, all(2));
  EXPECT_EQ(info.count, 0);  // models wait for their own pass
  fillTreeEntry(&workspace, 1, &models, nullptr, false, &info, &positions, all(2));
  EXPECT_EQ(info.count, 2);
  EXPECT_TRUE(info.isModel);
  EXPECT_TRUE(info.isHardware);
  EXPECT_EQ(info.name, "/models/bolt.3ds");
  fillTreeEntry(&workspace, 2, &models, nullptr, false, &info, &positions, all(2));
  EXPECT_EQ(info.count, 0);
  for (SceneDesign* d = workspace.scene3d->designs; d; d = d->nextDesign) d->solidModel = nullptr;
  model.fileName = nullptr;
}

// Source designs of one name are told apart by a number before the
// extension, the earlier keeping the name; copies follow their source.
TEST_F(SceneEntriesTest, DesignNamesAreMadeUnique) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"box.XRQ", "lid.XRQ"}, {"box.XRQ", "lid.XRQ"}},
      {{"box.XRQ", "box.XRQ"}, {"box.XRQ", "box_2.XRQ"}},
      {{"box.XRQ", "box.XRQ", "box.XRQ"}, {"box.XRQ", "box_2.XRQ", "box_3.XRQ"}},
      {{"box.XRQ", "box_2.XRQ", "box.XRQ"}, {"box.XRQ", "box_2.XRQ", "box_3.XRQ"}},
      {{"tray", "tray"}, {"tray", "tray_2"}},
      {{"a.b.XRQ", "a.b.XRQ"}, {"a.b.XRQ", "a.b_2.XRQ"}},
      {{"", ""}, {"Unknown", "Unknown_2"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (const std::string& n : c.names) add(nullptr, n.c_str());
    makeDesignNamesUnique(&workspace);
    std::vector<std::string> got;
    for (const SceneDesign* d = workspace.scene3d->designs; d; d = d->nextDesign) got.push_back(d->fileName);
    EXPECT_EQ(got, c.expected) << c.names.size() << " names, first " << c.names.front();
  }
  TearDown();
  SetUp();
  SceneDesign* first = add(nullptr, "box.XRQ");
  SceneDesign* second = add(nullptr, "box.XRQ");
  SceneDesign* copy = add(second, "box.XRQ");
  makeDesignNamesUnique(&workspace);
  EXPECT_EQ(first->fileName, "box.XRQ");
  EXPECT_EQ(second->fileName, "box_2.XRQ");
  EXPECT_EQ(copy->fileName, "box_2.XRQ");
}

// A hidden design with copies heads its family only as its own master; a
// hidden copy is not listed even while hidden designs are shown.
TEST_F(SceneEntriesTest, AHiddenDesignIsListedOnlyAsItsFamilysHead) {
  SceneDesign* master = add(nullptr, "box.XRQ");  // 1
  SceneDesign* copy = add(master);               // 2
  SceneDesign* lone = add(nullptr, "lid.XRQ");    // 3
  master->masterNumber = 1;
  copy->masterNumber = 1;
  master->state[kStateCopyCount] = 1;
  copy->state[kStateCopyCount] = 1;
  sceneOf(&workspace)->showInvisible = 1;
  for (SceneDesign* d : {master, copy, lone}) d->state[kStateHidden] = 1;
  EXPECT_TRUE(isFamilyHead(&workspace, 1));
  EXPECT_FALSE(isFamilyHead(&workspace, 2));
  EXPECT_TRUE(isFamilyHead(&workspace, 3));  // no copies
  EXPECT_FALSE(isFamilyHead(&workspace, 4));
  EXPECT_TRUE(isDesignListed(&workspace, 1));
  EXPECT_FALSE(isDesignListed(&workspace, 2));
  copy->state[kStateHidden] = 0;
  EXPECT_TRUE(isFamilyHead(&workspace, 2));  // visible
  EXPECT_TRUE(isDesignListed(&workspace, 2));
  EXPECT_TRUE(isFamilyHead(&workspace, 1));  // its visible design is a direct copy
  sceneOf(&workspace)->showInvisible = 0;
  EXPECT_FALSE(isDesignListed(&workspace, 1));
}

// Members of a design's solid model count from 1 in the model's order; a
// range is selected when each member of it is in the design's entry.
TEST_F(SceneEntriesTest, ModelMembersAreSelectedByTheirPlaceInTheModel) {
  SolidModel model;
  Mesh parts[3];
  Mesh stranger;
  model.meshes = &parts[0];
  parts[0].nextMesh = &parts[1];
  parts[1].nextMesh = &parts[2];
  SceneDesign* design = add(nullptr);
  design->solidModel = &model;
  EXPECT_EQ(memberIndex(design, &parts[0]), 1);
  EXPECT_EQ(memberIndex(design, &parts[2]), 3);
  EXPECT_EQ(memberIndex(design, &stranger), 3);  // not a member: the count
  EXPECT_FALSE(areModelMembersSelected(&workspace, design, 1, 1));  // no selection
  toggleFoldSelection(&workspace, nullptr, design, &parts[0], false, false);
  toggleFoldSelection(&workspace, nullptr, design, &parts[1], false, false);
  EXPECT_TRUE(areModelMembersSelected(&workspace, design, 1, 2));
  EXPECT_TRUE(areModelMembersSelected(&workspace, design, 2, 2));
  EXPECT_FALSE(areModelMembersSelected(&workspace, design, 1, 3));
  EXPECT_FALSE(areModelMembersSelected(&workspace, design, 4, 4));  // past the model
  EXPECT_FALSE(areModelMembersSelected(&workspace, add(nullptr), 1, 1));
  releaseSelectionEntries(&sceneOf(&workspace)->selectedDesigns);
  design->solidModel = nullptr;
  model.meshes = nullptr;
  for (Mesh& m : parts) m.nextMesh = nullptr;
}

// Family members in groups: only top-level groups count against the
// top-level entry; a group's entry leaves out the members of the groups
// directly inside it.
TEST_F(SceneEntriesTest, FamilyMembersAreCountedByTheGroupsHoldingThem) {
  SceneDesign* box = add(nullptr, "box.XRQ");  // 1
  for (int k = 0; k < 5; ++k) add(box);        // 2 .. 6
  add(nullptr, "lid.XRQ");                     // 7
  DesignGroup* outer = group(3, 7);
  DesignGroup* inner = group(5, 6);
  const std::set<int> listed = all(7);
  std::vector<int> numbers;
  familyNumbers(&workspace, 2, &numbers);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(countFamilyInGroups(&workspace, box, listed), 4);
  EXPECT_EQ(countFamilyInGroups(&workspace, box, {1, 2, 3}), 1);
  bool isFirst = true;
  numbers.clear();
  EXPECT_EQ(collectGroupFamily(&workspace, inner, box, &isFirst, &numbers, listed), 2);
  EXPECT_EQ(numbers, (std::vector<int>{5, 6}));
  EXPECT_FALSE(isFirst);
  SceneEntryInfo info;
  std::vector<int> positions;
  std::vector<const SolidModel*> models;
  fillTreeEntry(&workspace, 3, &models, outer, true, &info, &positions, listed);
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{3, 4}));
  fillTreeEntry(&workspace, 5, &models, inner, true, &info, &positions, listed);
  EXPECT_EQ(info.count, 2);
  fillTreeEntry(&workspace, 1, &models, nullptr, true, &info, &positions, listed);
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));
}

// Picking from the list: a group goes as a whole; with keepGroupMarks the
// designs picked before and the group's others stay as secondary ones; a
// member pick selects that member alone and marks its design part-selected.
TEST_F(SceneEntriesTest, PicksFromTheListSelectGroupsFamiliesAndMembers) {
  SceneDesign* box = add(nullptr, "box.XRQ");  // 1
  add(box);                                    // 2
  add(nullptr, "a.XRQ");                       // 3, grouped with 4
  add(nullptr, "b.XRQ");                       // 4
  SolidModel model;
  Mesh parts[2];
  model.meshes = &parts[0];
  parts[0].nextMesh = &parts[1];
  SceneDesign* bolt = add(nullptr);  // 5
  bolt->solidModel = &model;
  group(3, 4);
  auto marks = [&] {
    std::vector<int> m;
    for (const SceneDesign* d = workspace.scene3d->designs; d; d = d->nextDesign)
      m.push_back(d->state[kStateSelection]);
    return m;
  };
  selectFromTree(&workspace, nullptr, 1, true, true);
  EXPECT_EQ(marks(), (std::vector<int>{1, 1, 0, 0, 0}));
  selectFromTree(&workspace, nullptr, 3, true, false, 0, true);
  EXPECT_EQ(marks(), (std::vector<int>{7, 7, 1, 7, 0}));
  selectFromTree(&workspace, nullptr, 4, false, false);
  EXPECT_EQ(marks(), (std::vector<int>{1, 1, 0, 0, 0}));
  selectFromTree(&workspace, nullptr, 5, true, false, 2);
  EXPECT_EQ(marks(), (std::vector<int>{1, 1, 0, 0, 2}));
  EXPECT_TRUE(areModelMembersSelected(&workspace, bolt, 2, 2));
  EXPECT_FALSE(areModelMembersSelected(&workspace, bolt, 1, 1));
  selectFromTree(&workspace, nullptr, 6, true, false);  // past the list: nothing
  EXPECT_EQ(marks(), (std::vector<int>{1, 1, 0, 0, 2}));
  releaseSelectionEntries(&sceneOf(&workspace)->selectedDesigns);
  bolt->solidModel = nullptr;
  model.meshes = nullptr;
  parts[0].nextMesh = nullptr;
}

}  // namespace scene_entries_test
}  // namespace
}  // namespace fold
