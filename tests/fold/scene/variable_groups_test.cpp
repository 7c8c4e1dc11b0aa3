// Variable groups of the fold-state records: the group part of a name, its
// definition, and deleting the per-copy groups.
#include "fold/scene/variable_groups.h"

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace variable_groups_test {

// Checks how a variable's name is split into its group and how groups are defined and deleted in
// the workspace's variable store. A name such as LAY.FIL3.NAME$ can be set once its group
// LAY.FIL3. exists, so the tests define groups from the outermost inwards before using what lies
// in them.
class VariableGroups : public testing::SceneFixture {
 protected:
  engine::VariableWorkspace* store() { return &ws()->variables.store; }
};

TEST(VariableGroupNames, TheGroupIsUpToTheLastInnerDot) {
  struct Case {
    std::string_view name, group;
  } cases[] = {
      {"LAY.FIL3.NAME$", "LAY.FIL3."},
      {"DB2.BRD.", "DB2."},  // a group name: its parent
      {"FOLD.", ""},
      {".A", ""},
      {"X", ""},
      {"PLAIN", ""},
      {"A.BCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ.N", ""},  // group of 54 characters
  };
  // A dot at the very end does not count as inner, so DB2.BRD. gives DB2. and FOLD. gives nothing.
  for (const Case& c : cases) EXPECT_EQ(variableGroupOf(c.name), c.group) << c.name;
}

TEST_F(VariableGroups, ADefinedGroupLetsTheVariableBeSetAndCopyGroupsGoUntilAGap) {
  // A name without a group has nothing to define, which gives an empty optional and not a status.
  EXPECT_FALSE(defineVariableGroup(ws(), "PLAIN").has_value());
  ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "LAY."), 1);
  // The first call creates LAY.FIL3. and returns 1; the next finds the group in place and returns
  // 2.
  EXPECT_EQ(defineVariableGroup(ws(), "LAY.FIL3.NAME$"), std::optional<int>(1));
  EXPECT_EQ(defineVariableGroup(ws(), "LAY.FIL3.OTHER"), std::optional<int>(2));
  EXPECT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "LAY.FIL3.NAME$"), 1);
  EXPECT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, "LAY.FIL3.NAME$", "x"), 1);

  for (const char* g : {"FOLD.", "FOLD.D1."})
    ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, g), 1) << g;
  for (const char* g : {"FOLD.D1.C1.", "FOLD.D1.C2.", "FOLD.D1.C4."})
    ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, g), 1) << g;
  // Copies are deleted by number from C1 on, and the first missing number ends the run: C1 and C2
  // go, C3 is absent, and C4 is never reached.
  EXPECT_EQ(deleteCopyGroups(ws(), "FOLD.D1."), 2);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLD.D1.C1."));
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLD.D1.C2."));
  EXPECT_TRUE(
      engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLD.D1.C4."));  // after the gap
}

}  // namespace variable_groups_test
}  // namespace
}  // namespace fold
