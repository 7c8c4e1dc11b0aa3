// LIBRARY and TLIBRARY: an action file run as a function, its arguments
// taken off the caller's stacks and the caller's state kept round the call.
#include "engine/base/engine_status.h"
#include "engine/dispatch/library_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace library_calls_test {

struct LibraryCalls : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{ws.get(), nullptr};
  std::filesystem::path folder = testkit::testScratchFolder("library");

  LibraryCalls() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.interpreter = InterpreterState{};
    reset();
  }
  ~LibraryCalls() override {
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    reset();
    std::filesystem::remove_all(folder);
  }
  void reset() {
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    clearCommandState(g);
  }
  std::string file(const std::string& name, const std::vector<std::string>& lines) {
    return testkit::writeCommandFile(folder, name, lines);
  }
  float number(std::string_view name) {
    float x = -999.0f;
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, x), 1) << name;
    return x;
  }
  // Runs a program as typed input does, statement by statement until its
  // level ends; the first letter of the code that ended it (blank: none).
  char runProgram(const std::string& path) {
    reset();
    EXPECT_TRUE(setRawLine(g, "EXE '" + path + "'", g.statusCode));
    char result = ' ';
    int statements = 0;
    do {
      executeParsedCommand(result);
    } while (g.interpreter.calls.executionLevel > 0 && ++statements < 20);
    return result;
  }
  // Calls the function on a caller's stacks that hold the number 99 and the
  // text "KEEP" below the arguments; the status.
  std::string call(const char* keyword, const std::string& action, const std::vector<float>& numbers,
                   const std::vector<std::string>& texts) {
    reset();
    EXPECT_TRUE(pushNumber(g, 99.0f));
    EXPECT_TRUE(pushText(g, "KEEP"));
    EXPECT_TRUE(pushText(g, action));
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float x : numbers) EXPECT_TRUE(pushNumber(g, x));
    const int c = static_cast<int>(texts.size());
    EXPECT_TRUE(pushNumber(g, static_cast<float>(c + 1)));
    EXPECT_TRUE(pushNumber(g, static_cast<float>(numbers.size() + c + 1)));
    evalBuiltinFunction(g, builtinCodeOf(keyword));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(LibraryCalls, TheActionRunsAndTheResultTakesTheFirstArgumentsPlace) {
  const std::string action = file("count.cmd", {"SET HITS=HITS+1", "SET R=6*7"});
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "HITS"), 1);
  for (const std::vector<float>& numbers : {std::vector<float>{}, std::vector<float>{1, 2, 3}}) {
    EXPECT_EQ(call("LIBRARY", action, numbers, {"a", "b"}), "");
    ASSERT_EQ(g.parsed.numberCount, 2) << numbers.size();
    EXPECT_FLOAT_EQ(numberAt(g, 1), 99.0f);
    EXPECT_FLOAT_EQ(numberAt(g, 2), 42.0f);
    ASSERT_EQ(g.parsed.textCount, 1);
    EXPECT_EQ(textAt(g, 1), "KEEP");
  }
  EXPECT_FLOAT_EQ(number("HITS"), 2.0f);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

// Called from a running program, the action runs one level above it and the
// program goes on after the call.
TEST_F(LibraryCalls, AProgramGoesOnAfterTheCall) {
  const std::string action = file("answer.cmd", {"SET R=6*7"});
  const std::string caller = file("caller.cmd", {"SET X=LIBRARY('" + action + "',1,2)+1", "SET AFTER=1"});
  EXPECT_EQ(runProgram(caller), ' ');
  EXPECT_FLOAT_EQ(number("X"), 43.0f);
  EXPECT_FLOAT_EQ(number("AFTER"), 1.0f);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  // An error of the action ends the calling program as its own would.
  const std::string failing = file("fail.cmd", {"SET E=1/0"});
  const std::string second = file("second.cmd", {"SET Y=LIBRARY('" + failing + "')", "SET LATER=1"});
  EXPECT_EQ(runProgram(second), 'U');
  float later = 0.0f;
  EXPECT_NE(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "LATER", later), 1);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

TEST_F(LibraryCalls, TheTextFormLeavesOneNumberLessAndOneTextMore) {
  const std::string action = file("name.cmd", {"SET N$='ABCD'"});
  EXPECT_EQ(call("TLIBRARY", action, {5}, {}), "");
  ASSERT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(numberAt(g, 1), 99.0f);
  ASSERT_EQ(g.parsed.textCount, 2);
  EXPECT_EQ(textAt(g, 1), "KEEP");
  EXPECT_EQ(textAt(g, 2), "ABCD");
}

TEST_F(LibraryCalls, FailuresKeepTheCallersStacks) {
  const std::string failing = file("fail.cmd", {"SET E=1/0", "SET D=2"});
  struct Case {
    const char* keyword;
    std::string action;
    const char* status;
  };
  const Case cases[] = {
      {"LIBRARY", failing, "UIDIVZ"},  // the action's error stays, the result is 0
      {"TLIBRARY", failing, "UIDIVZ"},
      {"LIBRARY", (folder / "missing.cmd").string(), "UFANEX"},
      {"LIBRARY", std::string(261, 'N'), "UIFLNG"},
  };
  for (const Case& c : cases) {
    const bool text = c.keyword[0] == 'T';
    EXPECT_EQ(call(c.keyword, c.action, {1, 2}, {"t"}), c.status) << c.action.substr(0, 40);
    ASSERT_EQ(g.parsed.numberCount, text ? 1 : 2);
    EXPECT_FLOAT_EQ(numberAt(g, 1), 99.0f);
    if (!text) EXPECT_FLOAT_EQ(numberAt(g, 2), 0.0f);
    ASSERT_EQ(g.parsed.textCount, text ? 2 : 1);
    EXPECT_EQ(textAt(g, 1), "KEEP");
    if (text) EXPECT_EQ(textAt(g, 2), "");
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  }
  // Arguments beyond what a call keeps aside are refused before anything is
  // taken off the stacks.
  const std::vector<float> many(1025, 1.0f);
  EXPECT_EQ(call("LIBRARY", failing, many, {}), "UITBUF");
  EXPECT_EQ(g.parsed.numberCount, 1 + 1025 + 2);
  EXPECT_EQ(g.parsed.textCount, 2);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  float d = 0.0f;  // the statement after the error did not run
  EXPECT_FALSE(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "D", d) == 1 &&
               d == 2.0f);
  // Without a workspace nothing is taken off the stacks.
  CurrentContextScope none{nullptr, nullptr};
  EXPECT_EQ(call("LIBRARY", failing, {}, {}), "UWSCUR");
  EXPECT_EQ(g.parsed.numberCount, 3);
  EXPECT_EQ(g.parsed.textCount, 2);
}

}  // namespace library_calls_test
}  // namespace
}  // namespace engine
