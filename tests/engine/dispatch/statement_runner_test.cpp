// One statement from its text to its handler: compiled, run by the I-code
// machine up to its command code, dispatched, reported and cleared.
#include "engine/dispatch/statement_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/interpreter/icode_machine.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace statement_runner_test {

// A copy of what the handler saw. It has to be taken during the call, because the parsed-command
// state is emptied once the statement is over.
struct Call {
  CommandCode command;
  std::vector<float> numbers;  // the leading argument's numbers
  bool withPresent;
};
// Handlers are installed as plain function pointers and can carry no state of their own, so
// recorder and the tests share this list. SetUp empties it before each test.
std::vector<Call>& calls() {
  static std::vector<Call> list;
  return list;
}
void recorder(const CommandCall& call) {
  const EngineGlobals& g = engineGlobals();
  Call c{call.command, {}, g.parsed.present.test(22)};
  const ParameterSlot& s = g.parsed.slots[295];
  // The slot holds just a position and a count; the values themselves lie in the shared number
  // list. For "TSIZE 5" the loop runs once and copies 5.0.
  for (int i = 0; i < s.numberCount; ++i) c.numbers.push_back(numberAt(g, s.firstNumber + i));
  calls().push_back(c);
}
// A handler returns nothing, so it signals failure by leaving a code in the global status.
void failing(const CommandCall&) { engineGlobals().statusCode.set("UIDVAL"); }

struct RunnerFixture : ::testing::Test {
  // Handlers, status words and the interrupt flag are globals that outlive a fixture, so what an
  // earlier test left there would otherwise change the outcome here.
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    calls().clear();
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    workspaceGlobals().interruptRequested = 0;
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    engineGlobals().statusCode.clear();
    workspaceGlobals().interruptRequested = 0;
  }
  std::string run(std::string_view text) {
    // Blanked first, so that the code returned belongs to this text and not to the statement
    // before; "" stands for a blank status.
    engineGlobals().statusCode.clear();
    executeCommandText(text);
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
};

TEST_F(RunnerFixture, StatementReachesItsHandlerWithItsParameters) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &recorder);
  EXPECT_EQ(run("TSIZE 5"), "");
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].command, commandCodeOf("TSIZE"));
  EXPECT_EQ(calls()[0].numbers, std::vector<float>{5.0f});
  // The parsed-command state is empty after the statement.
  EXPECT_FALSE(engineGlobals().parsed.present.any());
  EXPECT_EQ(engineGlobals().parsed.numberCount, 0);
}

TEST_F(RunnerFixture, FailuresAreReportedAndTheStateIsClearedAfterwards) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &failing);
  char result = ' ';
  engineGlobals().rawPosition = 0;
  setCommandLine("");
  const std::string line = "TSIZE 5";
  // The statement is placed in the raw line by hand, since executeParsedCommand takes no text
  // argument. No terminator is copied: rawLength, 7 here, tells where the text ends.
  std::copy(line.begin(), line.end(), engineGlobals().rawLine.begin());
  engineGlobals().rawLength = static_cast<int16_t>(line.size());
  platform::StatusWord reported;
  // The global status is blank again on return, so the outcome comes back through the two
  // arguments: the first letter of the code in result, the whole code in reported.
  executeParsedCommand(result, &reported);
  EXPECT_EQ(result, 'U');
  EXPECT_EQ(reported.trimmed(), "UIDVAL");
  // The statement completion reported the error and blanked the status.
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  EXPECT_FALSE(engineGlobals().parsed.present.any());
}

TEST_F(RunnerFixture, CommandWithoutHandlerAnswersNotAvailable) {
  // SetUp emptied the handler table and nothing is registered here, so both statements compile and
  // then find no handler.
  EXPECT_EQ(run("TSIZE 5"), "UICSYS");
  EXPECT_EQ(run("ZOOM 1,2 3,4"), "UICSYS");
}

TEST_F(RunnerFixture, CompileErrorsStopBeforeTheHandler) {
  // The recorder is installed so that the empty call list at the end proves compilation stopped
  // the statement, and not a missing handler.
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &recorder);
  EXPECT_EQ(run("TSIZE"), "UIDMIS");
  EXPECT_EQ(run("TSIZE 'a"), "UIQMIS");
  EXPECT_TRUE(calls().empty());
}

TEST_F(RunnerFixture, InterruptStopsTheStatementBeforeItsHandler) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &recorder);
  workspaceGlobals().interruptRequested = 1;
  EXPECT_EQ(run("TSIZE 5"), "ZZSTOP");
  EXPECT_TRUE(calls().empty());
  // The request is used up by the statement it stops; left at 1 it would stop the next one too.
  EXPECT_EQ(workspaceGlobals().interruptRequested, 0);
}

TEST_F(RunnerFixture, EmptyStatementSucceedsAndBlockStatementsAreRefused) {
  EXPECT_EQ(run(""), "");
  EXPECT_EQ(run("IF 1"), "UMCINP");  // only valid in a command file
}

TEST_F(RunnerFixture, TextLongerThanTheLineBufferIsRefused) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &recorder);
  // The text is 7 + 5000 = 5007 characters. Trailing blanks count towards the length, and the text
  // is refused whole instead of being cut to the valid "TSIZE 5" at its front.
  EXPECT_EQ(run("TSIZE 5" + std::string(5000, ' ')), "UITBUF");
  EXPECT_TRUE(calls().empty());
}

}  // namespace statement_runner_test
}  // namespace
}  // namespace engine
