// PRInt and its control-code writer, INPut, RECORD and DV.
#include <gtest/gtest.h>

#include <string>

#include "engine/program_commands/output_statements.h"
#include "program_fixture.h"

namespace engine {
namespace {
namespace output_statements_test {

using OutputStatements = ProgramFixture;

TEST_F(OutputStatements, PrintEndsAFreshPageLineFirstThenWritesItsLine) {
  // The page holds one line (its start state): it is ended before the text.
  EXPECT_EQ(run("PRINT 'first'"), "");
  EXPECT_EQ(run("PRINT 'second'"), "");
  EXPECT_EQ(run("PRINT"), "");
  EXPECT_EQ(run("PRINT ('N is ', 3)"), "");
  EXPECT_EQ(output(), "\nfirst\nsecond\n\nN is  3\n");
  EXPECT_EQ(run("PRINT ''"), "");
  EXPECT_EQ(output(), "\n");
}

TEST_F(OutputStatements, ControlCodesAtTheStartAreWrittenBeforeTheText) {
  TextOutput& out = textOutput();
  // A cursor address to row 3 stands below row 1: no line end is needed.
  const std::string addressed = std::string("\x94\x0a\x0b", 3) + "AB";
  printControlPrefixed(out, addressed);
  EXPECT_EQ(output(), addressed);
  EXPECT_EQ(textWindowRow(out), 3);
  // After a clear-screen code the cursor is on row 1: the line is ended.
  printControlPrefixed(out, "\x92" "CD");
  EXPECT_EQ(output(), "\x92\nCD");
  EXPECT_EQ(textWindowRow(out), 2);
}

TEST_F(OutputStatements, InputSetsTheSourcesOfTheRunningLevel) {
  const LevelRecord& level = engineGlobals().interpreter.calls.levelRecords[0];
  struct Case {
    const char* line;
    const char* status;
    int user;
    int graphic;
  } cases[] = {
      {"INPUT 12", "", 0, 2},  {"INPUT 11", "", 0, 1}, {"INPUT 17", "", 0, 3}, {"INPUT 20", "UDGDEV", 0, 3},
      {"INPUT 5", "", 0, 3},   {"INPUT 1", "UIPNOC", 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.status) << c.line;
    EXPECT_EQ(level.inputSource, c.user) << c.line;
    EXPECT_EQ(level.graphicInputSource, c.graphic) << c.line;
  }
  // With a current plot the plot inputs are taken.
  giveDesign();
  attachViewToWorkspace(&workspace, view.get(), false);
  EXPECT_EQ(run("INPUT 2"), "");
  EXPECT_EQ(level.inputSource, 2);
  EXPECT_EQ(run("INPUT 0"), "");
  EXPECT_EQ(level.inputSource, 0);
}

TEST_F(OutputStatements, RecordNamesTheCurrentRecordsThatFieldsReadFrom) {
  EXPECT_EQ(run("RECORD"), "");
  EXPECT_EQ(output(), "No current record.\n");
  ASSERT_EQ(run("DEFINE A. B."), "");
  ASSERT_EQ(run("DSET B.Y=4"), "");
  EXPECT_EQ(run("RECORD A. B."), "");
  EXPECT_EQ(run("RECORD"), "");
  EXPECT_EQ(output(), "Current records: A. B.\n");
  // A field is found in the first record that holds it.
  EXPECT_EQ(run("SET Z=.Y"), "");
  EXPECT_FLOAT_EQ(number("Z"), 4.0f);
  // A name that is missing changes nothing.
  EXPECT_EQ(run("RECORD B. NONE."), "UIVUND");
  output();
  EXPECT_EQ(run("RECORD"), "");
  EXPECT_EQ(output(), "Current records: A. B.\n");
}

TEST_F(OutputStatements, DeleteVariablesByNameAndByPattern) {
  giveDesign();
  for (const char* name : {"AB1", "AB2", "C", "D"}) ASSERT_EQ(run(std::string("SET ") + name + "=1"), "");
  EXPECT_EQ(run("DV C"), "");
  EXPECT_FALSE(defined("C"));
  EXPECT_EQ(run("DV AB="), "");
  EXPECT_FALSE(defined("AB1"));
  EXPECT_FALSE(defined("AB2"));
  EXPECT_TRUE(defined("D"));
  // A name that is missing is passed over; nothing deleted warns.
  EXPECT_EQ(run("DV C"), "");
  EXPECT_EQ(output(), "\aWarning: no variables selected\n");
  EXPECT_EQ(run("DV Z?"), "");
  EXPECT_EQ(output(), "\aWarning: no variables selected\n");
}

TEST_F(OutputStatements, PatternsOfWorkspaceVariablesNeedADesign) {
  ASSERT_EQ(run("SET AB1=1"), "");
  EXPECT_EQ(run("DV AB="), "UWSCUR");
  EXPECT_TRUE(defined("AB1"));
}

TEST_F(OutputStatements, VariableNamesAreSortedByTheirMark) {
  const VariableNameLists lists = splitVariableNames({"&LOC= PLAIN .FIELD", "B?"});
  EXPECT_EQ(lists.local, "LOC=");
  EXPECT_EQ(lists.record, "FIELD");
  EXPECT_EQ(lists.workspace, "PLAIN B?");
}

}  // namespace output_statements_test
}  // namespace
}  // namespace engine
