// JOUrnal, TRACe, MACro, RERUN and SEArch; running programs with EXEcute,
// GOSUB, REAd and DEFSUBrout.
#include <gtest/gtest.h>

#include <string>

#include "engine/program_commands/program_statements.h"
#include "program_fixture.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace program_statements_test {

using ProgramStatements = ProgramFixture;

// Builds the expected set with one bit for each command's code. Comparing whole sets finds an
// extra command as well as a missing one.
CommandSet commands(std::initializer_list<const char*> words) {
  CommandSet set;
  for (const char* w : words) set.set(static_cast<size_t>(commandCodeOf(w)));
  return set;
}

// JOURNAL without OUT ends successfully but opens no file. The three commands print one warning
// between them, and being off already is no error.
TEST_F(ProgramStatements, JournalWithoutAFileStaysOff) {
  EXPECT_EQ(run("JOURNAL"), "");
  EXPECT_EQ(engineGlobals().interpreter.journal.journalUnit, nullptr);
  EXPECT_EQ(run("JOURNAL"), "");
  EXPECT_EQ(run("JOURNAL OFF"), "");
  EXPECT_EQ(output(), "\aJournalising is already off\n");
}

TEST_F(ProgramStatements, JournalSetsFromTheDefaultAndFromALIst) {
  const CommandJournal& journal = engineGlobals().interpreter.journal;
  ASSERT_EQ(run("JOURNAL OUT " + quoted(path("j1.txt")) + " EXCEPT PLOT"), "");
  EXPECT_NE(journal.journalUnit, nullptr);
  // Only PLOT was named after EXCEPT; the other commands here are left out by default, while SET
  // and CHECKBIT below stay in.
  for (const char* excluded : {"NOW", "PLOt", "PRInt", "REPlot", "FIXplot", "JOUrnal", "LISt", "ZOOm", "LV"}) {
    EXPECT_FALSE(journal.journaledCommands.test(static_cast<size_t>(commandCodeOf(excluded)))) << excluded;
  }
  EXPECT_TRUE(journal.journaledCommands.test(static_cast<size_t>(commandCodeOf("SET"))));
  EXPECT_TRUE(journal.journaledCommands.test(static_cast<size_t>(commandCodeOf("CHECKBIT"))));
  // A journal that is on has to be switched off before another can be opened; the request is
  // refused and not taken as a change of file.
  EXPECT_EQ(run("JOURNAL OUT " + quoted(path("j2.txt"))), "UIJAON");
  ASSERT_EQ(run("JOURNAL OFF"), "");
  EXPECT_EQ(journal.journalUnit, nullptr);
  // Without EXCEPT the list is the whole set, and the default plays no part.
  ASSERT_EQ(run("JOURNAL OUT " + quoted(path("j3.txt")) + " EXECUTE MACRO"), "");
  EXPECT_EQ(journal.journaledCommands, commands({"EXEcute", "MACro"}));
}

TEST_F(ProgramStatements, TheJournalKeepsTheTypedCommandsOfItsSet) {
  ASSERT_EQ(run("JOURNAL OUT " + quoted(path("j.txt")) + " SET"), "");
  ASSERT_EQ(run("SET A=1"), "");
  // PRINT is not in the set given to JOURNAL, so it runs but leaves no line in the file.
  ASSERT_EQ(run("PRINT 'not kept'"), "");
  ASSERT_EQ(run("SET B=2"), "");
  // The file is read only after the journal is off, because that closes it.
  ASSERT_EQ(run("JOURNAL OFF"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "j.txt"), "SET A=1\r\nSET B=2\r\n");
  // Appending keeps what the file held.
  ASSERT_EQ(run("JOURNAL APPEND " + quoted(path("j.txt")) + " SET"), "");
  ASSERT_EQ(run("SET C=3"), "");
  ASSERT_EQ(run("JOURNAL OFF"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "j.txt"), "SET A=1\r\nSET B=2\r\nSET C=3\r\n");
}

TEST_F(ProgramStatements, TraceSetsTheSwitchesFromItsList) {
  // A reference to the live record, so the checks after each TRACE below see the switches as that
  // command left them.
  const TraceSwitches& t = engineGlobals().interpreter.trace;
  ASSERT_EQ(run("TRACE"), "");
  CommandSet all;
  // The expected set holds every code from 0 up to and including kImpliedDrawCommand, less
  // CHECKBIT and TRACe, which a bare TRACE leaves out.
  for (int code = 0; code <= kImpliedDrawCommand; ++code) all.set(static_cast<size_t>(code));
  all.reset(static_cast<size_t>(commandCodeOf("CHECKBIT")));
  all.reset(static_cast<size_t>(commandCodeOf("TRACe")));
  EXPECT_EQ(t.tracedCommands, all);
  EXPECT_EQ(t.traceCommands, 1);
  EXPECT_EQ(t.fullTrace, 1);
  EXPECT_EQ(t.traceErrors, 1);
  EXPECT_EQ(t.traceAssignments, 1);
  // The variable store's writer comes and goes with the assignment switch.
  EXPECT_TRUE(static_cast<bool>(variableGlobals().assignmentTrace));
  EXPECT_EQ(t.traceCheck, 0);  // the full trace goes to the text output

  // Each TRACE starts afresh from its own list: naming one command drops the full trace, the
  // errors and the assignments that were on before.
  ASSERT_EQ(run("TRACE EXECUTE"), "");
  EXPECT_EQ(t.tracedCommands, commands({"EXEcute"}));
  EXPECT_EQ(t.fullTrace, 0);
  EXPECT_EQ(t.traceErrors, 0);
  EXPECT_EQ(t.traceAssignments, 0);
  EXPECT_FALSE(static_cast<bool>(variableGlobals().assignmentTrace));

  // CHECK names no command, so the set from the line before is emptied as well.
  ASSERT_EQ(run("TRACE CHECK"), "");
  EXPECT_TRUE(t.tracedCommands.none());
  EXPECT_EQ(t.traceCommands, 0);
  EXPECT_EQ(t.traceCheck, 1);

  // VAR turns on the tracing of assignments with the pattern stored without its quotes, and STEP
  // sets the prompt; no command is traced.
  ASSERT_EQ(run("TRACE VAR 'A*' STEP"), "");
  EXPECT_TRUE(t.tracedCommands.none());
  EXPECT_EQ(t.traceAssignments, 1);
  EXPECT_EQ(t.tracePrompt, 1);
  EXPECT_EQ(t.traceVariablePatterns, "A*");
  EXPECT_TRUE(static_cast<bool>(variableGlobals().assignmentTrace));

  ASSERT_EQ(run("TRACE OFF"), "");
  EXPECT_EQ(t.traceCommands, 0);
  EXPECT_EQ(t.traceAssignments, 0);
  EXPECT_EQ(t.tracePrompt, 0);
  EXPECT_FALSE(static_cast<bool>(variableGlobals().assignmentTrace));
}

TEST_F(ProgramStatements, AFullTraceIntoAFileTracesTheProgram) {
  ASSERT_EQ(run("TRACE OUT " + quoted(path("trace.txt"))), "");
  // The full trace sets this switch when it goes to a file, unlike the bare TRACE to the text
  // output, which leaves it at 0.
  EXPECT_EQ(engineGlobals().interpreter.trace.traceCheck, 1);
  ASSERT_EQ(runProgram({"SET A=1", "PRINT 'shown'"}), "");
  ASSERT_EQ(run("TRACE OFF"), "");
  EXPECT_EQ(engineGlobals().output.traceChannel, nullptr);
  // Read after TRACE OFF, which has closed the trace channel.
  const std::string trace = testkit::readWholeFile(folder / "trace.txt");
  // A traced line carries its line number in the program, set to the right in four columns.
  EXPECT_NE(trace.find("   1: SET A=1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("   2: PRINT 'shown'"), std::string::npos) << trace;
  // The screen shows only what PRINT wrote, so the trace went to the file alone. The leading line
  // end belongs to the first PRINT on a fresh page.
  EXPECT_EQ(output(), "\nshown\n");
}

TEST_F(ProgramStatements, MacrosAreListedAndReplacedInTheirPlace) {
  EXPECT_EQ(run("MACRO"), "");
  EXPECT_EQ(output(), "No currently defined macros.\n");
  ASSERT_EQ(run("MACRO ONE SET A=1"), "");
  ASSERT_EQ(run("MACRO TWO SET B=2"), "");
  // Defining ONE again replaces its text but keeps its place, so it is still listed ahead of TWO.
  ASSERT_EQ(run("MACRO ONE SET A=3"), "");
  EXPECT_EQ(run("MACRO"), "");
  EXPECT_EQ(output(), "Currently defined macros:\nMACONE = SET A=3\nMACTWO = SET B=2\n");
  // A macro is run by its name with MAC in front, as the list shows it.
  ASSERT_EQ(run("MACONE"), "");
  EXPECT_FLOAT_EQ(number("A"), 3.0f);
}

TEST_F(ProgramStatements, RerunFlagIsSetAndShown) {
  EXPECT_EQ(run("RERUN 3"), "");
  // The 3 is stored as 1: the setting is a flag, and a number other than 0 such as this one turns
  // it on.
  EXPECT_EQ(workspace.statementSwitches.rerun, 1);
  EXPECT_EQ(run("RERUN"), "");
  EXPECT_EQ(output(), "RERUN level 1\n");
  EXPECT_EQ(run("RERUN 0"), "");
  EXPECT_EQ(workspace.statementSwitches.rerun, 0);
}

TEST_F(ProgramStatements, SearchListIsShownAndReplaced) {
  platform::setSearchPath({});
  EXPECT_EQ(run("SEARCH"), "");
  EXPECT_EQ(output(), "No search list\n");
  const std::string programs = folder.string();
  EXPECT_EQ(run("SEARCH " + quoted(programs) + ",IT 'C:\\menus\\'"), "");
  const std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  // "IT" after the first folder makes two entries, and the second folder, given without letters,
  // gets three, shown below as ITW: 2 + 3 = 5.
  ASSERT_EQ(list.size(), 5u);
  // The missing backslash is added here, while the second folder already ends in one and is not
  // given another.
  EXPECT_EQ(list[0].folder, programs + "\\");
  EXPECT_EQ(list[0].kind, platform::kSearchProgram);
  EXPECT_EQ(list[1].kind, platform::kSearchText);
  EXPECT_EQ(list[2].folder, "C:\\menus\\");
  EXPECT_EQ(run("SEARCH"), "");
  // Entries of the same folder are joined again for display, with their letters behind it.
  EXPECT_EQ(output(), "Current search list: " + programs + "\\,IT;C:\\menus\\,ITW\n");
  // Programs are found along the new list.
  file("found.cmd", {"SET F=1"});
  // The name has no folder, so it can only be found through the list that was just set.
  EXPECT_EQ(run("EXE 'found.cmd'"), "");
  EXPECT_FLOAT_EQ(number("F"), 1.0f);
  // A library that cannot be opened keeps the old list.
  EXPECT_EQ(run("SEARCH 'nowhere',L"), "UFANEX");
  EXPECT_EQ(platform::getSearchPath(), list);
}

TEST_F(ProgramStatements, LocalSubroutinesOfACommandFile) {
  // The body does not run where it is defined: C goes 0, 2, 4 through the two calls, and running
  // it at DEFSUB too would give 6. The second call shows that capitals and missing quotes find the
  // same subroutine.
  ASSERT_EQ(runProgram({"SET C=0", "DEFSUB 'twice'", "SET C=C+2", "ENDSUB", "GOSUB 'twice'", "GOSUB TWICE",
                        "SET D=C"}),
            "");
  EXPECT_FLOAT_EQ(number("D"), 4.0f);
  const std::string missing = runProgram({"GOSUB NONE"});
  EXPECT_EQ(missing, "UISNEX");
}

TEST_F(ProgramStatements, ReadRunsAFileAndTheCallerGoesOn) {
  file("part.cmd", {"SET R=5"});
  ASSERT_EQ(runProgram({"READ " + quoted(path("part.cmd")), "SET S=R+1"}), "");
  // The value set in the file that was read is seen by the caller, which then goes on with its
  // next line: 5 + 1 = 6.
  EXPECT_FLOAT_EQ(number("S"), 6.0f);
}

TEST_F(ProgramStatements, TheReraiseProgramGivesTheLastErrorBack) {
  // SET A=NOSUCH fails with UIVUND and is caught, so B is set. The EXE inside RECOVER then raises
  // that status again, and the program ends with it instead of a blank one.
  EXPECT_EQ(runProgram({"TRY", "SET A=NOSUCH", "RECOVER", "SET B=1", "EXE AZHXRQKEWX", "ENDTRY"}), "UIVUND");
  EXPECT_FLOAT_EQ(number("B"), 1.0f);
}

}  // namespace program_statements_test
}  // namespace
}  // namespace engine
