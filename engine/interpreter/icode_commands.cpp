// Command instructions: the machine binds the values left over to the
// command's leading argument, sets commandCode and stops for the dispatcher;
// DEFine and the logged commands it completes itself.
#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/expressions/opcode_tables.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/icode_run.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// QNVAREXE in a snippet: name n (number entry 1, rounded) of the current
// system-variable level replaces the top text, and n the top number.
bool nameSystemVariable(IcodeRun& r) {
  ParsedCommand& p = r.g.parsed;
  std::string_view top;
  if (p.numberCount < 1 || !topText(r, top)) return failRun(r, status::CICODE);
  const float x = p.numbers[1];
  const SystemVariableLevels& s = r.g.interpreter.systemVariables;
  const int level = s.systemVariableLevel;
  if (!(x > 0.5f && x < kSystemVariableNamesPerLevel + 0.5f) || level < 0 || level > kMaxSystemVariableLevels) {
    return failRun(r, status::UIDVAL);
  }
  const int n = static_cast<int>(x + 0.5f);
  std::string name;
  for (char c : s.systemVariableNames[static_cast<size_t>(level)][static_cast<size_t>(n - 1)])
    if (c != ' ' && c != '\0') name += c;
  if (!replaceTopText(r, name)) return false;
  p.numbers[static_cast<size_t>(p.numberCount)] = static_cast<float>(n);
  return true;
}

// DEFine: every collected name is created and the machine runs on.
void defineVariables(IcodeRun& r) {
  r.stop = false;
  StatementNames& s = r.g.interpreter.names;
  EngineContext* ws = runWorkspace(r);
  for (int i = 0; ws && i < s.nameSlotCount && statusBlank(r); ++i)
    createVariablePath(&ws->variables.store, engineStatus().statusCode, s.nameSlots[static_cast<size_t>(i)]);
  s.nameSlotCount = 0;
  if (statusBlank(r) && r.g.interpreter.calls.undefinedParameterCount > 0) failRun(r, status::UIPUND);
}

}  // namespace

void runCommandInstruction(IcodeRun& r, int code) {
  r.stop = true;
  const int16_t command = icode::commandOfOpcode(code);
  if (command == icode::kNoCode) return (void)failRun(r, status::CICODE);
  if (isSnippet(r) && command == kSystemVariablesCommand && !nameSystemVariable(r)) return;
  const ParsedCommand& p = r.g.parsed;
  if (p.numberCount > p.numberMark || p.textCount > p.textMark) recordOptionParameter(r.g, kLeadingArgument);
  r.g.commandCode = command;
  if (code < 256) return;
  if (command == kDefineCommand) return defineVariables(r);
  // LOGGEOM and LOGPREF run their text as a command line at once; the step
  // being recorded keeps the line first.
  if (command == kLogGeomCommand || command == kLogPrefCommand) {
    if (EngineContext* ws = runWorkspace(r)) ws->undo.loggedCommandCode = static_cast<uint32_t>(command);
    executeTopText(r, kCommandTextKind, true, true);
  }
}

}  // namespace engine
