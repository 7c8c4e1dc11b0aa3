// Assignments typed as commands store into the workspace's variables through
// the codes their command chooses (SET, DSET, ISET).
#include <gtest/gtest.h>

#include "tests/engine/report_commands/report_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace assignment_run_test {

class AssignmentRun : public ReportFixture {
 protected:
  // ASSERT macros need a void function, so a failed lookup is recorded with EXPECT, tagged with
  // the name, and the caller's own comparison still runs.
  float number(std::string_view name) {
    float value = -1.0f;
    EXPECT_EQ(getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
    return value;
  }
};

TEST_F(AssignmentRun, SetDsetAndIsetStoreTheirValues) {
  ASSERT_EQ(run("SET A=2"), "");
  EXPECT_EQ(number("A"), 2.0f);
  ASSERT_EQ(run("DSET B=3+4"), "");
  EXPECT_EQ(number("B"), 7.0f);
  // Reads the B that DSET has just stored, so the order matters: 7*2 gives 14 under the same name.
  ASSERT_EQ(run("ISET B=B*2"), "");
  EXPECT_EQ(number("B"), 14.0f);
  ASSERT_EQ(run("DSET T$='ab'"), "");
  std::string text;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "T$", text),
            1);
  EXPECT_EQ(text, "ab");
}

TEST_F(AssignmentRun, ComputedTargetsTakeTheirNameAtRunTime) {
  ASSERT_EQ(run("SET I=3"), "");
  ASSERT_EQ(run("SET V[I]=5"), "");
  EXPECT_EQ(number("V3"), 5.0f);
  // The $ follows the brackets and stays last, so W[I]$ becomes the string variable W3$.
  ASSERT_EQ(run("DSET W[I]$='x'"), "");
  std::string text;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, "W3$", text),
            1);
  EXPECT_EQ(text, "x");
}

}  // namespace assignment_run_test
}  // namespace
}  // namespace engine
