/*
 * Runs the expression entries against a fresh workspace and view and checks what they leave
 * behind. A call reports through several channels: its return value, an output argument, and
 * either the last-error buffer or a message string. The process-wide engine globals also keep the
 * failing text in rawLine, from which a later error report is built. Because those globals outlive
 * a test, the fixture resets them around each one. The tests also check that no current workspace
 * and no status code remain once a call is over.
 */
#include "frontend/evaluation_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "frontend/variable_entries.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace evaluation_entries_test {

class EvaluationEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    // Both codes live in process-wide globals, so a code left by an earlier test would otherwise
    // break the isBlank checks here.
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  // The view goes before the workspace it was used with. Clearing the last error here matters
  // because SetUp does not do it.
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    clearEngineLastError();
  }
  // A leading blank means no error and gives an empty string. Otherwise the whole buffer is copied
  // untrimmed, so a comparison with "UIDIVZ" holds only if the code fills the buffer exactly.
  static std::string lastError() {
    const StatusBuffer& b = engineLastErrorCode();
    return b[0] == ' ' ? std::string() : std::string(b.data(), b.size());
  }
  // Writes straight into the store of the fixture's workspace; any result other than 1 counts as
  // failure.
  bool engineSetNumberVariableForTest(const char* name, float value) {
    return setNumberVariable(&workspace.variables.store, engineStatus().statusCode, name, value) == 1;
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(EvaluationEntriesTest, ValuesAndTruthOfExpressions) {
  // Starting at -1 shows that the call really wrote the output; 2*(3+4) gives 14.
  float value = -1.0f;
  EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), "2*(3+4)", &value), 1);
  EXPECT_FLOAT_EQ(value, 14.0f);
  EXPECT_EQ(lastError(), "");
  int truth = -1;
  EXPECT_EQ(engineTestCondition(&workspace, view.get(), "3>2", &truth), 1);
  EXPECT_EQ(truth, 1);
  // The return value says whether the condition could be worked out, and truth says how it came
  // out: 3<2 returns 1 with truth 0.
  EXPECT_EQ(engineTestCondition(&workspace, view.get(), "3<2", &truth), 1);
  EXPECT_EQ(truth, 0);
  // The default context is back after the call.
  EXPECT_EQ(currentWorkspace(), nullptr);
}

TEST_F(EvaluationEntriesTest, AFailureLeavesItsCodeInTheLastErrorBufferAndABlankStatus) {
  float value = -1.0f;
  EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), "1/0", &value), 0);
  // The output is set to zero on failure, not left at -1, so a caller cannot tell failure from a
  // real zero without the return value.
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(lastError(), "UIDIVZ");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  // The failing text is kept for an error report.
  EXPECT_NE(std::strstr(engineGlobals().rawLine.data(), "1/0"), nullptr);

  // The comparison lacks its right side. Truth becomes 0 just as for a false condition, so again
  // only the return value tells them apart.
  int truth = -1;
  EXPECT_EQ(engineTestCondition(&workspace, view.get(), "1>", &truth), 0);
  EXPECT_EQ(truth, 0);
  EXPECT_NE(lastError(), "");

  // A later success clears the buffer.
  EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), "1", &value), 1);
  EXPECT_EQ(lastError(), "");
}

TEST_F(EvaluationEntriesTest, ErrorReportQuotesTheFailingTextAndLongTextsAreCut) {
  float value = 0.0f;
  // This evaluation has to come first: the report below is given only the code and takes the
  // quoted "1/0" from what the failure left in the globals.
  ASSERT_EQ(engineEvaluateExpression(&workspace, view.get(), "1/0", &value), 0);
  const std::string message = engineErrorMessageText("UIDIVZ");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(std::string(engineErrorReportText("UIDIVZ")), message + " ( 1/0 )");
  char shortText[132];
  // The 132-byte buffer holds at most 131 characters and a terminator; substr leaves a shorter
  // message whole.
  EXPECT_EQ(std::string(engineMessageTextShort("UIDIVZ", shortText)), message.substr(0, 131));

  // A failing text far longer than the report's buffer: cut to 1,023
  // characters and terminated, nothing written past it.
  const std::string longText = "1/0+" + std::string(3000, '1');
  // The text is 4 + 3000 = 3004 characters long, so it overflows the report even without the
  // message in front.
  ASSERT_EQ(engineEvaluateExpression(&workspace, view.get(), longText.c_str(), &value), 0);
  const std::string report = engineErrorReportText(lastError().c_str());
  EXPECT_EQ(report.size(), 1023u);
  EXPECT_EQ(report.find(" ( 1/0+111"), report.find(" ( "));
}


// The message-form evaluations and the value-field check.
TEST_F(EvaluationEntriesTest, MessageFormEvaluationsKeepTheFailingTextForTheReport) {
  float value = -1.0f;
  std::string message = "old";
  // The message starts as "old", so an empty one afterwards proves that success clears it.
  EXPECT_EQ(engineEvalNumberExpression(&workspace, view.get(), "6*7", &value, &message), 1);
  EXPECT_FLOAT_EQ(value, 42.0f);
  EXPECT_EQ(message, "");
  EXPECT_EQ(engineEvalNumberExpression(&workspace, view.get(), "2+", &value, &message), 0);
  EXPECT_NE(message, "");
  EXPECT_STREQ(engineGlobals().rawLine.data(), "2+");

  std::string text = "old";
  // An empty text is a valid string expression: it succeeds and replaces "old" with an empty
  // result.
  EXPECT_EQ(engineEvalStringExpression(&workspace, view.get(), "", &text, &message), 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(message, "");
  EXPECT_EQ(engineEvalStringExpression(&workspace, view.get(), "\"AB\"", &text, &message), 1);
  EXPECT_EQ(text, "AB");

  int truth = -1;
  EXPECT_EQ(engineEvalKeypadText(&workspace, view.get(), "3>2", &truth, &message), 1);
  EXPECT_EQ(truth, 1);
  EXPECT_EQ(engineEvalKeypadText(&workspace, view.get(), "3>", &truth, &message), 0);
  EXPECT_STREQ(engineGlobals().rawLine.data(), "3>");
  EXPECT_EQ(currentWorkspace(), nullptr);
}

// Validation refuses only text that is badly formed. An unknown name or a division by zero depends
// on values that may change later, so both pass.
TEST_F(EvaluationEntriesTest, AValueFieldMayHoldWhatCannotBeWorkedOutYet) {
  std::string message = "old";
  struct Case {
    const char* text;
    int expected;
  };
  for (const Case& c : {Case{"1+2", 1}, Case{"NOSUCH+1", 1}, Case{"1/0", 1}, Case{"1+*", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engineValidateExpression(&workspace, view.get(), c.text, &message), c.expected);
    // The same string serves all the cases, so each accepted text must leave it empty and the
    // refused one must fill it.
    EXPECT_EQ(message.empty(), c.expected == 1);
    EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  }
}

TEST_F(EvaluationEntriesTest, TheVariablesAnExpressionNames) {
  ASSERT_TRUE(engineSetNumberVariableForTest("LEN", 5));
  std::vector<std::string> names;
  // LEN occurs twice but is listed once, and names come in order of first appearance: LEN, then
  // WID.
  EXPECT_EQ(engineListExpressionVariables(&workspace, "LEN*2+WID-LEN", &names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"LEN", "WID"}));
  // LEN has a value from the line at the top, which leaves WID. The list is replaced, not added
  // to.
  EXPECT_EQ(engineUndefinedVariables(&workspace, "LEN*2+WID", &names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"WID"}));
  // A text that cannot be parsed gives -1, which keeps it apart from 0 for a text with no names to
  // list.
  EXPECT_EQ(engineListExpressionVariables(&workspace, "LEN*(", &names), -1);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  workspace.mode = 2;  // a 3D workspace lists none
  EXPECT_EQ(engineUndefinedVariables(&workspace, "WID", &names), 0);
  EXPECT_TRUE(names.empty());
}

// CEN is accepted as a word of its own, not as a beginning of CENTRE, since CE is refused. Empty
// and null names are answered with 0.
TEST(ReservedWords, OnlyTheExactWordCounts) {
  EXPECT_EQ(engineIsReservedWord("CENTRE"), 1);
  EXPECT_EQ(engineIsReservedWord("CENTRES"), 0);
  EXPECT_EQ(engineIsReservedWord("CEN"), 1);
  EXPECT_EQ(engineIsReservedWord("CE"), 0);
  EXPECT_EQ(engineIsReservedWord(""), 0);
  EXPECT_EQ(engineIsReservedWord(nullptr), 0);
}

}  // namespace evaluation_entries_test
}  // namespace
}  // namespace engine
