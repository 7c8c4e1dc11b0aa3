// The standard-design menu tree: the default tree of a workspace without
// one, a stored tree read back and checked against the menus, plot menus,
// cutting, compacting and writing back.
#include "engine/base/engine_status.h"
#include "engine/standard_designs/std_menu_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace std_menu_tree_test {

// The tree is kept twice, as STDV.T variables in the workspace and as StdMenuTreeNode objects
// under root. The helpers write menus and stored nodes into the variables, the tests read or
// change the tree through the engine, and get() shows what was written back.
class MenuTreeTest : public ::testing::Test {
 protected:
  // The status code is global and outlives a single test, so it is cleared before the workspace is
  // built and again at the end.
  void SetUp() override {
    engineGlobals().statusCode.clear();
    constructWorkspace(&workspace);
  }
  // The tree is freed while its workspace still exists.
  void TearDown() override {
    freeStdMenuTree(&root);
    releaseWorkspace(&workspace);
    engineGlobals().statusCode.clear();
  }
  VariableWorkspace* vars() { return &workspace.variables.store; }
  // Only the groups are defined: STDV.T1.TIT$ gives STDV. and STDV.T1., and the variable itself is
  // left to the setter. The status is cleared afterwards so that nothing from these defines
  // reaches the setter.
  void define(const std::string& name) {
    for (size_t p = name.find('.'); p != std::string::npos; p = name.find('.', p + 1))
      defineVariable(vars(), engine::engineStatus().statusCode, name.substr(0, p + 1));
    engineGlobals().statusCode.clear();
  }
  void number(const std::string& name, float value) {
    define(name);
    // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the name
    // is printed to show which value is missing.
    ASSERT_EQ(setNumberVariable(vars(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void text(const std::string& name, const std::string& value) {
    define(name);
    ASSERT_EQ(setStringVariable(vars(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  // Counts above 150 go to STDV.NMEN2, with STDV.NMEN held at 150. The titles matter because tree
  // leaves are matched against them. A second call with a larger count extends the list.
  void menus(int count) {
    number(count > 150 ? "STDV.NMEN2" : "STDV.NMEN", static_cast<float>(count));
    if (count > 150) number("STDV.NMEN", 150);
    for (int i = 1; i <= count; ++i) text("STDV.M" + std::to_string(i) + ".TIT$", "Menu " + std::to_string(i));
  }
  // A last menu of 0 or a child count of -1 leaves that variable out, which is how a leaf is
  // stored.
  void node(int k, const std::string& title, int first, int last, int children) {
    const std::string g = "STDV.T" + std::to_string(k) + ".";
    text(g + "TIT$", title);
    number(g + "RANGE1", static_cast<float>(first));
    if (last > 0) number(g + "RANGE2", static_cast<float>(last));
    if (children >= 0) number(g + "NSUB", static_cast<float>(children));
  }
  // The value -999 stands for a missing variable, so that the tests can tell it from a stored 0.
  float get(const std::string& name) {
    float v = 0.0f;
    const int found = getNumberVariable(vars(), engine::engineStatus().statusCode, name, v);
    engineGlobals().statusCode.clear();
    return found ? v : -999.0f;
  }
  std::string title(const StdMenuTreeNode& n) { return std::string(n.title.data()); }
  // A stored tree: Top (1..3) with a group "Sizes" (1..2: menus 1, 2) and menu 3.
  void storedTree() {
    menus(3);
    // The count leaves out the root, node 0. Nodes are numbered level by level: 1 and 2 are the
    // children of Top, 3 and 4 those of Sizes.
    number("STDV.NF", 4);
    node(0, "Top", 1, 3, 2);
    node(1, "Sizes", 1, 2, 2);
    node(2, "Menu 3", 3, 0, -1);
    node(3, "Menu 1", 1, 0, -1);
    node(4, "Menu 2", 2, 0, -1);
  }
  EngineContext workspace{engine::engineServices()};
  StdMenuTreeNode root;
};

TEST_F(MenuTreeTest, AWorkspaceWithoutATreeGetsTheFlatDefault) {
  EXPECT_EQ(readStdMenuTree(&workspace, &root, 0, false), 0);  // no menus, no tree
  menus(3);
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, false), 1);
  EXPECT_EQ(title(root), "Top");
  EXPECT_TRUE(root.root);
  EXPECT_TRUE(root.group);
  EXPECT_EQ(root.firstMenu, 1);
  EXPECT_EQ(root.lastMenu, 3);
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(title(root.children[1]), "Menu 2");
  // In memory a leaf has equal first and last menus. In the variables its RANGE2 is left out, as
  // checked below.
  EXPECT_EQ(root.children[1].firstMenu, 2);
  EXPECT_EQ(root.children[1].lastMenu, 2);
  EXPECT_FALSE(root.children[1].group);
  EXPECT_EQ(root.children[2].number, 3);
  // Reading has a side effect: the default tree is also written to the variables.
  EXPECT_EQ(get("STDV.NF"), 3.0f);
  EXPECT_EQ(get("STDV.T2.RANGE2"), -999.0f);
  EXPECT_EQ(get("STDV.T0.NSUB"), 3.0f);
}

TEST_F(MenuTreeTest, MoreThanFiveHundredMenusCoverTheFirstFiveHundred) {
  menus(501);
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, false), 1);
  // The tree stops at 500 nodes, so menu 501 gets no leaf.
  EXPECT_EQ(root.lastMenu, 500);
  EXPECT_EQ(root.children.size(), 500u);
  EXPECT_EQ(get("STDV.NF2"), 500.0f);
  // Unlike STDV.NMEN, which stays at 150, STDV.NF drops to 0 when the count is held in STDV.NF2.
  EXPECT_EQ(get("STDV.NF"), 0.0f);
}

TEST_F(MenuTreeTest, AStoredTreeIsReadBreadthFirst) {
  storedTree();
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, true), 1);
  ASSERT_EQ(root.children.size(), 2u);
  const StdMenuTreeNode& sizes = root.children[0];
  EXPECT_EQ(title(sizes), "Sizes");
  EXPECT_TRUE(sizes.group);
  EXPECT_EQ(sizes.lastMenu, 2);
  ASSERT_EQ(sizes.children.size(), 2u);
  EXPECT_EQ(title(sizes.children[1]), "Menu 2");
  // Menu 2 is number 4 because the numbering finishes the upper level first: Sizes 1, Menu 3 2,
  // Menu 1 3, Menu 2 4.
  EXPECT_EQ(sizes.children[1].number, 4);
  EXPECT_EQ(title(root.children[1]), "Menu 3");
  // The group Sizes is not counted, so four nodes give three leaves.
  EXPECT_EQ(countMatchingTreeLeaves(&workspace, &root), 3);
}

TEST_F(MenuTreeTest, ATreeThatNoLongerCoversTheMenusIsReplacedWhenChecked) {
  storedTree();
  // A fourth menu is added while the stored root still ends at 3.
  menus(4);
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, false), 1);  // unchecked: kept
  EXPECT_EQ(root.lastMenu, 3);
  // A result of 2 means that the stored tree failed the check and the flat default took its place;
  // 1 means that it was kept.
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, true), 2);
  EXPECT_EQ(root.lastMenu, 4);
  EXPECT_EQ(root.children.size(), 4u);
  EXPECT_EQ(get("STDV.NF"), 4.0f);
}

TEST_F(MenuTreeTest, LeavesWithStaleTitlesMakeTheCheckFail) {
  storedTree();
  // Only the menu is renamed. Its leaf, node 4, still says Menu 2, so two of the three leaves
  // match.
  text("STDV.M2.TIT$", "Renamed");
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, false), 1);
  EXPECT_EQ(countMatchingTreeLeaves(&workspace, &root), 2);
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, true), 2);
  // In the new flat tree the second child is menu 2 itself, with its current title. In the stored
  // tree it was Menu 3.
  EXPECT_EQ(title(root.children[1]), "Renamed");
}

TEST_F(MenuTreeTest, PlotMenusComeFromTheFirstChildOrTheRange) {
  storedTree();
  text("STDV.M2.PLOT$", "PLOT2");
  text("STDV.M3.PLOT$", "PLOT3");
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, true), 1);
  const StdMenuTreeNode& sizes = root.children[0];
  // Menu 1 has no PLOT$, and -1 marks that. Sizes therefore looks through its range 1..2 and finds
  // menu 2, and Top takes that 2 over from Sizes.
  EXPECT_EQ(sizes.children[0].firstPlotMenu, -1);
  EXPECT_EQ(sizes.children[1].firstPlotMenu, 2);
  EXPECT_EQ(sizes.firstPlotMenu, 2);  // its first child has none: the range's first
  EXPECT_EQ(root.children[1].firstPlotMenu, 3);
  EXPECT_EQ(root.firstPlotMenu, 2);  // from its first child
}

TEST_F(MenuTreeTest, CuttingAndWritingDropsEmptiedGroups) {
  storedTree();
  ASSERT_EQ(readStdMenuTree(&workspace, &root, 0, false), 1);
  // Children of Top beginning beyond menu 0 go: only groups change.
  StdMenuTreeNode& sizes = root.children[0];
  // Menu 2 begins beyond menu 1 and is dropped, and the end of the group's range moves back to 1
  // with it.
  truncateStdMenuTree(&workspace, &sizes, 1);
  EXPECT_EQ(sizes.children.size(), 1u);
  EXPECT_EQ(sizes.lastMenu, 1);
  truncateStdMenuTree(&workspace, &root.children[1], 0);  // a leaf: unchanged
  EXPECT_EQ(root.children[1].firstMenu, 3);
  // Cutting to 0 empties the group but does not remove it from the tree; that happens when the
  // tree is written.
  truncateStdMenuTree(&workspace, &sizes, 0);
  EXPECT_TRUE(sizes.children.empty());
  EXPECT_TRUE(sizes.group);
  // Without the empty Sizes, Menu 3 moves up to node 1 and is the only child. The range of Top is
  // written as it stands, still ending at 3.
  writeStdMenuTree(&workspace, &root);
  EXPECT_EQ(get("STDV.NF"), 1.0f);
  EXPECT_EQ(get("STDV.T0.NSUB"), 1.0f);
  EXPECT_EQ(get("STDV.T0.RANGE2"), 3.0f);
  std::string t;
  getStringVariableStd(vars(), engine::engineStatus().statusCode, "STDV.T1.TIT$", t);
  EXPECT_EQ(t, "Menu 3");
  // Node 1 was stored as a group before, so its old NSUB and RANGE2 must be deleted; otherwise the
  // leaf would read back as a group.
  EXPECT_EQ(get("STDV.T1.NSUB"), -999.0f);
  EXPECT_EQ(get("STDV.T1.RANGE2"), -999.0f);
  EXPECT_EQ(get("STDV.T1.RANGE1"), 3.0f);
}

TEST_F(MenuTreeTest, TheNodeCountMovesBetweenItsTwoVariables) {
  setStdMenuTreeCount(&workspace, 151);
  EXPECT_EQ(get("STDV.NF2"), 151.0f);
  EXPECT_EQ(get("STDV.NF"), 0.0f);
  // Going back to 150 deletes STDV.NF2 altogether, while the move up to 151 only set STDV.NF to 0.
  setStdMenuTreeCount(&workspace, 150);
  EXPECT_EQ(get("STDV.NF"), 150.0f);
  EXPECT_EQ(get("STDV.NF2"), -999.0f);
}

}  // namespace std_menu_tree_test
}  // namespace
}  // namespace engine
