// Expression entry points: a value or the error's message, a blank status
// afterwards, and a snapshot that keeps a waiting program's state.
#include "engine/base/engine_status.h"
#include "engine/dispatch/evaluation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/file_layer.h"
#include "engine/session/messages.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace evaluation_test {

// Evaluates number, text and keypad expressions through the entry points that hand back a value
// and a message, and checks that an error ends up in the message while the global status stays
// blank. It also runs small pieces of I-code directly and saves and restores the state of a
// statement that is waiting for its parameters. The tests share engineGlobals(); the fixture
// starts the statement services and clears the status codes, but a test that pushes a context or
// changes the interpreter has to undo that itself.
struct EvaluationFixture : ::testing::Test {
  void SetUp() override {
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
  }
  void TearDown() override { engineGlobals().statusCode.clear(); }
};

// The expressions here need no built-in function: those are installed by
// the layer above, and their own tests cover them.
TEST_F(EvaluationFixture, NumberExpression) {
  // A leftover text, so the empty message afterwards shows that a successful call clears it.
  std::string message = "old";
  EXPECT_FLOAT_EQ(evalNumberExpression("7", message), 7.0f);
  EXPECT_EQ(message, "");
  EXPECT_FLOAT_EQ(evalNumberExpression("(2.5)", message), 2.5f);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

// Operators, conditions, and the message of an undefined variable: its
// text, a blank and the variable's name.
TEST_F(EvaluationFixture, OperatorsConditionsAndAnUndefinedVariable) {
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  // Makes the workspace current, so names are looked up in its variables. The matching pop at the
  // end must run while the workspace still exists.
  pushCurrentContext(workspace.get(), nullptr);
  std::string message = "old";
  EXPECT_FLOAT_EQ(evalNumberExpression("2*3+1", message), 7.0f);
  EXPECT_EQ(message, "");
  // A condition comes back as a number: 1 when it holds, 0 when it does not.
  EXPECT_EQ(evalKeypadText("1<2", message), 1);
  EXPECT_EQ(evalKeypadText("3<2", message), 0);
  EXPECT_EQ(message, "");
  // The undefined name gives 0 for the whole expression, not 0 + 1; the message is what marks the
  // 0 as an error.
  EXPECT_FLOAT_EQ(evalNumberExpression("ZZQ+1", message), 0.0f);
  std::string expected;
  getMessageText(engineGlobals(), std::string_view("UIVUND"), expected);
  EXPECT_EQ(message, expected + " ZZQ");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  popCurrentContext();
}

TEST_F(EvaluationFixture, ErrorGivesItsMessageAndABlankStatus) {
  std::string message;
  EXPECT_FLOAT_EQ(evalNumberExpression("1,,", message), 0.0f);
  EXPECT_NE(message, "");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  EXPECT_EQ(evalKeypadText("1,,", message), kKeypadError);
  EXPECT_NE(message, "");
  std::string result = "old";
  // Here 1 means an error and 0 success, the reverse of evalTextLocked, which returns 1 when it
  // has a value.
  EXPECT_EQ(evalStringExpression("1,,", result, message), 1);
  // The old result is emptied on an error, so a caller cannot mistake it for a new one.
  EXPECT_EQ(result, "");
  EXPECT_NE(message, "");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST_F(EvaluationFixture, KeypadAndTextForms) {
  std::string message;
  EXPECT_EQ(evalKeypadText("1", message), 1);
  EXPECT_EQ(message, "");
  // The value is truncated toward zero: 2.9 answers 2, the same as an error.
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  pushCurrentContext(workspace.get(), nullptr);
  ASSERT_EQ(setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "X", 2.9f), 1);
  EXPECT_EQ(evalKeypadText("X", message), 2);
  // The empty message is what separates this 2 from the error answer.
  EXPECT_EQ(message, "");
  popCurrentContext();
  std::string result;
  EXPECT_EQ(evalStringExpression("\"ABCD\"", result, message), 0);
  EXPECT_EQ(result, "ABCD");
  EXPECT_EQ(message, "");
}

TEST_F(EvaluationFixture, OverlongInputIsRefusedWithoutRunning) {
  std::string message;
  std::string expected;
  getMessageText(engineGlobals(), std::string_view("UITBUF"), expected);
  // Exactly kCommandLineSize characters are already too many for the three calls below. The locked
  // entries further down are tried with one character more.
  const std::string text(kCommandLineSize, '1');
  EXPECT_FLOAT_EQ(evalNumberExpression(text, message), 0.0f);
  EXPECT_EQ(message, expected);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  std::string result;
  EXPECT_EQ(evalStringExpression(text, result, message), 1);
  EXPECT_EQ(evalKeypadText(text, message), kKeypadError);
  // The locked entries of the user interface refuse what the command line
  // cannot hold the same way.
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  const std::string longer(kCommandLineSize + 1, '1');
  float number = 5.0f;
  platform::StatusWord failure;
  EXPECT_EQ(evalNumberLocked(workspace.get(), nullptr, longer.c_str(), number, &failure), 0);
  EXPECT_FLOAT_EQ(number, 0.0f);
  // The optional last argument receives the reason for the failure, while the global status is
  // left blank.
  EXPECT_EQ(failure, status::UITBUF);
  result = "old";
  EXPECT_EQ(evalTextLocked(workspace.get(), nullptr, longer.c_str(), result, &failure), 0);
  EXPECT_EQ(result, "");
  EXPECT_EQ(failure, status::UITBUF);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  // A snippet longer than the page it runs on is refused; one that fills
  // the page runs.
  std::vector<std::uint8_t> full(kPageSize, 0);
  full[0] = 160;  // the number 2.5, then the end code
  const float value = 2.5f;
  std::uint32_t bits = 0;
  // Copying the bytes gives the bit pattern of the float without reading it through a pointer of
  // another type.
  std::memcpy(&bits, &value, sizeof bits);
  // The number is stored with its highest byte first, by shifts of 24, 16, 8 and 0. For 2.5 the
  // bits are 0x40200000, so the bytes are 0x40, 0x20, 0, 0.
  for (int i = 0; i < 4; ++i) full[static_cast<std::size_t>(1 + i)] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
  full[5] = 1;
  EXPECT_FLOAT_EQ(runIcodeSnippet(full.data(), full.size()), 2.5f);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  const std::vector<std::uint8_t> big(kPageSize + 1, 0);
  EXPECT_FLOAT_EQ(runIcodeSnippet(big.data(), big.size()), 0.0f);
  // Unlike the expression calls above, a snippet leaves its error in the global status, so it has
  // to be cleared before the next check.
  EXPECT_EQ(engineGlobals().statusCode, status::UITBUF);
  engineGlobals().statusCode.clear();
  // No code at all is not an error: the value is 0 and the status stays blank.
  EXPECT_FLOAT_EQ(runIcodeSnippet(nullptr, 0), 0.0f);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST_F(EvaluationFixture, SnapshotKeepsAWaitingStatement) {
  EngineGlobals& g = engineGlobals();
  clearCommandState(g);
  ASSERT_TRUE(pushNumber(g, 42.0f));
  g.commandCode = 17;
  g.parsed.present.set(5);
  const std::string line = "MOVE BY 1,2";
  g.lineLength = static_cast<int16_t>(line.size());
  // The text goes in from index 1, and lineLength counts its characters without the unused first
  // position.
  std::copy(line.begin(), line.end(), g.commandLine.begin() + 1);
  ASSERT_TRUE(pushText(g, "FIRST"));
  ASSERT_TRUE(pushText(g, "SECOND"));
  g.interpreter.names.nameSlotCount = 1;
  g.interpreter.names.nameSlots[0].parts[0] = 1234;
  g.interpreter.names.nameSlots[0].count = 1;
  g.interpreter.calls.executionLevel = 2;
  g.interpreter.currentOpcode = 123;
  // The snapshot is used in three steps: initialise it, save into it, and restore from it after
  // the evaluations.
  EvalSnapshot snapshot;
  initEvalSnapshot(snapshot);
  EXPECT_EQ(snapshot.commandCode, kNoCommand);
  EXPECT_EQ(snapshot.numberCount, 0);
  EXPECT_EQ(snapshot.textCount, 0);
  EXPECT_EQ(snapshot.referenceCount, 0);
  saveEvalState(snapshot);
  // Changed only after the save, so the 2 found at the end can come only from the snapshot.
  g.interpreter.calls.executionLevel = 0;
  std::string message;
  EXPECT_FLOAT_EQ(evalNumberExpression("2.5", message), 2.5f);
  EXPECT_EQ(g.parsed.numberCount, 1);
  std::string text;
  EXPECT_EQ(evalStringExpression("\"OTHER\"", text, message), 0);
  EXPECT_EQ(text, "OTHER");
  // The name count and the opcode are wiped by hand, so that the restore has to bring both back.
  g.interpreter.names.nameSlotCount = 0;
  g.interpreter.currentOpcode = 0;
  restoreEvalState(snapshot);
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(g.parsed.numbers[1], 42.0f);
  ASSERT_EQ(g.parsed.textCount, 2);
  // Both texts are compared, since the restore must keep their order and where each one begins,
  // not just their number.
  EXPECT_EQ(textAt(g, 1), "FIRST");
  EXPECT_EQ(textAt(g, 2), "SECOND");
  ASSERT_EQ(g.interpreter.names.nameSlotCount, 1);
  EXPECT_EQ(g.interpreter.names.nameSlots[0].parts[0], 1234);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  EXPECT_EQ(g.interpreter.currentOpcode, 123);
  EXPECT_EQ(g.commandCode, 17);
  EXPECT_TRUE(g.parsed.present.test(5));
  EXPECT_EQ(std::string(g.commandLine.data() + 1, static_cast<std::size_t>(g.lineLength)), line);
  // TearDown clears only the status, so the command, the name slots, the execution level and the
  // opcode are reset here before another test uses the globals.
  clearCommandState(g);
  g.interpreter.names.nameSlotCount = 0;
  g.interpreter.calls.executionLevel = 0;
  g.interpreter.currentOpcode = 0;
  g.commandCode = kNoCommand;
}

}  // namespace evaluation_test
}  // namespace
}  // namespace engine
