// The delete-group command of a section and the group mode it leaves.
#include <gtest/gtest.h>

#include "frontend/group_entries.h"
#include "tests/engine/layers/layers_fixture.h"
#include "ui/views/qn_view.h"

namespace {
namespace delete_group_test {

// Each test gets a fresh workspace with two layers, which the cases address by section number: 0
// is S and 3 is O3.
struct DeleteGroupTest : ::testing::Test {
  engine::testing::LayerWorkspace design;
  DeleteGroupTest() {
    design.addLayer("S", 100);
    design.addLayer("O3", 400, 11);
  }
  engine::EngineContext* workspace() { return &design.workspace; }
};

TEST_F(DeleteGroupTest, TheCommandFollowsThePartsAndTheCurrentPart) {
  struct Case {
    int parts, currentPart, onPart, section;
    const char* command;
    int mode;
  };
  // With no parts the section is written as (:O3,0..), and with parts but current part 0 its bare
  // name is used. Current part 2 adds :P2 and leaves mode 2, but only when onPart is set.
  const Case cases[] = {
      {0, 0, 0, 3, "DELETE (:O3,0..) GROUP", 1},
      {0, 0, 1, 0, "DELETE (:S,0..) GROUP", 1},
      {0, 0, 0, -2, "DELETE (:S,0..) GROUP", 1},
      {2, 0, 1, 3, "DELETE O3 GROUP", 1},
      {2, 0, 0, 0, "DELETE S GROUP", 1},
      {2, 2, 1, 3, "DELETE (:O3:P2,0..) GROUP", 2},
      {2, 2, 0, 3, "DELETE (:O3,0..) GROUP", 1},
  };
  for (const Case& c : cases) {
    workspace()->partCount = c.parts;
    workspace()->currentPartNumber = c.currentPart;
    // The command is built first because the mode checked next is what that call leaves behind.
    EXPECT_EQ(views::BuildDeleteGroupCommand(workspace(), c.onPart, c.section), c.command) << c.command;
    EXPECT_EQ(engine::engineGroupMode(), c.mode) << c.command;
  }
}

TEST_F(DeleteGroupTest, AMissingSectionGivesAnEmptyName) {
  // One part with current part 0 would select the bare-name form, where an empty name matters.
  workspace()->partCount = 1;
  workspace()->currentPartNumber = 0;
  EXPECT_EQ(engine::engineSectionName(workspace(), 7), "");
  // No name, no command: a bare "DELETE GROUP" would delete the selected groups.
  EXPECT_EQ(views::BuildDeleteGroupCommand(workspace(), 0, 7), "");
  EXPECT_EQ(engine::engineSectionName(nullptr, 3), "");
  EXPECT_EQ(engine::engineSectionName(workspace(), 251), "");
}

}  // namespace delete_group_test
}  // namespace
