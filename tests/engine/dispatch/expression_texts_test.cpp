// Texts of fields and menu conditions checked, compiled and evaluated: what
// counts as a valid number or text, conditions kept as code, points in the
// workspace's lengths, and evaluations that leave a waiting statement as it
// was.
#include "engine/base/engine_status.h"
#include "engine/dispatch/expression_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/messages.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace expression_texts_test {

// Checks, compiles and evaluates the texts of fields and menu conditions, some in one call and
// some by compiling to I-code that is kept and run later. SetUp makes the fixture's workspace
// current, so expressions can use its variables and its unit factor, and TearDown pops that
// context again; a test that swaps the context must leave exactly one pushed. Several checks look
// at the parsed numbers and texts afterwards, because these calls may run while a statement is
// still collecting its parameters.
struct ExpressionTexts : ::testing::Test {
  void SetUp() override {
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    pushCurrentContext(workspace.get(), nullptr);
  }
  void TearDown() override {
    popCurrentContext();
    engineGlobals().statusCode.clear();
  }
  std::string messageOf(const char* code) {
    std::string text;
    getMessageText(engineGlobals(), std::string_view(code), text);
    return text;
  }
  // A member initialiser, so the workspace is made when the fixture object is built, before SetUp
  // starts the statement services.
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
};

TEST_F(ExpressionTexts, NumberAndTextChecksTolerateValuesThatCannotBeHadNow) {
  std::string message = "old";
  // Division by zero and an undefined variable are still number texts.
  for (const char* text : {"2*3", "1/0", "NOSUCH+1"}) {
    // The answer is 1 although 1/0 and NOSUCH+1 have no value now: the check judges the form of
    // the text, and the evaluation error is dropped from both the message and the status.
    EXPECT_EQ(checkNumberText(text, &message), 1) << text;
    EXPECT_EQ(message, "") << text;
    EXPECT_TRUE(engineGlobals().statusCode.isBlank()) << text;
  }
  EXPECT_EQ(checkNumberText("1+", &message), 0);
  EXPECT_FALSE(message.empty());
  EXPECT_NE(message, "old");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  // The message is optional; a null pointer still gives the answer.
  EXPECT_EQ(checkNumberText("1+", nullptr), 0);

  EXPECT_EQ(checkStringText("'ab'", &message), 1);
  EXPECT_EQ(message, "");
  EXPECT_EQ(checkStringText("'ab", &message), 0);
  EXPECT_FALSE(message.empty());

  // Without a workspace the text is only compiled.
  popCurrentContext();
  // An empty context takes the place of the one popped, so the pop in TearDown still has its
  // match.
  pushCurrentContext(nullptr, nullptr);
  EXPECT_EQ(checkNumberText("1/0", &message), 1);
  EXPECT_EQ(checkNumberText("1+", &message), 0);
}

TEST_F(ExpressionTexts, ConditionsKeptAsCode) {
  // Empty code counts as true, so an item without a condition is never held back by it.
  EXPECT_TRUE(evalLogicalCode({}));  // no condition
  std::vector<uint8_t> code;
  ASSERT_TRUE(compileLogicalText("2<3", code));
  EXPECT_TRUE(evalLogicalCode(code));
  ASSERT_TRUE(compileLogicalText("3<2", code));
  EXPECT_FALSE(evalLogicalCode(code));
  ASSERT_TRUE(compileLogicalText("7", code));
  // A plain number also compiles as a condition, and running its code gives the number itself.
  EXPECT_FLOAT_EQ(runIcodeSnippet(code.data(), code.size()), 7.0f);
  // The result was taken off the parsed numbers, so repeated runs do not pile up.
  EXPECT_EQ(engineGlobals().parsed.numberCount, 0);
  EXPECT_FLOAT_EQ(runIcodeSnippet(nullptr, 0), 0.0f);
}

TEST_F(ExpressionTexts, PointsComeInTheWorkspacesLengths) {
  workspace->unitFactor = 25.4f;
  Point2D point{9, 9};
  EXPECT_EQ(evalPointText("(1,2)", point), 1);
  // Each coordinate is multiplied by the unit factor: 1 * 25.4 = 25.4 and 2 * 25.4 = 50.8.
  EXPECT_FLOAT_EQ(point.x, 25.4f);
  EXPECT_FLOAT_EQ(point.y, 50.8f);
  EXPECT_EQ(evalPointText("(1,", point), 0);
  // A failed text sets both coordinates to zero, so the point from the call before does not
  // survive.
  EXPECT_EQ(point.x, 0.0f);
  EXPECT_EQ(point.y, 0.0f);
  engineGlobals().statusCode.clear();
}

TEST_F(ExpressionTexts, ANumberEvaluatedMidStatementLeavesItsState) {
  EngineGlobals& g = engineGlobals();
  const std::string line = "SET A=1";
  g.lineLength = static_cast<int16_t>(line.size());
  std::copy(line.begin(), line.end(), g.commandLine.begin() + 1);
  g.parsed.numberCount = 1;
  // Parsed numbers count from 1, so this is the first and only number of the waiting statement.
  g.parsed.numbers[1] = 42.0f;
  std::string message;
  EXPECT_FLOAT_EQ(evalNumberKeepingPage("3*4", message), 12.0f);
  EXPECT_EQ(message, "");
  // The 12 was returned without staying among the parsed numbers, where 42 is still the first.
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(g.parsed.numbers[1], 42.0f);
  EXPECT_EQ(std::string(g.commandLine.data() + 1, static_cast<size_t>(g.lineLength)), line);
  EXPECT_FLOAT_EQ(evalNumberKeepingPage("1+", message), 0.0f);
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(ExpressionTexts, CodeRunForItsText) {
  ASSERT_EQ(setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode, "T$", "box"),
            1);
  std::vector<uint8_t> code;
  ASSERT_TRUE(compileCommandText(icodeCompiler(), "T$", code, kTextValueKind));
  std::string text = "old";
  runIcodeForText(code, text);
  EXPECT_EQ(text, "box");
  // The text was handed over and removed from the parsed texts, which leaves none behind.
  EXPECT_EQ(engineGlobals().parsed.textCount, 0);
  // Empty code empties the result, so the earlier "box" is not kept.
  runIcodeForText({}, text);
  EXPECT_EQ(text, "");
}

}  // namespace expression_texts_test
}  // namespace
}  // namespace engine
