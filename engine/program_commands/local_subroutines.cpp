/*
 * Enters a subroutine at the head of the executing level's list before its name is read, so GOSUB
 * can meet an entry whose name is still to be filled in or stays empty.
 */
#include "engine/program_commands/local_subroutines.h"

#include "engine/command_params/parsed_command.h"
#include "engine/interpreter/call_levels.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr size_t kSubroutineNameLimit = 259;

}  // namespace

void defineSubroutineCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  CallLevels& calls = g.interpreter.calls;
  std::vector<LocalSubroutine>& list = levelVariablesOf(calls, calls.executionLevel).subroutines;
  LocalSubroutine subroutine;
  subroutine.address = positionAfterStatement(g);
  list.insert(list.begin(), subroutine);
  if (!optionPresent(g, kLeadingArgument)) return (void)g.statusCode.set(status::UIDMIS);
  std::string name;
  getTextParamCasedString(g, kLeadingArgument, name);
  // The cut sets no status, so two names that differ only after character 259 become equal.
  if (name.size() > kSubroutineNameLimit) name.resize(kSubroutineNameLimit);
  list.front().name = std::move(name);
}

}  // namespace engine
