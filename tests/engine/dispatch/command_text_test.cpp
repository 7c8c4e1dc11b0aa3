// Command-text execution: compiling and running a text of a kind on the
// scratch pages, macro expansion, and the locked evaluation entries with the
// recursive engine lock.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace command_text_test {

// Drives command texts through macro expansion, compiling and running on the scratch pages, and
// the locked and preserving evaluation entries. The tests work on the process-wide
// engineGlobals(), so the constructor and the destructor both reset the handlers, the interpreter,
// the status code and the command state. The fixture owns a workspace but does not make it
// current: a test that runs a statement directly sets it and puts nullptr back, while the
// evaluation entries are handed the workspace as an argument.
struct CommandTextTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  CommandTextTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
    clearCommandState(g);
  }
  ~CommandTextTest() override {
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    clearCommandState(g);
  }
  void defineMacro(std::string_view name, std::string_view text) {
    MacroDefinition m;
    // The name is padded with blanks to the width of its field. The copy has no length check, so a
    // name must fit the field.
    m.name.fill(' ');
    std::copy(name.begin(), name.end(), m.name.begin());
    m.text = text;
    g.interpreter.macroList.push_back(m);
  }
  std::string expand(std::string_view line) {
    setCommandLine(line);
    // The command text starts at index 1, so the byte after its last character is at size() + 1:
    // for the 9 characters of "SET A=MAC" that is index 10.
    g.commandLine[line.size() + 1] = '\0';
    expandCommandMacros(g);
    return std::string(&g.commandLine[1], static_cast<size_t>(g.lineLength));
  }
};

TEST_F(CommandTextTest, MacroCallsAreReplacedWhereAWordBegins) {
  defineMacro("FOO", "3+4");
  defineMacro("LOOP", "MACFOO");
  // Ten characters. In the table a call with this name is replaced, while the same name with one
  // more character leaves the call as typed.
  defineMacro("ABCDEFGHIJ", "X");
  const struct {
    std::string line;
    std::string expanded;
  } cases[] = {
      {"SET A=MACFOO", "SET A=3+4"},
      {"SET A=(macfoo)", "SET A=(3+4)"},            // after a parenthesis, any case
      {"SET A=XMACFOO", "SET A=XMACFOO"},           // the M does not begin a word
      {"SET A=MAC", "SET A=MAC"},                   // no name
      {"SET A=MAC+1", "SET A=MAC+1"},               // a delimiter right after MAC
      {"SET A=MACABCDEFGHIJK", "SET A=MACABCDEFGHIJK"},  // a name of 11 characters
      {"SET A=MACABCDEFGHIJ", "SET A=X"},
      {"SET A=MACLOOP", "SET A=MACFOO"},            // inserted text is not expanded again
      {"SET A=MACNONE,MACFOO", "SET A=MACNONE,3+4"},
  };
  // An undefined name does not end the scan: in the last case MACNONE stays as typed and the
  // MACFOO after the comma is still replaced.
  for (const auto& c : cases) EXPECT_EQ(expand(c.line), c.expanded) << c.line;
}

TEST_F(CommandTextTest, AMacroThatWouldOverfillTheLineStopsTheExpansion) {
  defineMacro("BIG", std::string(3000, '1'));
  const std::string line = "SET A=MACBIG+MACBIG";
  // The first call is replaced, which gives 6 + 3000 + 7 = 3013 characters. Replacing the second
  // as well would need 6007, so it stays as typed and the finished part of the line is kept.
  EXPECT_EQ(expand(line), "SET A=" + std::string(3000, '1') + "+MACBIG");
}

// A text the I-code runs as a command (opcode 5) has its macro calls
// replaced before it is compiled.
TEST_F(CommandTextTest, ATextRunAsACommandHasItsMacrosExpanded) {
  setCurrentWorkspace(ws.get());
  defineMacro("FOO", "3+4");
  const std::string text = "SET A=MACFOO";
  // The text follows its code and one length byte, here 12. A single byte limits such a text to
  // 255 characters.
  std::vector<uint8_t> code{169, static_cast<uint8_t>(text.size())};
  code.insert(code.end(), text.begin(), text.end());
  code.push_back(5);
  code.push_back(1);
  runCompiledCode(g, code);
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  float a = 0.0f;
  // The lookup returns 1 for a variable that exists. A is 7 only if MACFOO became 3+4 before the
  // text was compiled.
  EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "A", a), 1);
  EXPECT_FLOAT_EQ(a, 7.0f);
  setCurrentWorkspace(nullptr);
}

TEST_F(CommandTextTest, TheStopFlagTellsWhetherACommandIsToRun) {
  setCurrentWorkspace(ws.get());
  // Starts at a value that is neither answer, so the 0 below must have been written by the call.
  uint8_t stop = 9;
  setCommandLine("SET A=2");
  compileAndRunText(g, kCommandTextKind, false, stop);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(stop, 0);  // the assignment ran to the end
  EXPECT_EQ(g.interpreter.currentOpcode, 0);
  setCommandLine("TSIZE 5");
  compileAndRunText(g, kCommandTextKind, false, stop);
  // With 1 the command's code and parameters are left in the globals for the caller to dispatch;
  // the text itself did not carry the command out.
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(g.commandCode, commandCodeOf("TSIZE"));
  // Drops what TSIZE left behind, so that numberAt(g, 1) below reads the result of the expression.
  clearCommandState(g);
  setCommandLine("2*3");
  compileAndRunText(g, 350, false, stop);
  EXPECT_EQ(stop, 0);
  EXPECT_FLOAT_EQ(numberAt(g, 1), 6.0f);
  // The scratch pages are given back whatever happened.
  EXPECT_EQ(g.interpreter.scratch.scratchLevel, kFirstCompileSlot);
  EXPECT_EQ(g.interpreter.scratch.scratchWritePos, 0);
  // An unfinished expression: the error is reported in the status, and the scratch level must
  // still return to its starting slot.
  setCommandLine("2*");
  compileAndRunText(g, 350, false, stop);
  EXPECT_FALSE(g.statusCode.isBlank());
  EXPECT_EQ(g.interpreter.scratch.scratchLevel, kFirstCompileSlot);
  g.statusCode.clear();
  setCurrentWorkspace(nullptr);
}

TEST_F(CommandTextTest, ATextThatDefinedSystemVariablesIsRefusedAndRunsNothing) {
  setCurrentWorkspace(ws.get());
  uint8_t stop = 0;
  g.interpreter.systemVariables.pendingSystemVariableCount = 1;
  setCommandLine("SET A=2");
  compileAndRunText(g, kCommandTextKind, false, stop);
  EXPECT_EQ(g.statusCode, status::UIDINV);
  float a = 0.0f;
  // The lookup answers 0 because A was never created: the refusal comes before the assignment can
  // run.
  EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "A", a), 0);
  EXPECT_EQ(g.interpreter.scratch.scratchLevel, kFirstCompileSlot);
  g.statusCode.clear();
  g.interpreter.systemVariables.pendingSystemVariableCount = 0;
  setCurrentWorkspace(nullptr);
}

TEST_F(CommandTextTest, LockedEvaluationsNeverLeaveAStatus) {
  float x = -1.0f;
  EXPECT_EQ(evalNumberLocked(ws.get(), nullptr, "1+2", x), 1);
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_EQ(evalNumberLocked(ws.get(), nullptr, "1+", x), 0);
  // A failed evaluation overwrites the earlier 3 with 0, so a caller has to look at the return
  // value to tell an error from a real zero.
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_TRUE(g.statusCode.isBlank());
  // The raw line still holds the failed text. It is read from index 0, unlike commandLine, whose
  // text starts at 1.
  EXPECT_EQ(std::string(g.rawLine.data(), static_cast<size_t>(g.rawLength)), "1+");
  std::string text = "old";
  EXPECT_EQ(evalTextLocked(ws.get(), nullptr, "'ab'", text), 1);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(evalTextLocked(ws.get(), nullptr, "'a", text), 0);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(currentWorkspace(), nullptr);  // the context is put back
}

TEST_F(CommandTextTest, AVariableOfTheGivenWorkspaceIsRead) {
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "LEN", 12.5f), 1);
  float x = 0.0f;
  // The workspace is only passed in, never made current by the test, and LEN is still found: 12.5
  // * 2 = 25.
  EXPECT_EQ(evalNumberLocked(ws.get(), nullptr, "LEN*2", x), 1);
  EXPECT_FLOAT_EQ(x, 25.0f);
}

TEST_F(CommandTextTest, ThePreservingEntriesLeaveACommandInProgressUntouched) {
  // A command in the middle of its parameters.
  setCommandLine("TSIZE 5");
  g.commandCode = 371;
  ASSERT_TRUE(pushNumber(g, 42.0f));
  ASSERT_TRUE(pushText(g, "kept"));
  recordOptionParameter(g, kLeadingArgument);
  g.interpreter.currentOpcode = 123;
  // A copy of the whole buffer, so the comparison at the end covers the bytes behind the text as
  // well.
  const std::array<char, kCommandLineSize + 1> line = g.commandLine;
  float x = 0.0f;
  EXPECT_EQ(evalNumberPreserving(ws.get(), nullptr, "7*6", x), 1);
  EXPECT_FLOAT_EQ(x, 42.0f);
  std::string text;
  EXPECT_EQ(evalTextPreserving(ws.get(), nullptr, "'x'", text), 1);
  // The failing case matters too: an evaluation that stops on an error must put the state back
  // just like one that succeeds.
  EXPECT_EQ(evalNumberPreserving(ws.get(), nullptr, "7*", x), 0);
  EXPECT_EQ(g.commandCode, 371);
  EXPECT_EQ(g.interpreter.currentOpcode, 123);
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(numberAt(g, 1), 42.0f);
  EXPECT_EQ(textAt(g, 1), "kept");
  EXPECT_TRUE(optionPresent(g, kLeadingArgument));
  EXPECT_EQ(g.commandLine, line);
}

TEST_F(CommandTextTest, TheEngineLockIsRecursiveAndOwnedByOneThread) {
  EngineLockHolder outer = lockEngine();
  float x = 0.0f;
  // Taken again on the same thread by the locked entry, released again after.
  EXPECT_EQ(evalNumberLocked(ws.get(), nullptr, "4", x), 1);
  std::atomic<bool> got{false};
  // The async policy forces a separate thread. A deferred call would run inside get() on this
  // thread, where the lock can be taken again at once.
  auto other = std::async(std::launch::async, [&] {
    EngineLockHolder inner = lockEngine();
    got = true;
  });
  EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  EXPECT_FALSE(got);
  // An empty text needs no lock: it answers even while another thread would wait.
  std::string text = "x";
  auto empty = std::async(std::launch::async, [&] { return evalTextLocked(ws.get(), nullptr, "", text); });
  // The outer lock is still held here, so get() returns only because the empty text is answered
  // without taking it. It also makes the read of text on the next line follow the other thread's
  // write.
  EXPECT_EQ(empty.get(), 1);
  EXPECT_EQ(text, "");
  // Has to come before other.get(): the other thread is waiting for this lock, and the two would
  // otherwise wait for each other forever.
  unlockEngine(outer);
  other.get();
  EXPECT_TRUE(got);
}

}  // namespace command_text_test
}  // namespace
}  // namespace engine
