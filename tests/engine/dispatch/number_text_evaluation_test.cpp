// Range bounds typed in the filter dialog are expressions of the command
// language once the evaluator is installed.
#include "engine/dispatch/number_text_evaluation.h"

#include <gtest/gtest.h>

#include "engine/dispatch/statement_runner.h"
#include "engine/filters/filter_queries.h"
#include "engine/filters/range_lists.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace number_text_evaluation_test {

struct NumberTextFixture : ::testing::Test {
  void SetUp() override {
    testkit::startStatementServices();
    testkit::editServices(engine::addNumberTextEvaluation);
    engineGlobals().statusCode.clear();
  }
  void TearDown() override {
    testkit::editServices([](engine::EngineServices& s) { s.numberText = nullptr; });
    engineGlobals().statusCode.clear();
  }
};

TEST_F(NumberTextFixture, BoundsThatCompileAndEvaluateAreAccepted) {
  struct Case {
    const char* text;
    bool valid;
  } const cases[] = {
      {"1..3,5..", true},
      {"(2)..(3*2)", true},
      {"..7-1", true},
      {"1..x", false},  // x is no variable
      {"1..3,(", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkRangeListText(c.text), c.valid) << c.text;
    EXPECT_TRUE(engineGlobals().statusCode.isBlank()) << c.text;
  }
  float value = 0.0f;
  ASSERT_TRUE(evaluateNumberText("(3*2)", &value));
  EXPECT_FLOAT_EQ(value, 6.0f);
}

}  // namespace number_text_evaluation_test
}  // namespace
}  // namespace engine
