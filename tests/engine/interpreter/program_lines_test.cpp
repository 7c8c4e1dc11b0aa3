// Command-text programs are read by the rules of program files: a line ending
// in "&" continues on the next, and a control byte stops the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace program_lines_test {

// Writes short command programs to a scratch folder, runs them with EXE and checks the returned
// status code and the variables left in the workspace. The engine's status words and interpreter
// state are global, so the fixture clears them on both sides of a test; the workspace is new for
// each one.
struct ProgramLines : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  std::filesystem::path folder = testkit::testScratchFolder("program-lines");

  ProgramLines() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
  }
  ~ProgramLines() override {
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    std::filesystem::remove_all(folder);
  }
  std::string run(const std::vector<std::string>& lines) {
    const std::string path = testkit::writeCommandFile(folder, "lines.cmd", lines);
    StatusBuffer status;
    runEngineCommand(ws.get(), nullptr, nullptr, "EXE '" + path + "'", status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? "" : code;
  }
  float number(std::string_view name) {
    float x = -999.0f;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, x), 1) << name;
    return x;
  }
};

TEST_F(ProgramLines, ContinuationLinesAreJoined) {
  // Joined, the lines read A=1+2 and B=A*10+1, giving 3 and 31. A continued line may itself hold
  // the end of one statement and the start of another.
  EXPECT_EQ(run({"", "SET A=1+&", "2; SET B=&", "A*10&", "+1"}), "");
  EXPECT_FLOAT_EQ(number("A"), 3);
  EXPECT_FLOAT_EQ(number("B"), 31);
}

TEST_F(ProgramLines, ControlByteStopsTheProgramAtItsLine) {
  // The literal is split because a hex escape takes every hex digit after it: "\x012" would be the
  // single byte 0x12.
  EXPECT_EQ(run({"SET A=1", std::string("SET B=\x01") + "2", "SET C=3"}), "INVCHR");
  EXPECT_FLOAT_EQ(number("A"), 1);
  float x = 0.0f;
  // Looked up directly, since number() would fail the test for a variable that was never set.
  EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "C", x), 0);
}

}  // namespace program_lines_test
}  // namespace
}  // namespace engine
