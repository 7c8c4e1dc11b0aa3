// A command-text program of 100,000 statements run through the engine as a
// typed EXEcute runs it: a loop of arithmetic on variables, a call of a
// subroutine file on each pass, and the IF/GOTO that closes the loop. Each
// pass runs eight statements (LABEL, two SETs, EXE, the subroutine's SET, IF,
// GOTO, ENDIF); the statements-per-second counter is their rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"

namespace {

constexpr int kStatementsPerPass = 8;
constexpr int kPasses = 100000 / kStatementsPerPass;

void writeLines(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

void BM_CommandProgram(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "zoreza_bench_program";
  std::filesystem::create_directories(folder);
  const auto sub = folder / "sub.cmd";
  const auto main = folder / "main.cmd";
  writeLines(sub, "SET T=S/2+1\r\n");
  writeLines(main, "SET I=0; SET S=0\r\n"
                   "LABEL 1\r\n"
                   "SET I=I+1\r\n"
                   "SET S=S+I*2-1\r\n"
                   "EXE '" + sub.string() + "'\r\n"
                   "IF I<" + std::to_string(kPasses) + "\r\n"
                   "GOTO 1\r\n"
                   "ENDIF\r\n");
  testkit::clearCommandHandlers();
  testkit::startStatementServices();
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  const std::string command = "EXE '" + main.string() + "'";
  for (auto _ : state) {
    engine::StatusBuffer status;
    engine::runEngineCommand(ws.get(), nullptr, nullptr, command, status);
    if (status[0] != ' ') state.SkipWithError("the program failed");
  }
  float passes = 0.0f;
  engine::getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "I", passes);
  if (static_cast<int>(passes) != kPasses) state.SkipWithError("the loop did not run to its end");
  state.counters["statements/s"] = benchmark::Counter(static_cast<double>(kPasses) * kStatementsPerPass,
                                                      benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CommandProgram)->Unit(benchmark::kMillisecond);

}  // namespace
