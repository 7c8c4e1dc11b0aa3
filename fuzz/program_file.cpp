// Runs arbitrary bytes as a whole program file, as "EXE 'file'" and the
// --run mode do: a command-text file, or a compiled program when the bytes
// begin with "I-code ". Every command does nothing (no file is written, no
// program started), so what runs is the reading of the file, its statements
// and the block statements and jumps of the interpreter. A program that loops
// is ended by the interrupt, which is requested after a few thousand
// statements or jumps.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/program_runner.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace {

constexpr int kStepsBeforeInterrupt = 1000;
int steps = 0;
engine::IcodeServices installed;

void countStep() {
  if (++steps >= kStepsBeforeInterrupt) engine::workspaceGlobals().interruptRequested = 1;
}

void doNothing(const engine::CommandCall&) {}

// No-op handlers for every command but the statement services, whose text
// and line runs count as steps.
void installServices() {
  static bool done = false;
  if (done) return;
  testkit::editServices([](engine::EngineServices& s) { s.commands.bySlot.fill(&doNothing); });
  testkit::startStatementServices();
  installed = engine::engineServices().icode;
  done = true;
}

void resetServices() {
  testkit::editServices([](engine::EngineServices& s) {
    s.icode = installed;
    s.icode.pollInterrupt = countStep;
    s.icode.compileAndRunText = [](engine::EngineGlobals& g, std::string_view text, int kind) {
      countStep();
      installed.compileAndRunText(g, text, kind);
    };
    s.icode.compileAndRunLine = [](engine::EngineGlobals& g, int kind, bool late, std::uint8_t& stop) {
      countStep();
      installed.compileAndRunLine(g, kind, late, stop);
    };
  });
  engine::workspaceGlobals().interruptRequested = 0;
  steps = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  installServices();
  static const std::string path = "/tmp/zoreza-fuzz-program-" + std::to_string(::getpid()) + ".cmd";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::EngineGlobals& g = engine::engineGlobals();
  g.interpreter = engine::InterpreterState{};
  g.statusCode.clear();
  g.pendingStatusCode.clear();
  resetServices();
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  const engine::ProgramRunResult result = engine::runProgramFile(path, sink);
  (void)result;
  g.interpreter = engine::InterpreterState{};
  engine::workspaceGlobals().interruptRequested = 0;
  return 0;
}
