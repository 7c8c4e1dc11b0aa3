// The statement completion: warnings, skipped dimension errors, errors caught
// by TRY and ACTion blocks, the programs left by the exit codes and the
// reports of errors that end them; the trace lines and the command echo.
#include "engine/base/engine_status.h"
#include "engine/interpreter/statement_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/interpreter/call_levels.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"
#include "engine/files/file_codes.h"
#include "engine/files/icode_container.h"
#include "testkit/command_file.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace statement_completion_test {

// The text window of the tests: lines as they are shown, control codes dropped.
class LineWindow final : public TextWindow {
 public:
  std::vector<std::string> lines{""};
  void showBytes(std::span<const char> bytes) override {
    for (const char c : bytes) {
      if (static_cast<uint8_t>(c) == kEndOfLineCode) {
        lines.emplace_back();
      } else if (isPrintableByte(static_cast<uint8_t>(c))) {
        lines.back() += c;
      }
    }
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return kEndOfLineCode; }
  void clear() override {}
  std::string all() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

// The status the failing commands leave: TSIZE sets the code of the next
// entry of this list each time it runs; DIStance sets distanceCode.
std::vector<std::string>& codes() {
  static std::vector<std::string> list;
  return list;
}
std::string& distanceCode() {
  static std::string code;
  return code;
}
void failing(const CommandCall&) {
  if (codes().empty()) return;
  engineGlobals().statusCode.set(codes().front());
  codes().erase(codes().begin());
}
void distance(const CommandCall&) { engineGlobals().statusCode.set(distanceCode()); }

struct CompletionTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  std::filesystem::path folder = testkit::testScratchFolder("completion");
  LineWindow window;
  TextWindow* savedWindow = g.output.window;

  CompletionTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(commandCodeOf("TSIZE"), &failing);
    testkit::setCommandHandler(handlerSlot(kCmdDistance), &distance);
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
    g.output.window = &window;
    codes().clear();
    distanceCode() = "UIDZER";
  }
  ~CompletionTest() override {
    flushTextOutput(g.output);
    g.output.window = savedWindow;
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    std::filesystem::remove_all(folder);
  }
  std::string file(const std::string& name, const std::vector<std::string>& lines) {
    return testkit::writeCommandFile(folder, name, lines);
  }
  std::string run(const std::string& text) {
    StatusBuffer status;
    runEngineCommand(ws.get(), nullptr, nullptr, text, status);
    flushTextOutput(g.output);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? "" : code;
  }
  std::string runFile(const std::vector<std::string>& lines) { return run("EXE '" + file("p.cmd", lines) + "'"); }
  float number(std::string_view name) {
    float x = -999.0f;
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, x), 1) << name;
    return x;
  }
};

TEST_F(CompletionTest, TryBlocksCatchByTheirPatterns) {
  struct Case {
    std::string registered;
    std::string error;
    bool caught;
  };
  const std::vector<Case> cases = {
      {"UIL???", "UILNEX", true},  {"UIL???", "UIDZER", false}, {"", "UILNEX", true},
      {"", "UIDZER", true},        {"", "ZZSTOP", false},       {"", "ZZEXIT", false},
      {"UIDZER UILNEX", "UILNEX", true}, {"", "AENDIF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registered + " / " + c.error);
    codes() = {c.error};
    const std::string status =
        runFile({"SET R=0", "TRY " + c.registered, "TSIZE 1", "SET R=1", "RECOVER", "SET R=2", "ENDTRY", "SET E=1"});
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
    if (c.caught) {
      EXPECT_EQ(status, "");
      EXPECT_FLOAT_EQ(number("R"), 2);
      EXPECT_FLOAT_EQ(number("E"), 1);
      EXPECT_EQ(std::string(g.interpreter.recovery.deferredErrorStatus.data(), 6), c.error);
    } else {
      EXPECT_EQ(status, c.error);
      EXPECT_FLOAT_EQ(number("R"), 0);
    }
  }
}

TEST_F(CompletionTest, AnOuterTryConsidersOnlyItsOwnCodes) {
  codes() = {"UIDZER"};
  // The inner TRY registered UIDZER's pattern but the outer one did not: the
  // inner one catches. Then an error that only the outer one names.
  EXPECT_EQ(runFile({"SET R=0", "TRY UILNEX", "  TRY UID???", "    TSIZE 1", "  RECOVER", "    SET R=1", "  ENDTRY",
                     "RECOVER", "  SET R=2", "ENDTRY"}),
            "");
  EXPECT_FLOAT_EQ(number("R"), 1);
  codes() = {"UILNEX"};
  EXPECT_EQ(runFile({"SET R=0", "TRY UILNEX", "  TRY UID???", "    TSIZE 1", "    SET R=5", "  RECOVER",
                     "    SET R=1", "  ENDTRY", "RECOVER", "  SET R=2", "ENDTRY"}),
            "");
  EXPECT_FLOAT_EQ(number("R"), 2);
}

TEST_F(CompletionTest, AnErrorInACalledProgramIsCaughtByItsCaller) {
  const std::string inner = file("inner.cmd", {"TSIZE 1", "SET X=1"});
  codes() = {"UIDVAL"};
  EXPECT_EQ(runFile({"SET R=0", "TRY", "EXE '" + inner + "'", "RECOVER", "SET R=2", "ENDTRY"}), "");
  EXPECT_FLOAT_EQ(number("R"), 2);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  float x = 0.0f;
  EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "X", x),
            0);  // the rest of the callee did not run
}

TEST_F(CompletionTest, AnUncaughtErrorIsReportedWithTheCallTrace) {
  const std::string inner = file("inner.cmd", {"SET A=1", "TSIZE 1"});
  codes() = {"UIDVAL"};
  EXPECT_EQ(runFile({"EXE '" + inner + "'", "SET NOTREACHED=1"}), "UIDVAL");
  const std::string out = window.all();
  EXPECT_NE(out.find("Error in line"), std::string::npos) << out;
  EXPECT_NE(out.find("inner.cmd"), std::string::npos) << out;
  EXPECT_NE(out.find("Called from line"), std::string::npos) << out;
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_EQ(g.interpreter.recovery.errorTextLine, 2);
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(CompletionTest, WarningsAreSuccessAndWrittenOnlyAtTypedInput) {
  codes() = {"WNONUM"};
  EXPECT_EQ(run("TSIZE 1"), "");
  EXPECT_EQ(window.lines.size(), 2u) << window.all();  // the warning's message line
  window.lines = {""};
  codes() = {"WNONUM"};
  EXPECT_EQ(runFile({"TSIZE 1", "SET AFTER=1"}), "");
  EXPECT_FLOAT_EQ(number("AFTER"), 1);
  EXPECT_EQ(window.all(), "\n");  // dropped silently inside a program
}

TEST_F(CompletionTest, DimensionErrorsAreSkippedInProgramsUnlessATryNamesCodes) {
  EXPECT_EQ(runFile({"DISTANCE 1", "SET AFTER=1"}), "");
  EXPECT_FLOAT_EQ(number("AFTER"), 1);
  // A TRY that registered codes of its own takes the error instead.
  EXPECT_EQ(runFile({"SET R=0", "TRY UIDZER", "DISTANCE 1", "RECOVER", "SET R=2", "ENDTRY"}), "");
  EXPECT_FLOAT_EQ(number("R"), 2);
  // Not one of the dimension errors: reported.
  distanceCode() = "UIDVAL";
  EXPECT_EQ(runFile({"DISTANCE 1"}), "UIDVAL");
}

TEST_F(CompletionTest, TheDimensionRuleAtTypedInputNeedsARebuild) {
  g.commandCode = kCmdDistance;
  setCurrentWorkspace(ws.get());
  EXPECT_FALSE(isDimensionErrorSkipped(g, status::UIDZER));
  ws->rebuilding = 1;
  EXPECT_TRUE(isDimensionErrorSkipped(g, status::UIDZER));
  EXPECT_TRUE(isDimensionErrorSkipped(g, status::UILNEX));
  EXPECT_FALSE(isDimensionErrorSkipped(g, status::UIDVAL));
  setCurrentWorkspace(nullptr);
}

TEST_F(CompletionTest, ExitCodesLeaveTheProgramsWithoutAReport) {
  const std::string inner = file("inner.cmd", {"TSIZE 1", "SET X=1"});
  codes() = {"ZZEXIT"};
  EXPECT_EQ(runFile({"TRY", "EXE '" + inner + "'", "RECOVER", "ENDTRY", "SET Y=1"}), "ZZEXIT");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_EQ(window.all(), "\n");
  codes() = {"ZMEXIT"};
  g.exitMessage.length = 0;
  EXPECT_EQ(runFile({"EXE '" + inner + "'"}), "ZMEXIT");
  EXPECT_EQ(window.lines.size(), 2u) << window.all();  // its message, no call trace
}

TEST_F(CompletionTest, ACompiledProgramsTryResumesAtItsEndAndIsClosed) {
  // A level running compiled code (a file code without a text) with a TRY
  // block and its registered code.
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  c.executionLevel = 1;
  LevelRecord& level = c.levelRecords[1];
  level.fileCode = 7;
  level.controlBase = 0;
  k.controlLevelCount = 2;
  k.controlLevels[1] = ControlLevel{kControlTry, 0, 100, 2400, 0, 0, 1, 0};
  k.controlLevels[2] = ControlLevel{148, 0, 200, 300, 1, 0, 0, 0};  // an IF inside: never catches
  k.errorCodeCount = 1;
  k.errorCodes[1] = {'U', 'I', 'D', '?', '?', '?'};
  setCurrentWorkspace(ws.get());
  ws->rebuilding = 0;
  g.statusCode.set("UIDVAL");
  ASSERT_TRUE(recoverError(g, 1));
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(level.position, 2400);
  EXPECT_EQ(k.controlLevelCount, 0);
  EXPECT_EQ(k.errorCodeCount, 0);
  EXPECT_EQ(ws->rebuilding, 1);  // restored from the block
  // Block-structure errors are never caught.
  k.controlLevelCount = 1;
  g.statusCode.set("AENDTR");
  EXPECT_FALSE(recoverError(g, 1));
  EXPECT_EQ(g.statusCode.trimmed(), "AENDTR");
  // A code the program gave to EXIt is its own, whatever its first letter.
  k.errorCodeCount = 1;
  k.errorCodes[1] = {'A', 'B', 'C', '?', '1', '2'};
  level.position = 0;
  g.commandCode = kCmdExit;
  g.statusCode.set("ABC-12");
  EXPECT_TRUE(recoverError(g, 1));
  EXPECT_EQ(level.position, 2400);
  g.commandCode = kNoCommand;
  setCurrentWorkspace(nullptr);
  c.executionLevel = 0;
}

TEST_F(CompletionTest, AnActionBlockCatchesEverythingButAStop) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  c.executionLevel = 1;
  c.levelRecords[1].fileCode = 7;
  for (const char* code : {"ZZEXIT", "UIDVAL", "ZZSTOP"}) {
    SCOPED_TRACE(code);
    k.controlLevelCount = 1;
    k.errorCodeCount = 2;
    k.controlLevels[1] = ControlLevel{kControlAction, 0, 0, 0, 1, 0, 0, 0};
    g.statusCode.set(code);
    const bool caught = recoverError(g, 1);
    EXPECT_EQ(caught, std::string(code) != "ZZSTOP");
    if (caught) {
      EXPECT_EQ(std::string(g.interpreter.recovery.menuErrorField.data(), 6), code);
      EXPECT_EQ(k.errorCodeCount, 1);
      EXPECT_EQ(k.controlLevels[1].kind, kControlShownMenu);
    }
  }
  c.executionLevel = 0;
}

// An error in the code an action runs is caught by the menu's ACTion block
// of the calling level: the action's level ends and the menu's program goes
// back to the menu's position, shown again.
TEST_F(CompletionTest, AnActionCatchResumesTheMenuAtItsPosition) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  c.executionLevel = 2;
  c.levelRecords[1].fileCode = 7;
  c.levelRecords[1].position = 900;
  c.levelRecords[2].fileCode = 7;
  c.levelRecords[2].callType = kCallAction;
  c.levelRecords[2].controlBase = 1;
  c.levelRecords[2].position = 1200;
  k.controlLevelCount = 1;
  k.controlLevels[1] = ControlLevel{kControlAction, 0, 640, 0, 0, 0, 0, 0};
  g.statusCode.set("UIDVAL");
  EXPECT_EQ(finishStatement(g, 1, nullptr, false), StatementOutcome::kCaught);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(c.executionLevel, 1);
  EXPECT_EQ(c.levelRecords[1].position, 640);
  EXPECT_EQ(k.controlLevelCount, 1);
  EXPECT_EQ(k.controlLevels[1].kind, kControlShownMenu);
  EXPECT_EQ(g.interpreter.recovery.actionCaught, 0);
  c.executionLevel = 0;
}

TEST_F(CompletionTest, AnActionCatchClosesTheOpenUndoStep) {
  setCurrentWorkspace(ws.get());
  beginUndoCommand(ws.get());
  ASSERT_EQ(ws->undo.groupOpen, 1);
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  c.executionLevel = 1;
  c.levelRecords[1].fileCode = 7;
  k.controlLevelCount = 1;
  k.controlLevels[1] = ControlLevel{kControlAction, 0, 0, 0, 0, 0, 0, 0};
  g.statusCode.set("UIDVAL");
  EXPECT_TRUE(recoverError(g, 1));
  EXPECT_EQ(ws->undo.groupOpen, 0);
  setCurrentWorkspace(nullptr);
  c.executionLevel = 0;
}

TEST_F(CompletionTest, TraceErrorsNamesTheUndefinedVariable) {
  g.interpreter.trace.traceErrors = 1;
  EXPECT_EQ(run("SET Q=A.B+1"), "UIVUND");
  const std::string out = window.all();
  // A does not exist, so it is the part reported.
  EXPECT_NE(out.find("TRACE variable A. undefined"), std::string::npos) << out;
  window.lines = {""};
  codes() = {"UIDVAL"};
  EXPECT_EQ(run("TSIZE 1"), "UIDVAL");
  EXPECT_NE(window.all().find("TRACE error UIDVAL"), std::string::npos) << window.all();
}

TEST_F(CompletionTest, AssignmentsAndStatementsAreTraced) {
  g.interpreter.trace.traceAssignments = 1;
  variableGlobals().assignmentTrace = &traceStoreAssignment;
  EXPECT_EQ(run("SET A=2.5"), "");
  EXPECT_EQ(run("SET T$='x'"), "");
  variableGlobals().assignmentTrace = nullptr;
  const std::string out = window.all();
  EXPECT_NE(out.find("SET A= 2.5\n"), std::string::npos) << out;  // the default number format
  EXPECT_NE(out.find("SET T$=\"x\"\n"), std::string::npos) << out;
  // Patterns limit what is traced.
  g.interpreter.trace.traceVariablePatterns = "B?  C*";
  VariableName name;
  parseVariableName(engine::engineStatus().statusCode, "BX", 1, 2, name);
  EXPECT_TRUE(isAssignmentTraced(g, name));
  parseVariableName(engine::engineStatus().statusCode, "CLONG", 1, 5, name);
  EXPECT_TRUE(isAssignmentTraced(g, name));
  parseVariableName(engine::engineStatus().statusCode, "A", 1, 1, name);
  ASSERT_TRUE(g.statusCode.isBlank());
  EXPECT_FALSE(isAssignmentTraced(g, name));
  // SET among the traced commands traces every assignment, patterns or not.
  g.interpreter.trace.tracedCommands.set(335);
  g.interpreter.trace.traceCommands = 1;
  EXPECT_TRUE(isAssignmentTraced(g, name));
  g.interpreter.trace.tracedCommands.reset(335);
  stopTracing(g);
  EXPECT_FALSE(isAssignmentTraced(g, name));
}

TEST_F(CompletionTest, AssignmentsToProgramSlotsAreTracedByTheirNames) {
  // A compiled program whose locals are X and N$ (X its one parameter) and
  // whose one global is G.
  const auto packed = [](std::string_view name) {
    int32_t part = 0;
    packNamePartText(engine::engineStatus().statusCode, name, 1, static_cast<int>(name.size()), part);
    return part;
  };
  testkit::IcodeWriter w;
  const int32_t locals = 2048;
  w.put32(locals, packed("X"));
  w.put32(locals + 4, packed("N$"));
  w.put32(locals + 8, packed("G"));
  w.writeAddressTable(kProgramTablePosition, {{1, 2060, 2061}, {4, locals, locals + 8}, {5, locals + 8, locals + 12},
                                              {7, 2062, 2063}});
  w.put8(2060, 1);
  w.put8(2062, 1);
  testkit::MemoryPageStream stream(w.bytes());
  const int code = openStreamFileCode(engineFiles(), &stream, kOpenRaw, CFILEREAD);
  ASSERT_GT(code, 0);

  setCurrentWorkspace(ws.get());
  VariableStore& store = ws->variables.store;
  ASSERT_TRUE(ensureCellPage(store, engine::engineStatus().statusCode, 4000));
  setCellNumber(store, 4000, 2.5f);
  setCellString(store, 4001, "hi", 2);
  setCellNumber(store, 4002, 7.0f);
  CallLevels& c = g.interpreter.calls;
  c.executionLevel = 1;
  LevelRecord& level = c.levelRecords[1];
  level.fileCode = static_cast<uint8_t>(code);
  level.codeStart = kProgramTablePosition;
  level.argumentCount = 1;
  VariableTableBlock* block = nullptr;
  appendTableEntry(packed("ARG"), c.levelVariables[1].variables, block, 1, 4002);

  g.interpreter.trace.traceAssignments = 1;
  traceVariableSlot(g, &store, 1, true, 4000);
  traceVariableSlot(g, &store, 2, true, 4001);
  traceVariableSlot(g, &store, 1, false, 4002);  // the argument, named by the level's table
  traceVariableSlot(g, &store, 2, false, 4000);  // the first global after the argument
  g.pendingStatusCode.set("UIDVAL");
  traceVariableSlot(g, &store, 1, true, 4000);  // nothing while a status is pending
  g.pendingStatusCode.clear();
  g.interpreter.trace.traceVariablePatterns = "Q*";
  traceVariableSlot(g, &store, 1, true, 4000);  // not among the traced names
  const std::string out = window.all();
  EXPECT_NE(out.find("SET X= 2.5\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SET N$=\"hi\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SET ARG= 7\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SET G= 2.5\n"), std::string::npos) << out;
  size_t count = 0;
  for (size_t at = out.find("SET "); at != std::string::npos; at = out.find("SET ", at + 1)) ++count;
  EXPECT_EQ(count, 4u) << out;
  c.executionLevel = 0;
  releaseFileCode(engineFiles(), code);
  setCurrentWorkspace(nullptr);
}

TEST_F(CompletionTest, TheStatementsOfATextFileAreTracedAsTheyAreRead) {
  TraceSwitches& t = g.interpreter.trace;
  t.traceCommands = 1;
  for (const char* word : {"SET", "IF", "ENDIf", "ELSe", "EXEcute", "RETurn"}) {
    t.tracedCommands.set(static_cast<size_t>(commandCodeOf(word)));
  }
  const std::string inner = file("inner.cmd", {"SET Z=1"});
  EXPECT_EQ(runFile({"SET A=1", "IF A>5", "SET B=1", "ELSE", "SET C=1", "ENDIF", "EXE '" + inner + "'"}), "");
  const std::string out = window.all();
  for (const std::string expected : {"   1: SET A=1\n", "   2: IF A>5\n", "   4: ELSE\n", "   5: SET C=1\n",
                                     "   6: ENDIF\n", "   1: SET Z=1\n"}) {
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  }
  // The end of the called file is traced with the name of its caller.
  EXPECT_NE(out.find("RETURN to " + (folder / "p.cmd").string()), std::string::npos) << out;
  EXPECT_EQ(out.find("SET B=1"), std::string::npos) << out;  // skipped lines are not traced
  EXPECT_EQ(out.find("SET A=1", out.find("SET A=1") + 1), std::string::npos) << out;  // once each
}

TEST_F(CompletionTest, ATracedCommandIsEchoedBeforeItRuns) {
  g.interpreter.trace.traceCommands = 1;
  g.interpreter.trace.tracedCommands.set(static_cast<size_t>(commandCodeOf("TSIZE")));
  EXPECT_EQ(run("tsize 5"), "");
  EXPECT_NE(window.all().find("TSIZE"), std::string::npos) << window.all();
  EXPECT_NE(window.all().find("5"), std::string::npos) << window.all();
}

TEST_F(CompletionTest, AMenuBlockWithoutAFormIsReportedAndPassed) {
  CallLevels& c = g.interpreter.calls;
  ControlStack& k = g.interpreter.control;
  c.executionLevel = 1;
  c.levelRecords[1].fileCode = 7;
  k.controlLevelCount = 2;
  k.controlLevels[1] = ControlLevel{kControlTry, 0, 10, 90, 0, 0, 0, 0};
  k.controlLevels[2] = ControlLevel{kControlMenu, 0, 20, 80, 0, 0, 0, 0};
  g.statusCode.set("UIDVAL");
  EXPECT_TRUE(recoverError(g, 1));  // the TRY outside the menu catches
  flushTextOutput(g.output);
  EXPECT_NE(window.all().find("**Menu recovery error"), std::string::npos) << window.all();
  c.executionLevel = 0;
}

TEST_F(CompletionTest, TheCommandEchoAbbreviatesTheVerbAndListsTheOptions) {
  g.statusCode.clear();
  g.commandCode = commandCodeOf("DEFSUBrout");
  g.parsed.present.reset();
  EXPECT_EQ(buildCommandEcho(g), "DEFSUB");
  g.commandCode = commandCodeOf("ACTion");
  EXPECT_EQ(buildCommandEcho(g), "ACTION");
  g.commandCode = commandCodeOf("COPy");
  EXPECT_EQ(buildCommandEcho(g), "COPY");
  g.commandCode = kNoCommand;
}

// A statement that a loop comes back to is taken from what was read and
// compiled before; it fails, reports and traces as it does when it is read
// for the first time. Each case fails on line 4 on a later pass of the loop
// and, in a file that starts where that pass starts, on its first pass: the
// reports are the same. The [ ]-substituted line only fails once its name has
// changed.
TEST_F(CompletionTest, AStatementALoopComesBackToFailsAsWhenFirstRead) {
  struct Case {
    const char* failing;
    const char* loopStart;  // the loop fails on the pass with N = failingPass
    const char* onceStart;  // the file that fails at once
    float failingPass;
    const char* status;
  } cases[] = {
      {"SET X=1/(3-N)", "SET N=0", "SET N=2", 3, "UIDIVZ"},
      {"SET [V$]=1; SET V$='1'", "SET N=0; SET V$='P'", "SET N=1; SET V$='1'", 2, "UIVNAM"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{c.onceStart, "LABEL 1", "SET N=N+1", c.failing, "IF N<5", "GOTO 1", "ENDIF"};
    window.lines = {""};
    const std::string first = runFile(lines);
    const std::string firstReport = window.all();
    const int firstLine = g.interpreter.recovery.errorTextLine;
    lines[0] = c.loopStart;
    window.lines = {""};
    const std::string again = runFile(lines);
    EXPECT_EQ(first, c.status) << c.failing << "\n" << firstReport;
    EXPECT_EQ(again, first) << c.failing;
    EXPECT_EQ(window.all(), firstReport) << c.failing;
    EXPECT_EQ(g.interpreter.recovery.errorTextLine, firstLine) << c.failing;
    EXPECT_EQ(firstLine, 4) << c.failing;
    EXPECT_FLOAT_EQ(number("N"), c.failingPass) << c.failing;
  }
}

TEST_F(CompletionTest, EveryPassOfALoopIsTracedWithItsLines) {
  TraceSwitches& t = g.interpreter.trace;
  t.traceCommands = 1;
  for (const char* word : {"SET", "IF", "GOTo", "LABel"}) t.tracedCommands.set(static_cast<size_t>(commandCodeOf(word)));
  EXPECT_EQ(runFile({"SET N=0", "LABEL 1", "SET N=N+1", "IF N<3", "GOTO 1", "ENDIF"}), "");
  const std::string out = window.all();
  const auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("   1: SET N=0\n"), 1u) << out;
  EXPECT_EQ(count("   2: LABEL 1\n"), 3u) << out;
  EXPECT_EQ(count("   3: SET N=N+1\n"), 3u) << out;
  EXPECT_EQ(count("   4: IF N<3\n"), 3u) << out;
  EXPECT_EQ(count("   5: GOTO 1\n"), 2u) << out;
}

}  // namespace statement_completion_test
}  // namespace
}  // namespace engine
