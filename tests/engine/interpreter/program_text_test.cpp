// Command-text programs run by EXEcute: call levels, statement input and the
// block statements of text files, checked through the variables they set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/frontend/command_runner.h"
#include "engine/interpreter/call_levels.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {

struct ProgramTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace();
  std::filesystem::path folder = testkit::testScratchFolder("programs");

  ProgramTest() {
    clearCommandHandlers();
    installStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
  }
  ~ProgramTest() override {
    clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    std::filesystem::remove_all(folder);
  }
  std::string file(const std::string& name, const std::vector<std::string>& lines) {
    return testkit::writeCommandFile(folder, name, lines);
  }
  // Runs a typed line; the status code of the call ("" on success).
  std::string run(const std::string& text) {
    StatusBuffer status;
    runEngineCommand(ws.get(), nullptr, nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? "" : code;
  }
  float number(std::string_view name) {
    float x = -999.0f;
    EXPECT_EQ(getNumberVariable(&ws->variables.store, name, x), 1) << name;
    return x;
  }
};

TEST_F(ProgramTest, AFileRunsToItsEndAndTheLevelEnds) {
  const std::string path = file("simple.cmd", {"SET A=2", "SET B=A*3; SET C=B+1 ! comment"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 2);
  EXPECT_FLOAT_EQ(number("B"), 6);
  EXPECT_FLOAT_EQ(number("C"), 7);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

}  // namespace
}  // namespace engine
