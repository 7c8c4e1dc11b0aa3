// The variables of the current workspace: each member works on the workspace
// made current and on nothing without one.
#include "frontend/current_variables.h"

#include <gtest/gtest.h>

#include "engine/context/current_context.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace current_variables_test {

TEST(CurrentVariables, WorkOnTheCurrentWorkspaceOnly) {
  testing::LayerWorkspace ws;
  // Menu 2 states three variables and one restriction, though only the first variable has a name;
  // the counts below are read from these two numbers.
  ws.setNumber("STDV.M2.NVAR", 3);
  ws.setNumber("STDV.M2.NRST", 1);
  ws.setText("STDV.M2.V1.VAR$", "LEN");
  // Nothing current: nothing read or written.
  float number = 5.0f;
  EXPECT_EQ(getCurrentNumberVariable("STDV.M2.NVAR", &number), 0);
  // A failed read sets the output to 0 instead of leaving the 5.
  EXPECT_EQ(number, 0.0f);
  EXPECT_EQ(setCurrentNumberVariable("X", 1.0f), 0);
  EXPECT_EQ(defineCurrentVariable("G."), 0);
  EXPECT_EQ(currentStdMenuVariableCount(2), 0);

  // The workspace is current from here to the end of the test, so the checks that need none have
  // to come before this line.
  CurrentContextScope scope(&ws.workspace, nullptr);
  EXPECT_EQ(defineCurrentVariable("G."), 1);
  // Defining a variable answers 1 when it is new and 2 when it already exists.
  EXPECT_EQ(defineCurrentVariable("G."), 2);
  EXPECT_EQ(setCurrentNumberVariable("G.N", 2.6f), 1);
  int whole = 0;
  EXPECT_EQ(getCurrentIntVariable("G.N", &whole), 1);
  // 2.6 is rounded to the nearest whole number, not cut to 2.
  EXPECT_EQ(whole, 3);
  EXPECT_EQ(setCurrentStringVariable("G.T$", "text"), 1);
  std::string text;
  EXPECT_EQ(getCurrentStringVariable("G.T$", &text), 1);
  EXPECT_EQ(text, "text");
  EXPECT_EQ(deleteCurrentVariable("G."), 1);
  // Deleting the group G. removes its members too, and the failed read empties the text.
  EXPECT_EQ(getCurrentStringVariable("G.T$", &text), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(currentStdMenuVariableCount(2), 3);
  EXPECT_EQ(currentStdMenuRestrictionCount(2), 1);
  std::string name;
  EXPECT_TRUE(getCurrentStdMenuVariableName(2, 1, &name));
  EXPECT_EQ(name, "LEN");
  ASSERT_EQ(setStdMenuVariableType(2, 1, 4), 1);
  EXPECT_EQ(getCurrentIntVariable("STDV.M2.V1.TYPE", &whole), 1);
  EXPECT_EQ(whole, 4);
}

}  // namespace current_variables_test
}  // namespace
}  // namespace engine
