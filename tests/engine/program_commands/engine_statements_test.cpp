// BYE, EXIt, PAUSE and UNIts, and the order in which the engine's files are
// closed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_fixture.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace engine_statements_test {

using EngineStatements = ProgramFixture;

// Each case pairs a typed line with the status it ends with and the exit record it leaves. Without
// a text the status is "ZZEXIT". A six-character text in capitals such as 'ABC-12' becomes the
// status itself. The other texts here are stored as a message under "ZMEXIT": 'abc-12' because of
// its small letters, 'ABC-123' because it has seven characters.
TEST_F(EngineStatements, ExitEndsWithItsStatusCodeOrItsMessage) {
  struct Case {
    std::string line;
    std::string status;
    bool isCode;
    std::string message;
  } cases[] = {
      {"EXIT", "ZZEXIT", false, ""},
      {"EXIT 'ABC-12'", "ABC-12", true, "ABC-12"},
      {"EXIT 'abc-12'", "ZMEXIT", false, "abc-12"},
      {"EXIT 'ABC-123'", "ZMEXIT", false, "ABC-123"},
      {"EXIT 'Done now'", "ZMEXIT", false, "Done now"},
  };
  for (const Case& c : cases) {
    // The exit record is global and outlives a run, so it is cleared here; otherwise a case could
    // pass or fail on what the case before it left.
    engineGlobals().exitMessage = ExitMessage{};
    EXPECT_EQ(run(c.line), c.status) << c.line;
    const ExitMessage& m = engineGlobals().exitMessage;
    EXPECT_EQ(m.isCode, c.isCode) << c.line;
    // A status code is six characters wide, so a code is compared over that width; the stored
    // length is used for messages only.
    const size_t shown = c.isCode ? 6 : static_cast<size_t>(m.length);
    EXPECT_EQ(std::string(m.text.data(), shown), c.message) << c.line;
  }
}

// Of the 100 characters typed, 80 are kept, both in the stored record and in the printed line,
// which starts with the bell character.
TEST_F(EngineStatements, AnExitMessageKeepsItsFirstEightyCharacters) {
  const std::string long_text(100, 'x');
  EXPECT_EQ(run("EXIT '" + long_text + "'"), "ZMEXIT");
  const ExitMessage& m = engineGlobals().exitMessage;
  EXPECT_EQ(m.length, 80);
  EXPECT_EQ(std::string(m.text.data(), 80), std::string(80, 'x'));
  // The message is what "ZMEXIT" says.
  EXPECT_EQ(output(), "\a" + std::string(80, 'x') + "\n");
}

TEST_F(EngineStatements, ExitInAProgramLeavesEveryLevelAndSkipsTheRest) {
  // SET A=2 stands after EXIT and must not run, so A keeps the 1 from the first line.
  EXPECT_EQ(runProgram({"SET A=1", "EXIT", "SET A=2"}), "ZZEXIT");
  EXPECT_FLOAT_EQ(number("A"), 1.0f);
  // Level 0 is the command level; a higher value would mean that the program's level was not
  // unwound.
  EXPECT_EQ(engineGlobals().interpreter.calls.executionLevel, 0);
  // A status code is an error the program's TRY can catch.
  EXPECT_EQ(runProgram({"TRY", "EXIT 'MYCODE'", "RECOVER", "SET B=7", "ENDTRY"}), "");
  EXPECT_FLOAT_EQ(number("B"), 7.0f);
}

// A TRY catches the status EXIt leaves when one of its codes matches it
// character by character ("?" any character); a TRY without codes catches
// an EXIt code but not "ZZEXIT" or "ZMEXIT", which a TRY listing them does.
TEST_F(EngineStatements, TryCatchesTheStatusOfExitByItsCodes) {
  struct Case {
    std::string codes;
    std::string exit;
    std::string status;  // blank: caught
  } cases[] = {
      {"ABC?12", "EXIT 'ABC-12'", ""},       {"ABC?13", "EXIT 'ABC-12'", "ABC-12"},
      {"??????", "EXIT 'ABC-12'", ""},       {"UID??? ABC-1?", "EXIT 'ABC-12'", "UIEINV"},
      {"", "EXIT 'ABC-12'", ""},             {"", "EXIT 'MYCODE'", ""},
      {"UIL??? MY?ODE", "EXIT 'MYCODE'", ""}, {"", "EXIT", "ZZEXIT"},
      {"ZZEXIT", "EXIT", ""},                {"", "EXIT 'done now'", "ZMEXIT"},
      {"ZMEXIT", "EXIT 'done now'", ""},     {"ABC?12", "EXIT 'abc-12'", "ZMEXIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TRY " + c.codes + " / " + c.exit);
    // R tells the ways through the program apart: 0 means it ended at or before EXIT, 1 that it
    // ran on past EXIT, and 2 that RECOVER took over.
    EXPECT_EQ(run("SET R=0"), "");
    const std::string status = runProgram({"TRY " + c.codes, c.exit, "SET R=1", "RECOVER", "SET R=2", "ENDTRY"});
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(engineGlobals().interpreter.calls.executionLevel, 0);
    if (c.status.empty()) EXPECT_FLOAT_EQ(number("R"), 2.0f);
    if (!c.status.empty()) EXPECT_FLOAT_EQ(number("R"), 0.0f);
  }
  // The code reaches the TRY of the calling program through every level.
  const std::string inner = file("inner.cmd", {"EXIT 'ABC-12'", "SET R=5"});
  // EXIT ends inner.cmd before SET R=5, its code passes out through EXE, and the outer TRY matches
  // it, so RECOVER sets R to 3 and the whole run ends without a status.
  EXPECT_EQ(runProgram({"SET R=0", "TRY ABC?12", "EXE " + quoted(inner), "RECOVER", "SET R=3", "ENDTRY"}), "");
  EXPECT_FLOAT_EQ(number("R"), 3.0f);
  // The caught code stays readable here after the program has ended successfully.
  EXPECT_EQ(std::string(engineGlobals().interpreter.recovery.deferredErrorStatus.data(), 6), "ABC-12");
}

TEST_F(EngineStatements, UnitsSwitchesInputAndReportsAtTheCommandLevel) {
  EXPECT_EQ(run("UNITS INCHES"), "");
  EXPECT_FLOAT_EQ(workspace.unitFactor, 25.4f);
  // The tolerance is the same length in either unit: 0.005 in metric is 0.005 / 25.4, about
  // 0.0002, when the input is in inches. It has to change together with the factor.
  EXPECT_FLOAT_EQ(workspace.tolerance, 0.005f / 25.4f);
  EXPECT_EQ(output(), "Current input is in inches.\n\n");
  // Without a unit the statement repeats the report and switches nothing.
  EXPECT_EQ(run("UNITS"), "");
  EXPECT_EQ(output(), "Current input is in inches.\n\n");
  EXPECT_EQ(run("UNITS MM"), "");
  EXPECT_FLOAT_EQ(workspace.unitFactor, 1.0f);
  EXPECT_FLOAT_EQ(workspace.tolerance, 0.005f);
  EXPECT_EQ(output(), "Current input is in metric.\n\n");
  // Inside a program a switch is silent; asking still reports.
  EXPECT_EQ(runProgram({"UNITS INCHES", "UNITS"}), "");
  // Two statements ran but one report is expected, the one from the bare UNITS; output() would
  // also show a line from the switch.
  EXPECT_EQ(output(), "Current input is in inches.\n\n");
  EXPECT_EQ(run("UNITS FEET"), "UIDINV");
}

// A negative time is accepted in the same way as one that is too short, with no error status.
TEST_F(EngineStatements, PauseOfLessThanHalfASecondWaitsNothing) {
  EXPECT_EQ(run("PAUSE 0.4"), "");
  EXPECT_EQ(run("PAUSE -3"), "");
}

// Shutdown order: the journal, the TRACE file, then the channels 1 to 8.
TEST_F(EngineStatements, ByeClosesJournalTraceAndChannelsInOrder) {
  // OPEN GET reads an existing file, so one is written first; both input channels then share it.
  std::ofstream(folder / "in.txt") << "line\n";
  ASSERT_EQ(run("SET C=0"), "");
  ASSERT_EQ(run("OPEN GET " + quoted(path("in.txt"))), "");
  ASSERT_EQ(run("OPEN GET " + quoted(path("in.txt")) + " FILE C"), "");
  // Channel 1 went to the plain OPEN GET, and 2 is the channel a plain OPEN OUT writes to, so the
  // first number handed out through FILE C is 3.
  ASSERT_FLOAT_EQ(number("C"), 3.0f);
  for (int i = 4; i <= 8; ++i) {
    ASSERT_EQ(run("OPEN OUT " + quoted(path("out" + std::to_string(i) + ".txt")) + " FILE C"), "");
  }
  // Closing 4 to 7 again leaves 1 and 3 open for input and 8 for output. The expected messages
  // therefore hold two GET lines and one OUTPUT line, and show that the closing passes over the
  // gap and reaches the last channel.
  for (int i = 4; i <= 7; ++i) ASSERT_EQ(run("CLOSE OUT FILE " + std::to_string(i)), "");
  ASSERT_EQ(run("JOURNAL OUT " + quoted(path("journal.txt")) + " MAC"), "");
  ASSERT_EQ(run("TRACE CHECK OUT " + quoted(path("trace.txt"))), "");
  // Drops what the setup printed, so that the next call returns the closing messages alone.
  output();
  EXPECT_EQ(run("BYE"), "");
  EXPECT_EQ(output(),
            "Closing journal file.\nClosing TRACE file.\nClosing GET file.\nClosing GET file.\nClosing OUTPUT file.\n");
  const EngineGlobals& g = engineGlobals();
  EXPECT_EQ(g.interpreter.journal.journalUnit, nullptr);
  EXPECT_EQ(g.output.traceChannel, nullptr);
  for (int channel = 1; channel <= 8; ++channel) EXPECT_EQ(g.channels.states[static_cast<size_t>(channel)], 0);
  // Nothing is left open the second time.
  EXPECT_EQ(run("BYE"), "");
  EXPECT_EQ(output(), "");
}

TEST_F(EngineStatements, ByeIsRefusedWhileADesignIsOpenWithoutAnEngineWindow) {
  giveDesign();
  ASSERT_EQ(run("OPEN OUT " + quoted(path("out.txt"))), "");
  EXPECT_EQ(run("BYE"), "UWSCLE");
  // The output channel is still open for writing, which shows that the refusal comes before
  // anything is closed.
  EXPECT_EQ(engineGlobals().channels.states[2], kChannelWriting);
}

TEST_F(EngineStatements, ByeInAProgramEndsItAndTheRestOfTheLine) {
  // BYE stops the program before SET A=2 and also drops SET B=1, which follows EXE on the typed
  // line. The status stays empty, so this is not an error ending.
  EXPECT_EQ(run("EXE " + quoted(file("bye.cmd", {"SET A=1", "BYE", "SET A=2"})) + ";SET B=1"), "");
  EXPECT_FLOAT_EQ(number("A"), 1.0f);
  EXPECT_FALSE(defined("B"));
  EXPECT_EQ(engineGlobals().interpreter.calls.executionLevel, 0);
}

TEST_F(EngineStatements, QnsIsNotIncluded) { EXPECT_EQ(run("QNS 'PROG'"), "UICLNK"); }

}  // namespace engine_statements_test
}  // namespace
}  // namespace engine
