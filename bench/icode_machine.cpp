// The I-code machine on one million simple statements: a loop of an
// assignment (I = I + 1) and a comparison (IF I < 1000000 jump back), run in
// one call as a program without commands runs; and single assignments run
// one call each, as the dispatcher calls the machine once per statement.
// The built-in function evaluator is not part of this build: a stand-in for
// the three operators used (ADD, SUB and LT on the number stack) is installed
// so that the machine itself is measured.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/file_layer.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"

namespace {

constexpr int kLoopStatements = 1000000;  // two per pass

void operators(engine::EngineGlobals& g, int function) {
  engine::ParsedCommand& p = g.parsed;
  const float b = p.numbers[static_cast<size_t>(p.numberCount)];
  float& a = p.numbers[static_cast<size_t>(--p.numberCount)];
  if (function == 332) a = a + b;           // ADD
  else if (function == 333) a = a - b;      // SUB
  else a = a < b - 0.0001f ? 1.0f : 0.0f;   // LT
}

int32_t partOf(const char* name) {
  engine::VariableName v;
  engine::parseVariableName(engine::engineStatus().statusCode, name, 1, 1, v);
  return v.parts[0];
}

struct Machine {
  engine::EngineGlobals& g = engine::engineGlobals();
  std::unique_ptr<engine::FileLayer> fl = std::make_unique<engine::FileLayer>(engine::engineGlobals().statusCode);
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  engine::CurrentContextScope scope{ws.get(), nullptr};
  engine::IcodeCompiler& c = engine::icodeCompiler();

  Machine() {
    engine::EngineServices services = engine::engineServices();
    services.icode.evalBuiltinFunction = operators;
    engine::installEngineServices(services);
    engine::setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "I", 0.0f);
    engine::resetIcodeCompiler(c);
  }
  ~Machine() {
    engine::EngineServices services = engine::engineServices();
    services.icode = engine::IcodeServices{};
    engine::installEngineServices(services);
  }
  void load() { fl->buffers[engine::kFirstCompileSlot] = c.writer.pages[0]; }
  void run() {
    g.statusCode.clear();
    engine::clearCommandState(g);
    int32_t position = engine::kSnippetStart;
    engine::runIcode(g, *fl, 0, 0, position, engine::kFirstCompileSlot);
  }
};

void BM_LoopOfAssignmentsAndComparisons(benchmark::State& state) {
  Machine m;
  const int32_t i = partOf("I");
  const int32_t top = engine::absolutePosition(m.c.writer);
  (void)engine::emitCode32(m.c, 155, i);  // I = I + 1
  (void)engine::emitIcodeByte(m.c, 10);
  (void)engine::emitIcodeByte(m.c, 29);
  (void)engine::emitCode32(m.c, 157, i);
  (void)engine::emitCode32(m.c, 155, i);  // IF I < 500000 (NOT jump to top)
  (void)engine::emitCodeFloat(m.c, 160, kLoopStatements / 2);
  (void)engine::emitIcodeByte(m.c, 22);
  (void)engine::emitCode32(m.c, 151, 10);  // over the jump back to END
  (void)engine::emitCode32(m.c, 150, top - engine::absolutePosition(m.c.writer));
  (void)engine::emitIcodeByte(m.c, 1);
  m.load();
  for (auto _ : state) {
    engine::setNumberVariable(&m.ws->variables.store, engine::engineStatus().statusCode, "I", 0.0f);
    m.run();
    if (!m.g.statusCode.isBlank()) state.SkipWithError("the loop failed");
  }
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(kLoopStatements) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopOfAssignmentsAndComparisons)->Unit(benchmark::kMillisecond);

void BM_OneStatementPerCall(benchmark::State& state) {
  Machine m;
  const int32_t i = partOf("I");
  (void)engine::emitCode32(m.c, 155, i);
  (void)engine::emitIcodeByte(m.c, 10);
  (void)engine::emitIcodeByte(m.c, 29);
  (void)engine::emitCode32(m.c, 157, i);
  (void)engine::emitIcodeByte(m.c, 1);
  m.load();
  for (auto _ : state) m.run();
  state.counters["statements/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneStatementPerCall);

}  // namespace
