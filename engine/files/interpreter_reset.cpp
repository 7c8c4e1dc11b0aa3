#include "engine/files/interpreter_reset.h"

#include "engine/expressions/opcode_tables.h"
#include "engine/files/file_layer.h"
#include "engine/files/page_cache.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

bool isCommandOpcode(int opcode) { return (opcode >= 100 && opcode <= 128) || (opcode >= 700 && opcode <= 1057); }

}  // namespace

StatementFetchState& statementFetchState() {
  static StatementFetchState state;
  return state;
}

void buildFunctionNumberMap() { icode::buildOpcodeTables(); }

void resetInterpreterTables() {
  resetPageCache(engineFiles());
  EngineGlobals& g = engineGlobals();
  g.rawLength = 0;
  g.commandCode = kNoCommand;
  ControlStack& control = g.interpreter.control;
  control.controlLevelCount = 0;
  // Entry 0 is the base frame: the whole program, never closed.
  ControlLevel base;
  base.kind = kNoCommand;
  base.start = 0;
  base.end = kWholeProgramEnd;
  control.controlLevels[0] = base;
  statementFetchState() = StatementFetchState{};
  buildFunctionNumberMap();
}

CommandCode commandFromIcodeNumber(int16_t opcode) {
  EngineGlobals& g = engineGlobals();
  clearStatus(g);
  if (isCommandOpcode(opcode)) {
    const int16_t command = icode::commandOfOpcode(opcode);
    // An opcode in the command ranges that no command has is never written
    // by the compiler; it is refused like one outside them.
    if (command != icode::kNoCode) return command;
  }
  g.statusCode.set(status::AICODE);
  return kNoCommand;
}

}  // namespace engine
