// Command-text programs run by EXEcute: call levels, statement input and the
// block statements of text files, checked through the variables they set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/statement_input.h"
#include "engine/parser/statement.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "frontend/command_runner.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"
#include "testkit/command_file.h"
#include "testkit/command_services.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace program_text_test {

struct ProgramTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  std::filesystem::path folder = testkit::testScratchFolder("programs");

  ProgramTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
  }
  ~ProgramTest() override {
    testkit::clearCommandHandlers();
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
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, x), 1) << name;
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

// A program is read whole when it starts: only regular files are read, so
// that a device is not read without end nor a FIFO waited on for ever.
TEST_F(ProgramTest, OnlyRegularFilesRunAsPrograms) {
  const std::string fifo = (folder / "program.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo, folder.string()})
    EXPECT_EQ(run("EXE '" + path + "'"), "UIFACC") << path;
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

// Reading stops at the limits of the file layer: a physical line of 132
// characters or more, or more lines than a level numbers, is refused there.
TEST_F(ProgramTest, ProgramsBeyondTheLineAndFileLimitsAreRefused) {
  EXPECT_EQ(run("EXE '" + file("longest.cmd", {"SET A=1" + std::string(124, ' ')}) + "'"), "");
  EXPECT_EQ(run("EXE '" + file("long.cmd", {"SET A=2" + std::string(200, ' ')}) + "'"), "UITBUF");
  EXPECT_FLOAT_EQ(number("A"), 1);
  std::vector<std::string> lines(32767, "! a comment");
  lines.back() = "SET N=32767";
  EXPECT_EQ(run("EXE '" + file("most.cmd", lines) + "'"), "");
  EXPECT_FLOAT_EQ(number("N"), 32767);
  lines.front() = "SET N=0";
  lines.push_back("SET N=32768");
  EXPECT_EQ(run("EXE '" + file("more.cmd", lines) + "'"), "UITBUF");
  EXPECT_FLOAT_EQ(number("N"), 32767);  // refused before any of it ran
}

TEST_F(ProgramTest, IfElseAndNestedSkippedBlocks) {
  const std::string path = file("if.cmd", {
      "SET A=0; SET B=0; SET C=0",
      "IF 1<0",
      "  SET A=1",
      "  IF 1",          // skipped whole: its ENDIF does not end the outer skipping
      "    SET A=2",
      "  ENDIF",
      "  SET A=3",
      "ELSE",
      "  SET B=1",
      "  IF 0",
      "    SET C=1",
      "  ELSE",
      "    SET C=2",
      "  ENDIF",
      "ENDIF",
      "IF 2>1",
      "  SET D=1",
      "ELSE",
      "  SET D=2",
      "ENDIF",
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 0);
  EXPECT_FLOAT_EQ(number("B"), 1);
  EXPECT_FLOAT_EQ(number("C"), 2);
  EXPECT_FLOAT_EQ(number("D"), 1);
}

TEST_F(ProgramTest, LoopWithABackwardGotoReopensTheBlocksOnTheWay) {
  const std::string path = file("loop.cmd", {
      "SET N=0; SET S=0",
      "IF 1",
      "LABEL 10",
      "  SET N=N+1; SET S=S+N",
      "  IF N<5",
      "    GOTO 10",
      "  ENDIF",
      "ENDIF",   // the IF around the label is open again after each jump
      "SET DONE=1",
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("N"), 5);
  EXPECT_FLOAT_EQ(number("S"), 15);
  EXPECT_FLOAT_EQ(number("DONE"), 1);
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
}

TEST_F(ProgramTest, ForwardGotoSkipsEvenBadLinesAndRoundsItsLabel) {
  const std::string path = file("forward.cmd", {
      "SET A=1",
      "GOTO 2.5",
      "SET A=2",
      "NOSUCHCOMMAND 1 2 3",
      "LABEL 3",
      "SET B=A",
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 1);
  EXPECT_FLOAT_EQ(number("B"), 1);
}

// A loop of statements that the statement input runs by itself (labels,
// blocks, jumps) stops at its next jump once the user interrupts.
int evaluations = 0;
void (*evaluate)(EngineGlobals&, std::string_view, int) = nullptr;

TEST_F(ProgramTest, TheUsersInterruptStopsALoopAtItsNextJump) {
  evaluations = 0;
  testkit::ScopedServices services;
  evaluate = services.services.icode.compileAndRunText;
  services.services.icode.compileAndRunText = [](EngineGlobals& eg, std::string_view text, int kind) {
    ++evaluations;
    if (evaluations == 50) workspaceGlobals().interruptRequested = 1;
    if (evaluations > 5000) return (void)eg.statusCode.set(status::UICSYS);  // never stopped
    evaluate(eg, text, kind);
  };
  services.install();
  const std::string path = file("loop.cmd", {"LABEL 1", "IF 1", "ENDIF", "GOTO 1"});
  EXPECT_EQ(run("EXE '" + path + "'"), "ZZSTOP");
  EXPECT_EQ(workspaceGlobals().interruptRequested, 0);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_LT(evaluations, 200);
}

TEST_F(ProgramTest, GotoAndLabelRefuseBadNumbers) {
  // 2^32, +-2^80 and a value beyond the largest number: none wraps to a label.
  // The values are made from small literals: a literal that large is refused itself.
  const std::string p16 = "65536", p32 = p16 + "*" + p16, p80 = p32 + "*" + p32 + "*" + p16;
  for (const std::string line : {std::string("GOTO -1"), std::string("GOTO 40000"), std::string("LABEL 32768"),
                                 "GOTO " + p32, "GOTO " + p80, "GOTO -" + p80, "GOTO " + p80 + "*" + p80}) {
    const std::string path = file("bad.cmd", {line, "SET X=1"});
    EXPECT_EQ(run("EXE '" + path + "'"), "UIDVAL") << line;
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0) << line;
  }
  const std::string path = file("missing.cmd", {"GOTO", "SET X=1"});
  EXPECT_EQ(run("EXE '" + path + "'"), "UIDMIS");
}

TEST_F(ProgramTest, TryCatchesRegisteredCodesOnly) {
  const std::string path = file("try.cmd", {
      "SET R=0; SET AFTER=0",
      "TRY UIDVAL",
      "  GOTO -1",
      "  SET R=1",
      "RECOVER",
      "  SET R=2",
      "ENDTRY",
      "TRY",
      "  SET R=R+10",
      "RECOVER",
      "  SET R=100",
      "ENDTRY",
      "SET AFTER=1",
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("R"), 12);
  EXPECT_FLOAT_EQ(number("AFTER"), 1);

  const std::string other = file("uncaught.cmd", {"TRY UILNEX", "GOTO -1", "RECOVER", "ENDTRY", "SET Z=1"});
  EXPECT_EQ(run("EXE '" + other + "'"), "UIDVAL");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

TEST_F(ProgramTest, MisplacedBlockEndsAndTypedBlockStatements) {
  struct Case {
    std::vector<std::string> lines;
    const char* status;
  } cases[] = {
      {{"ELSE"}, "AENDIF"},  // no block: the error of the block it would close
      {{"TRY", "ELSE"}, "AAELSE"},
      {{"ENDIF"}, "AENDIF"},
      {{"TRY", "ENDIF"}, "AENDIF"},
      {{"IF 1", "ENDTRY"}, "AENDTR"},
      {{"RECOVER"}, "AENDTR"},
      {{"IF 1", "RECOVER"}, "ARECOV"},
      {{"IF 1", "ENDIF 3"}, "UIDSUR"},
      {{"IF"}, "UIDMIS"},
      {{"TRY UIDVALX"}, "UIEINV"},
  };
  for (const Case& c : cases) {
    const std::string path = file("blocks.cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), c.status) << c.lines.back();
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
    EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
  }
  for (const char* typed : {"IF 1", "GOTO 1", "LABEL 1", "RETURN", "ENDIF"}) {
    EXPECT_EQ(run(typed), "UMCINP") << typed;
  }
}

TEST_F(ProgramTest, NestedCallsReturnToTheirCallers) {
  const std::string inner = file("inner.cmd", {"SET DEPTH=DEPTH+1", "SET SEEN=SEEN+10", "RETURN", "SET SEEN=999"});
  const std::string outer = file("outer.cmd", {"SET DEPTH=0; SET SEEN=0", "EXE '" + inner + "'",
                                               "SET SEEN=SEEN+1", "EXE '" + inner + "'; SET SEEN=SEEN+1"});
  EXPECT_EQ(run("EXE '" + outer + "'"), "");
  EXPECT_FLOAT_EQ(number("DEPTH"), 2);
  EXPECT_FLOAT_EQ(number("SEEN"), 22);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

TEST_F(ProgramTest, MissingProgramsAndTheLevelLimit) {
  platform::setLastFileName("design.xrq");
  EXPECT_EQ(run("EXE '" + (folder / "none.cmd").string() + "'"), "UFANEX");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  // The message names the missing program, not the last file read before.
  std::string lastFile;
  platform::getLastFileName(lastFile);
  EXPECT_EQ(lastFile, (folder / "none.cmd").string());

  // A program that calls itself: the push from level 39 fails (levels 1..39
  // run), the error ends every level.
  const std::string self = (folder / "self.cmd").string();
  file("self.cmd", {"SET CALLS=CALLS+1", "EXE '" + self + "'"});
  EXPECT_EQ(run("SET CALLS=0"), "");
  EXPECT_EQ(run("EXE '" + self + "'"), "AEXLEV");
  EXPECT_FLOAT_EQ(number("CALLS"), 39);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

// A command that unwinds every level with the unclosed check, as a stop in
// the middle of a program does; it notes what the unwinding reported.
struct Unwound {
  std::string status;
};
Unwound& unwound() {
  static Unwound u;
  return u;
}
void unwindHere(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  unwindCallLevels(g, true, true, false);
  unwound() = {g.statusCode.trimmed()};
  g.statusCode.clear();
}

TEST_F(ProgramTest, UnwindingWithTheUnclosedCheckReportsTheOpenBlock) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &unwindHere);
  struct Case {
    std::vector<std::string> lines;
    const char* status;
  } cases[] = {
      {{"SET A=1", "IF 1", "TSIZE 5"}, "AMENDI"},
      {{"TRY", "TSIZE 5"}, "AMENDT"},
      {{"SET A=1", "GOTO 7", "TSIZE 5", "LABEL 7", "TSIZE 5"}, ""},  // skipped up to the label
  };
  for (const Case& c : cases) {
    unwound() = {};
    const std::string path = file("open.cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), "");
    EXPECT_EQ(unwound().status, c.status) << c.lines[1];
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
    g.interpreter.control = ControlStack{};
  }
}

// Fifty blocks nest; the fifty-first is refused. A jump out of two nested
// blocks to a label after both closes both.
TEST_F(ProgramTest, BlocksNestFiftyDeepAndAJumpOutClosesThem) {
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) lines.push_back("IF 1");
  lines.push_back("SET DEEP=1");
  for (int i = 0; i < 50; ++i) lines.push_back("ENDIF");
  EXPECT_EQ(run("EXE '" + file("fifty.cmd", lines) + "'"), "");
  EXPECT_FLOAT_EQ(number("DEEP"), 1);
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);

  lines.insert(lines.begin(), "IF 1");
  lines.push_back("ENDIF");
  EXPECT_EQ(run("EXE '" + file("fiftyone.cmd", lines) + "'"), "ACTLEV");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);

  const std::string out = file("out.cmd", {
      "SET A=0",
      "IF 1",
      "  IF 1",
      "    GOTO 20",
      "  ENDIF",
      "  SET A=1",
      "ENDIF",
      "LABEL 20",
      "SET OPEN=1",
      "TSIZE 5",  // no block is open here
  });
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &unwindHere);
  unwound() = {"not run"};
  EXPECT_EQ(run("EXE '" + out + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 0);
  EXPECT_FLOAT_EQ(number("OPEN"), 1);
  EXPECT_EQ(unwound().status, "");
}

TEST_F(ProgramTest, AMissingLabelEndsTheFileWithoutError) {
  const std::string path = file("nolabel.cmd", {"SET A=1", "GOTO 7", "SET A=2"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 1);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

TEST_F(ProgramTest, BuiltinsRunInProgramsAndUnbuiltOnesAreNotAvailable) {
  const std::string path = file("calc.cmd", {"SET A=7/2; SET B=(A>3)+(A=3.5)*10; SET C=-A"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 3.5f);
  EXPECT_FLOAT_EQ(number("B"), 11);
  EXPECT_FLOAT_EQ(number("C"), -3.5f);
  EXPECT_EQ(run("SET D=1/0"), "UIDIVZ");
  EXPECT_EQ(run("SET D=SQRT(4)"), "");
  EXPECT_FLOAT_EQ(number("D"), 2);
  // A function whose family is not installed fails.
  testkit::setBuiltinFunction(builtinCodeOf("MSIZE"), nullptr);
  EXPECT_EQ(run("SET D=MSIZE(1)"), "UICSYS");
}

TEST_F(ProgramTest, AnActionBlockReadInSequenceIsNotRun) {
  const std::string path = file("action.cmd", {"SET A=1", "ACTION", "SET A=2", "ENDACTION", "SET B=A"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("B"), 1);
  EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
}

TEST_F(ProgramTest, TheStatementReaderAlsoReadsFilesOfTheFileLayer) {
  // One reader serves both: text programs of the call levels and files opened
  // under an engine file code.
  const std::string path = file("channel.cmd", {"SET A=1; SET B=2"});
  FileLayer& fl = engineFiles();
  const int code = findOrOpenFileCode(fl, path, kOpenUnit, CFILEREAD);
  ASSERT_GT(code, 0);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  readNextStatement(g, static_cast<uint8_t>(code), g.statusCode, &readProgramTextStatement);
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  EXPECT_EQ(std::string(&g.commandLine[1], static_cast<size_t>(g.lineLength)), "SET A=1");
  // Read into a word of the caller's own, the file's end is reported there
  // and the file layer's word (the engine's) is left blank.
  platform::StatusWord own;
  readNextStatement(g, static_cast<uint8_t>(code), own, &readProgramTextStatement);
  EXPECT_EQ(std::string(&g.commandLine[1], static_cast<size_t>(g.lineLength)), " SET B=2");
  readNextStatement(g, static_cast<uint8_t>(code), own, &readProgramTextStatement);
  EXPECT_EQ(own, "UIFEOF");
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  releaseFileCode(fl, code);
  g.statusCode.clear();
}

}  // namespace program_text_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace program_text_test {

TEST_F(ProgramTest, FileLinesExpandMacrosAndSubstituteWhenTheyRun) {
  MacroDefinition twice;
  twice.name.fill(' ');
  std::copy_n("TWICE", 5, twice.name.begin());
  twice.text = "SET B=A*2";
  g.interpreter.macroList.push_back(twice);
  const std::string path = file("macro.cmd", {"SET A=3", "MACTWICE", "SET N$='C'", "SET [N$]=A+B"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("B"), 6);
  EXPECT_FLOAT_EQ(number("C"), 9);
}

TEST_F(ProgramTest, TryClearsTheRebuildFlagAndItsEndPutsItBack) {
  ws->rebuilding = 1;
  const std::string path = file("rebuild.cmd", {
      "TRY", "SET R=1", "RECOVER", "SET R=2", "ENDTRY",   // no error: flag back at ENDTRY
      "TRY", "GOTO -1", "RECOVER", "SET R=3", "ENDTRY",   // caught: back at RECOVER
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("R"), 3);
  EXPECT_EQ(ws->rebuilding, 1);
  const std::string open = file("open.cmd", {"TRY", "SET R=4"});
  EXPECT_EQ(run("EXE '" + open + "'"), "");
  EXPECT_EQ(ws->rebuilding, 0);  // the TRY never closed
}

}  // namespace program_text_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace program_text_test {

// What the menu command saw when ENDMENu handed it the finished menu.
struct MenuSeen {
  int formLevel = -1;
  int32_t kind = -1;
  int32_t start = -1;
  int32_t end = -1;
};
MenuSeen& menuSeen() {
  static MenuSeen seen;
  return seen;
}
void noteMenu(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  const ControlStack& k = g.interpreter.control;
  const ControlLevel& block = k.controlLevels[static_cast<size_t>(k.controlLevelCount)];
  menuSeen() = {textScreen().formLevel, block.kind, block.start, block.end};
}

TEST_F(ProgramTest, MenuDefinitionsOpenAFormAndEndmenuHandsTheMenuOn) {
  testkit::setCommandHandler(handlerSlot(kCmdEndMenu), &noteMenu);
  menuSeen() = {};
  const std::string path = file("menu.cmd", {"SET A=1", "MTITLE 'Choose'", "ENDMENU", "SET B=2"});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_EQ(menuSeen().formLevel, 1);
  EXPECT_EQ(menuSeen().kind, 109);
  EXPECT_EQ(menuSeen().start, 2 * 256);
  EXPECT_EQ(menuSeen().end, 3 * 256);
  EXPECT_FLOAT_EQ(number("B"), 2);
  // The programs ended with the menu still open: it is closed and reported.
  EXPECT_EQ(textScreen().formLevel, 0);
}

TEST_F(ProgramTest, MisplacedMenuStatementsAndSkippedMenus) {
  struct Case {
    std::vector<std::string> lines;
    const char* status;
  } cases[] = {
      {{"ENDMENU"}, "ABFORM"},
      {{"MTITLE 'One'", "MTITLE 'Two'"}, "AENDME"},  // inside an unfinished definition
      {{"IF 0", "MTITLE 'X'", "ENDMENU", "ENDIF", "SET A=1"}, ""},
  };
  for (const Case& c : cases) {
    const std::string path = file("menus.cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), c.status) << c.lines.back();
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
    EXPECT_EQ(textScreen().formLevel, 0);
  }
  EXPECT_FLOAT_EQ(number("A"), 1);
}

}  // namespace program_text_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace program_text_test {

TEST_F(ProgramTest, ActionBlocksTakeTheirMenuWordAndAnArgumentMakesACommand) {
  struct Case {
    std::vector<std::string> lines;
    const char* status;
  } cases[] = {
      {{"SET A=1", "ACTION REPRINT", "SET A=2", "ENDACTION", "SET B=A"}, ""},
      {{"SET A=1", "ACTion upd", "SET A=2", "ENDACTION", "SET B=A"}, ""},
      // With an argument the statement runs as a command, which no menu
      // statement here takes.
      {{"SET A=1", "ACTION 5", "SET B=A"}, "UICSYS"},
  };
  for (const Case& c : cases) {
    const std::string path = file("actions.cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), c.status) << c.lines[1];
    EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
  }
  EXPECT_FLOAT_EQ(number("B"), 1);
}

}  // namespace program_text_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace program_text_test {

// DEFSUBrout's line is compiled before its block opens: a named subroutine
// read in sequence is skipped up to its ENDSUBrout, a line that does not
// compile opens no block and fails, and a skipped one is not compiled.
TEST_F(ProgramTest, SubroutineDefinitionsCompileTheirLineAndSkipTheirBody) {
  struct Case {
    std::vector<std::string> lines;
    const char* status;
    float b;
  } cases[] = {
      {{"SET A=1", "DEFSUB 'sub1'", "SET A=2", "ENDSUB", "SET B=A"}, "", 1},
      {{"SET A=1", "DEFSUB 'open", "SET A=2", "ENDSUB", "SET B=A"}, "UIQMIS", -1},
      {{"SET A=1", "IF 0", "DEFSUB 'open", "SET A=2", "ENDSUB", "ENDIF", "SET B=A"}, "", 1},
  };
  for (const Case& c : cases) {
    ws = makeWorkspace(engine::engineServices());
    (void)run("SET B=-1");
    const std::string path = file("subs.cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), c.status) << c.lines[1];
    EXPECT_FLOAT_EQ(number("B"), c.b) << c.lines[1];
    EXPECT_EQ(g.interpreter.control.controlLevelCount, 0);
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  }
}

// A line that [ ] substitution changes is compiled again on each pass; more
// distinct lines than the compiler keeps still run as written on every pass.
TEST_F(ProgramTest, LoopsRunWhatTheirLinesSayOnEveryPass) {
  const std::string path = file("names.cmd", {
      "SET N=0; SET V$='P'",
      "LABEL 1",
      "SET N=N+1",
      "SET [V$]=N*10",
      "SET V$='Q'",
      "IF N<2",
      "GOTO 1",
      "ENDIF",
  });
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("P"), 10);
  EXPECT_FLOAT_EQ(number("Q"), 20);

  std::vector<std::string> lines{"SET N=0", "LABEL 1", "SET N=N+1", "SET S=0"};
  constexpr int kDistinct = 5000;
  for (int k = 1; k <= kDistinct; ++k) lines.push_back("SET S=S+N+0*" + std::to_string(k));
  lines.insert(lines.end(), {"IF N<3", "GOTO 1", "ENDIF"});
  EXPECT_EQ(run("EXE '" + file("many.cmd", lines) + "'"), "");
  EXPECT_FLOAT_EQ(number("N"), 3);
  EXPECT_FLOAT_EQ(number("S"), 3 * kDistinct);
}

// Loops whose statements run from their translations after their first pass
// end as the statements say, whatever mix of translated and other statements
// they hold, and fail where and as the statements fail.
TEST_F(ProgramTest, TranslatedLoopsEndAsTheirStatementsSay) {
  struct Case {
    std::vector<std::string> lines;
    std::string status;
    std::vector<std::pair<std::string, float>> values;
  };
  float tenths = 0.0f;
  for (int k = 0; k < 1000; ++k) tenths = tenths + 10.0f / 100.0f;
  const std::vector<Case> cases = {
      // The sum of 1..100.
      {{"SET I=0; SET S=0", "LABEL 1", "SET I=I+1", "SET S=S+I", "IF I<100", "GOTO 1", "ENDIF"}, "",
       {{"I", 100}, {"S", 5050}}},
      // Single-precision sums, one addition at a time.
      {{"SET X=0; SET I=0", "LABEL 2", "SET X=X+0.1", "SET I=I+1", "IF I<1000", "GOTO 2", "ENDIF"}, "",
       {{"X", tenths}, {"I", 1000}}},
      // A false IF skips to its ELSE on some passes; jumps from both parts.
      {{"SET I=0; SET T=0; SET E=0; SET O=0", "LABEL 3", "SET I=I+1", "IF T=0", "SET T=1", "SET E=E+1", "ELSE",
        "SET T=0", "SET O=O+1", "ENDIF", "IF I<9", "GOTO 3", "ENDIF"},
       "",
       {{"I", 9}, {"E", 5}, {"O", 4}}},
      // Two labels of one number: the jump goes back to the first.
      {{"SET I=0; SET J=0", "LABEL 4", "SET I=I+1", "LABEL 4", "SET J=J+1", "IF J<5", "GOTO 4", "ENDIF"}, "",
       {{"I", 5}, {"J", 5}}},
      // A division the language refuses, on the third pass.
      {{"SET I=0; SET Q=0", "LABEL 5", "SET I=I+1", "SET Q=1/(3-I)", "GOTO 5"}, "UIDIVZ", {{"I", 3}, {"Q", 1}}},
      // ... and caught by a TRY around the loop.
      {{"SET I=0; SET C=0", "TRY UIDIVZ", "LABEL 6", "SET I=I+1", "SET Q=1/(4-I)", "GOTO 6", "RECOVER",
        "SET C=I", "ENDTRY"},
       "",
       {{"I", 4}, {"C", 4}}},
      // A variable read before it exists stops the loop on its first pass.
      {{"SET I=0", "LABEL 7", "SET I=I+1", "IF I<3", "SET U=NEW+1", "GOTO 7", "ENDIF"}, "UIVUND", {{"I", 1}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = file("case" + std::to_string(++n) + ".cmd", c.lines);
    EXPECT_EQ(run("EXE '" + path + "'"), c.status) << c.lines[1];
    for (const auto& [name, value] : c.values) EXPECT_FLOAT_EQ(number(name), value) << c.lines[1] << " " << name;
    EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
    g.statusCode.clear();
  }
}

// Variables deleted while a loop runs (at its fifth jump): a translated
// statement that reads one no longer finds it, and one whose variable moved to
// another cell reads and writes it there.
int jumps = 0;
const char* deletedAtFifthJump = nullptr;
EngineContext* loopWorkspace = nullptr;

TEST_F(ProgramTest, TranslatedStatementsFollowTheVariablesTheyUse) {
  loopWorkspace = ws.get();
  testkit::ScopedServices services;
  services.services.icode.pollInterrupt = [] {
    if (++jumps == 5) {
      EXPECT_EQ(deleteVariable(&loopWorkspace->variables.store, engine::engineStatus().statusCode,
                               deletedAtFifthJump),
                1);
    }
  };
  services.install();
  const std::vector<std::string> lines{"SET A=1; SET B=2; SET C=0; SET I=0", "LABEL 1", "SET I=I+1",
                                       "SET C=C+B", "IF I<10", "GOTO 1", "ENDIF"};
  jumps = 0;
  deletedAtFifthJump = "A";  // B and C may move into the cells freed before them
  EXPECT_EQ(run("EXE '" + file("moved.cmd", lines) + "'"), "");
  EXPECT_FLOAT_EQ(number("I"), 10);
  EXPECT_FLOAT_EQ(number("C"), 20);
  EXPECT_FLOAT_EQ(number("B"), 2);

  jumps = 0;
  deletedAtFifthJump = "B";
  EXPECT_EQ(run("EXE '" + file("deleted.cmd", lines) + "'"), "UIVUND");
  EXPECT_FLOAT_EQ(number("I"), 6);
  EXPECT_FLOAT_EQ(number("C"), 10);
}

}  // namespace program_text_test
}  // namespace
}  // namespace engine
