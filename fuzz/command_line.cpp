// Command lines come from the user, from programs and from menu files: any
// text must end with compiled code or a status, never a crash or a hang. The
// first byte picks what is done with the rest: compile it as a command line,
// compile it as an expression, or run it as a statement through the I-code
// machine and the dispatcher with a handler set that does nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/compiler/command_compiler.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace {

constexpr engine::ExpressionKind kKinds[] = {345, 348, 349, 350, 352, 354, 355, 357};

void doNothing(const engine::CommandCall&) {}

void installNoOpHandlers() {
  static bool done = false;
  if (done) return;
  testkit::editServices([](engine::EngineServices& s) { s.commands.bySlot.fill(&doNothing); });
  testkit::startStatementServices();
  done = true;
}

void compileOnce(std::string_view text, engine::ExpressionKind kind) {
  engine::EngineGlobals& g = engine::engineGlobals();
  engine::IcodeCompiler& c = engine::icodeCompiler();
  const int32_t before = engine::absolutePosition(c.writer);
  std::vector<uint8_t> out;
  const bool passed = engine::compileCommandText(c, text, out, kind);
  if (passed != g.statusCode.isBlank()) std::abort();
  if (passed && (out.size() < 80 || out.size() > engine::icode::kPageBytes + 80)) std::abort();
  if (!passed && !out.empty()) std::abort();
  if (engine::absolutePosition(c.writer) != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  installNoOpHandlers();
  engine::EngineGlobals& g = engine::engineGlobals();
  g.statusCode.clear();
  g.pendingStatusCode.clear();
  g.errorColumn = engine::kNoErrorColumn;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: compileOnce(text, engine::kCommandLineKind); break;
    case 1: compileOnce(text, kKinds[(data[0] / 3) % std::size(kKinds)]); break;
    default:
      engine::executeCommandText(text);
      if (g.parsed.present.any() || g.parsed.numberCount != 0) std::abort();  // always cleared
      break;
  }
  return 0;
}
