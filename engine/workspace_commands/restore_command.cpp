#include "engine/workspace_commands/restore_command.h"

#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace/workspace_load.h"
#include "engine/workspace_commands/origin_command.h"
#include "engine/workspace_commands/part_commands.h"
#include "engine/workspace_commands/plot_commands.h"
#include "engine/workspace_commands/size_command.h"
#include "engine/workspace_commands/system_commands.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionCheck = 35;
constexpr int kOptionKeep = 143;
constexpr int kOptionLayout = 147;
constexpr int kOptionQnLayout = 162;
constexpr int kOptionUpdate = 280;

// The pending status of the load, as the command leaves it.
void settlePendingStatus(EngineGlobals& g, const std::string& fileName) {
  platform::StatusWord& pending = g.pendingStatusCode;
  if (pending.isBlank()) return;
  const bool running = g.interpreter.calls.executionLevel != 0;
  if (pending == status::NICODW) {
    if (running && !optionPresent(g, kOptionCheck)) pending.clear();
    else platform::setLastFileName(fileName);
    return;
  }
  if (running && !optionPresent(g, kOptionLayout)) {
    pending.clear();
    return;
  }
  if (pending != status::UILEXT) pending.set(status::UFAINC);
}

}  // namespace

void restoreCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  if (!g.statusCode.isBlank()) return;
  if (workspace->load.hasDesign) {
    if (!optionPresent(g, kOptionUpdate)) return (void)g.statusCode.set(status::UWSCLE);
    setWorkspaceFileName(workspace, name.c_str());
    return;
  }
  if (optionPresent(g, kOptionKeep) || optionPresent(g, kOptionQnLayout))
    return (void)g.statusCode.set(status::UICSYS);
  WorkspaceLoadRequest request;
  request.fileName = name;
  request.kind = kLoadIntoWorkspace;
  WorkspaceLoadResult result;
  if (!loadWorkspaceFile(workspace, request, result) || !g.statusCode.isBlank()) return;
  if (!workspace->load.hasDesign) return;
  if (call.view) setSectionCursor(workspace, workspace->root, &call.view->targetCursor);
  settlePendingStatus(g, name);
}

void installWorkspaceCommandHandlers() {
  installCommandHandler(handlerSlot(commandCodeOf("REStore")), &restoreCommand);
  installCommandHandler(handlerSlot(commandCodeOf("DO")), &doCommand);
  installCommandHandler(handlerSlot(commandCodeOf("DIRectory")), &directoryCommand);
  installPartCommandHandlers();
  installCommandHandler(handlerSlot(commandCodeOf("SIZe")), &sizeCommand);
  installCommandHandler(handlerSlot(commandCodeOf("ORIgin")), &originCommand);
  installPlotCommandHandlers();
}

}  // namespace engine
