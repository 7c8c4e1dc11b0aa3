// The loop of the command language at its simplest, the statements a
// standard design or a user program spends its time in: a counter set, tested
// and jumped back on.
//
//   LABEL 1
//   SET I=I+1
//   IF I<passes
//   GOTO 1
//   ENDIF
//
// BM_TextLoop runs it as a command-text file through EXEcute, as a typed
// EXEcute runs it: four statements a pass (LABEL, SET, IF, GOTO; the GOTO
// closes the IF, so ENDIF is met once). BM_TextLoopFarLabel puts a thousand
// comment-free lines before the label, which a backward GOTO must not read
// again. BM_GosubLoop calls a local subroutine on each pass (LABEL, SET,
// GOSUB, the subroutine's SET and ENDSUB, IF, GOTO: seven statements);
// BM_TextWorkLoop builds a text from the counter and adds up its length
// (LABEL, three SETs, IF, GOTO: six). BM_CompiledLoop runs the counting loop
// as a compiled program file (I = I + 1, then a conditional jump back), also
// through EXEcute with the engine's own built-in functions: two statements a
// pass. The counter statements/s is the rate of those statements;
// bench/command_loop.py and bench/command_loop.lua run the same loops in
// python3 and lua beside it (scripts/bench runs them after it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/icode_container.h"
#include "engine/interpreter/call_levels.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "frontend/command_runner.h"
#include "frontend/engine_start.h"
#include "testkit/icode_writer.h"

namespace {

std::filesystem::path benchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / ("zoreza_bench_loop_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

std::string writeText(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return path.string();
}

std::vector<std::string> loopLines(int passes, int linesBefore) {
  std::vector<std::string> lines{"SET I=0"};
  for (int k = 0; k < linesBefore; ++k) lines.push_back("SET J=" + std::to_string(k));
  lines.insert(lines.end(), {"LABEL 1", "SET I=I+1", "IF I<" + std::to_string(passes), "GOTO 1", "ENDIF"});
  return lines;
}

// The counter added into S by a local subroutine called on each pass.
std::vector<std::string> gosubLines(int passes) {
  return {"SET I=0; SET S=0", "DEFSUB 'STEP'", "SET S=S+I", "ENDSUB",          "LABEL 1",
          "SET I=I+1",        "GOSUB 'STEP'",  "IF I<" + std::to_string(passes), "GOTO 1", "ENDIF"};
}

// A text made of a word and the counter, its length added into N.
std::vector<std::string> textWorkLines(int passes) {
  return {"SET I=0; SET N=0",           "LABEL 1", "SET I=I+1", "SET T$=\"item \",STRING(I)",
          "SET N=N+SLENGTH(T$)", "IF I<" + std::to_string(passes), "GOTO 1", "ENDIF"};
}

// Runs EXEcute of the program once per iteration, with the engine set up as
// the program's --run sets it up (its commands and built-in variables), and
// checks that the loop ran to its end.
void runProgram(benchmark::State& state, const std::string& path, int passes, int statementsPerPass) {
  engine::initEngine();
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  const std::string command = "EXE '" + path + "'";
  for (auto _ : state) {
    engine::StatusBuffer status;
    engine::runEngineCommand(ws.get(), nullptr, nullptr, command, status);
    if (status[0] != ' ') state.SkipWithError(("the program failed: " + std::string(status.data(), 6)).c_str());
  }
  float counted = 0.0f;
  engine::getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "I", counted);
  if (static_cast<int>(counted) != passes) {
    state.SkipWithError(("the loop did not run to its end: I=" + std::to_string(counted)).c_str());
  }
  state.counters["statements/s"] = benchmark::Counter(static_cast<double>(passes) * statementsPerPass,
                                                      benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s/pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs a command-text file of the lines made for the number of passes.
void runTextProgram(benchmark::State& state, std::vector<std::string> (*lines)(int passes), int statementsPerPass) {
  const int passes = static_cast<int>(state.range(0));
  const auto folder = benchFolder();
  const std::string path = writeText(folder / "loop.cmd", lines(passes));
  runProgram(state, path, passes, statementsPerPass);
  std::filesystem::remove_all(folder);
}

void BM_TextLoop(benchmark::State& state) {
  runTextProgram(state, [](int passes) { return loopLines(passes, 0); }, 4);
}
BENCHMARK(BM_TextLoop)->Arg(20000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_TextLoopFarLabel(benchmark::State& state) {
  runTextProgram(state, [](int passes) { return loopLines(passes, 1000); }, 4);
}
BENCHMARK(BM_TextLoopFarLabel)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GosubLoop(benchmark::State& state) { runTextProgram(state, gosubLines, 7); }
BENCHMARK(BM_GosubLoop)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TextWorkLoop(benchmark::State& state) { runTextProgram(state, textWorkLines, 6); }
BENCHMARK(BM_TextWorkLoop)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The compiled loop: I = 0, then I = I + 1 and IF I < passes (a jump over
// the jump back when false), then END, in the page after the program's table.
std::vector<uint8_t> compiledLoop(int passes) {
  engine::IcodeCompiler& c = engine::icodeCompiler();
  std::vector<uint8_t> start;
  if (!engine::compileCommandText(c, "SET I=0", start, engine::kCommandLineKind)) return {};
  std::vector<uint8_t> set;
  if (!engine::compileCommandText(c, "SET I=I+1", set, engine::kCommandLineKind)) return {};
  std::vector<uint8_t> test;
  if (!engine::compileCommandText(c, "I<" + std::to_string(passes), test, 348)) return {};
  // Each compiled text ends with END (1) and zero fill: keep its code only.
  const auto codeOf = [](std::vector<uint8_t> bytes) {
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    if (!bytes.empty()) bytes.pop_back();
    return bytes;
  };
  start = codeOf(start);
  set = codeOf(set);
  test = codeOf(test);
  const int32_t first = 2 * testkit::kPageSize;
  const int32_t top = first + static_cast<int32_t>(start.size());
  std::vector<uint8_t> code = start;
  code.insert(code.end(), set.begin(), set.end());
  code.insert(code.end(), test.begin(), test.end());
  // 151: jump by the operand when the condition is false (past the jump
  // back); 150: jump back to the top.
  const auto jump = [&](uint8_t opcode, int32_t by) {
    code.push_back(opcode);
    for (int shift = 24; shift >= 0; shift -= 8) code.push_back(static_cast<uint8_t>(by >> shift));
  };
  jump(151, 10);
  jump(150, top - (first + static_cast<int32_t>(code.size())));
  code.push_back(1);  // END
  testkit::IcodeWriter w;
  w.putBytes(first, code);
  w.writeAddressTable(engine::kProgramTablePosition, {{1, first, first + static_cast<int32_t>(code.size())}});
  return w.bytes();
}

void BM_CompiledLoop(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  const auto folder = benchFolder();
  const std::vector<uint8_t> bytes = compiledLoop(passes);
  // A file of its own for each number of passes: the pages of a program file
  // read before stay in the engine's page cache.
  const std::filesystem::path path = folder / ("loop" + std::to_string(passes) + ".icd");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  if (bytes.empty()) state.SkipWithError("the loop did not compile");
  runProgram(state, path.string(), passes, 2);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CompiledLoop)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
