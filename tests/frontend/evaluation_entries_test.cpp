#include "frontend/evaluation_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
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
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    clearEngineLastError();
  }
  static std::string lastError() {
    const StatusBuffer& b = engineLastErrorCode();
    return b[0] == ' ' ? std::string() : std::string(b.data(), b.size());
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(EvaluationEntriesTest, ValuesAndTruthOfExpressions) {
  float value = -1.0f;
  EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), "2*(3+4)", &value), 1);
  EXPECT_FLOAT_EQ(value, 14.0f);
  EXPECT_EQ(lastError(), "");
  int truth = -1;
  EXPECT_EQ(engineTestCondition(&workspace, view.get(), "3>2", &truth), 1);
  EXPECT_EQ(truth, 1);
  EXPECT_EQ(engineTestCondition(&workspace, view.get(), "3<2", &truth), 1);
  EXPECT_EQ(truth, 0);
  // The default context is back after the call.
  EXPECT_EQ(currentWorkspace(), nullptr);
}

TEST_F(EvaluationEntriesTest, AFailureLeavesItsCodeInTheLastErrorBufferAndABlankStatus) {
  float value = -1.0f;
  EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), "1/0", &value), 0);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(lastError(), "UIDIVZ");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  // The failing text is kept for an error report.
  EXPECT_NE(std::strstr(engineGlobals().rawLine.data(), "1/0"), nullptr);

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
  ASSERT_EQ(engineEvaluateExpression(&workspace, view.get(), "1/0", &value), 0);
  const std::string message = engineErrorMessageText("UIDIVZ");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(std::string(engineErrorReportText("UIDIVZ")), message + " ( 1/0 )");
  char shortText[132];
  EXPECT_EQ(std::string(engineMessageTextShort("UIDIVZ", shortText)), message.substr(0, 131));

  // A failing text far longer than the report's buffer: cut to 1,023
  // characters and terminated, nothing written past it.
  const std::string longText = "1/0+" + std::string(3000, '1');
  ASSERT_EQ(engineEvaluateExpression(&workspace, view.get(), longText.c_str(), &value), 0);
  const std::string report = engineErrorReportText(lastError().c_str());
  EXPECT_EQ(report.size(), 1023u);
  EXPECT_EQ(report.find(" ( 1/0+111"), report.find(" ( "));
}

}  // namespace evaluation_entries_test
}  // namespace
}  // namespace engine
