// GOLAYER, HIDELAYER and SHOWLAYER on a design of the main section "S" and
// three layers: where a new layer and its work section go and where the view
// then adds items, which layer a name finds, full work sections, emptying,
// locked layers, and the classes the reset commands leave.
#include <gtest/gtest.h>

#include <string>

#include "engine/layers/layer_table.h"
#include "engine/sections/boxes.h"
#include "engine/workspace_commands/layer_commands.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace layer_commands_test {

class LayerCommandsTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    main = section(workspace.root, "S", 100);
    user = section(main, "U", 100);
    for (int n = 1; n <= 3; ++n) {
      layers[n] = section(workspace.root, ("O" + std::to_string(n)).c_str(), 100 + 100 * n, 1);
      nameLayer(n, "L" + std::to_string(n));
    }
    set("ZNOL", 3);
  }
  void nameLayer(int n, const std::string& name) {
    setStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "O" + std::to_string(n) + "N$",
                         name);
  }
  std::string text(const std::string& name) {
    std::string value;
    if (!getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, name, value)) value = "?";
    engineStatus().statusCode.clear();
    return value;
  }
  std::string viewPath() {
    std::string path;
    cursorPathText(view->targetCursor, &path);
    return path;
  }
  ItemTreeNode* child(ItemTreeNode* parent, const char* name) { return lookupSection(&workspace, parent, name); }
  ItemTreeNode* main = nullptr;
  ItemTreeNode* user = nullptr;
  ItemTreeNode* layers[4] = {};
};

TEST_F(LayerCommandsTest, NewNameMakesTheNextLayerWithItsFirstWorkSection) {
  EXPECT_EQ(run("GOLAYER 'Dimensions'"), "");
  ItemTreeNode* o4 = child(workspace.root, "O4");
  ASSERT_NE(o4, nullptr);
  EXPECT_EQ(o4->firstNumber, 500);  // after the last root item 4.00
  EXPECT_EQ(text("O4N$"), "Dimensions");
  EXPECT_EQ(get("ZNOL"), 4.0f);
  ItemTreeNode* u1 = child(o4, "U1");
  ASSERT_NE(u1, nullptr);
  EXPECT_EQ(u1->firstNumber, 15000);
  EXPECT_EQ(view->targetCursor.section, u1);
  EXPECT_EQ(viewPath(), ":O4:U1");
  EXPECT_EQ(view->viewItemNumber, 15100);
  EXPECT_EQ(view->viewNumberStep, 100);
  EXPECT_EQ(view->flags[1], 1);

  // Entering it again finds it by name and makes nothing more.
  EXPECT_EQ(run("GOLAYER 'Dimensions'"), "");
  EXPECT_EQ(get("ZNOL"), 4.0f);
  EXPECT_EQ(child(workspace.root, "O5"), nullptr);
}

TEST_F(LayerCommandsTest, TheHigherOfTwoLayersOfOneNameIsEntered) {
  nameLayer(3, "L1");
  EXPECT_EQ(run("GOLAYER 'L1'"), "");
  EXPECT_EQ(viewPath(), ":O3:U1");
  EXPECT_NE(child(layers[3], "U1"), nullptr);
  EXPECT_EQ(child(layers[1], "U1"), nullptr);
}

// The work section is the last "U" section while its items end at 199.99;
// a fuller one makes the next, after the layer's last item.
TEST_F(LayerCommandsTest, AFullWorkSectionOpensTheNext) {
  struct Case {
    int lastItem;
    const char* path;
    int next;
  } cases[] = {{19999, ":O2:U3", 20099}, {20000, ":O2:U4", 15200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastItem);
    ItemTreeNode* u3 = section(layers[2], "U3", 15000);
    line(u3, c.lastItem, {0, 0}, {10, 0});
    EXPECT_EQ(run("GOLAYER 'L2'"), "");
    EXPECT_EQ(viewPath(), c.path);
    EXPECT_EQ(view->viewItemNumber, c.next);
    if (c.next == 15200) {
      EXPECT_EQ(child(layers[2], "U4")->firstNumber, 15100);
      EXPECT_EQ(view->currentPoint.x, 0.0f);  // nothing drawn there yet
    } else {
      EXPECT_EQ(view->currentPoint.x, 10.0f);  // the pen follows the last line
    }
    clearItemNode(layers[2]);
  }
}

TEST_F(LayerCommandsTest, EmptyFreesTheLayerUnlessItIsLocked) {
  ItemTreeNode* u1 = section(layers[1], "U1", 15000);
  line(u1, 15100, {0, 0}, {10, 0});
  workspace.overlayLocks[1] = 1;
  EXPECT_EQ(run("GOLAYER 'L1' EMPTY"), "LALOCK");
  EXPECT_EQ(viewPath(), ":O1:U1");  // entered all the same
  EXPECT_NE(findItem(u1, 15100), nullptr);

  workspace.overlayLocks[1] = 0;
  EXPECT_EQ(run("GOLAYER 'L1' EMPTY"), "");
  EXPECT_EQ(child(layers[1], "U1")->firstNumber, 15000);  // a new, empty one
  EXPECT_EQ(view->viewItemNumber, 15100);
  EXPECT_EQ(findItem(child(layers[1], "U1"), 15100), nullptr);
}

TEST_F(LayerCommandsTest, GoLayerFailures) {
  EXPECT_EQ(runParsed("GOLAYER", {}), "UIDMIS");
  set("ZNOL", 100);
  EXPECT_EQ(run("GOLAYER 'Nowhere'"), "UIDVAL");
  EXPECT_EQ(child(workspace.root, "O101"), nullptr);
  EXPECT_EQ(get("ZNOL"), 100.0f);
}

// Asking (mode 0) says whether the layer is missing, empty, full or locked.
TEST_F(LayerCommandsTest, AskingReportsTheLayerState) {
  EXPECT_EQ(goLayer(&workspace, view.get(), "None", 0, 0), kGoLayerNotPossible);
  EXPECT_EQ(goLayer(&workspace, view.get(), "L1", 0, 0), kGoLayerEntered);
  line(layers[1], 100, {0, 0}, {5, 5});
  refreshNodePath(layers[1]);
  EXPECT_EQ(goLayer(&workspace, view.get(), "L1", 0, 0), kGoLayerHasItems);
  workspace.overlayLocks[1] = 1;
  EXPECT_EQ(goLayer(&workspace, view.get(), "L1", 0, 0), kGoLayerLocked);
  EXPECT_EQ(child(layers[1], "U1"), nullptr);  // asking makes nothing
}

TEST_F(LayerCommandsTest, HideAndShowEmptyTheLayerAndSetItsClass) {
  struct Case {
    const char* command;
    int layer;
    int sectionClass;  // afterwards
  } cases[] = {
      {"HIDELAYER ITEM 0", 0, 99},
      {"HIDELAYER ITEM 2 CLASS 5", 2, 99},
      {"SHOWLAYER ITEM 3 CLASS 7", 3, 7},
      {"SHOWLAYER ITEM 3 CLASS 120", 3, 7},
      {"SHOWLAYER CLASS 4", 1, 4},  // layer 1 when ITEm is absent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ItemTreeNode* target = c.layer == 0 ? user : layers[c.layer];
    line(target, 5000, {0, 0}, {1, 1});
    refreshNodePath(target);
    EXPECT_EQ(run(c.command), "");
    EXPECT_EQ(findItem(target, 5000), nullptr);
    EXPECT_TRUE(isBoxEmpty(target->box));
    EXPECT_EQ(target->record->sectionClass, c.sectionClass);
  }
  EXPECT_EQ(main->record->sectionClass, 0);
  EXPECT_EQ(run("HIDELAYER"), "UIDMIS");
}

// The view inside the emptied layer stays where it was when that section is
// still there, else goes to the root; a hidden current layer is given up.
TEST_F(LayerCommandsTest, HideMovesTheViewAndTheCurrentLayer) {
  EXPECT_EQ(run("GOLAYER 'L2'"), "");
  setCurrentLayer(&workspace, 2);
  EXPECT_EQ(run("HIDELAYER ITEM 2"), "");
  EXPECT_EQ(view->targetCursor.section, workspace.root);
  EXPECT_EQ(view->viewItemNumber, 500);  // after the root's last item
  EXPECT_EQ(workspace.currentLayer, 0);
  EXPECT_EQ(get("CUROL"), 0.0f);

  setSectionCursor(&workspace, layers[3], &view->targetCursor);
  EXPECT_EQ(run("SHOWLAYER ITEM 3 CLASS 2"), "");
  EXPECT_EQ(view->targetCursor.section, layers[3]);
  EXPECT_EQ(view->viewItemNumber, 100);
}

}  // namespace layer_commands_test
}  // namespace
}  // namespace engine
