#include "engine/workspace_commands/tiff_read_command.h"

#include <string>

#include "engine/commands/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

void tiffReadCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  // No TIFF decoder is built: nothing is read or placed, and the command
  // says so rather than answering as if the picture had been read.
  g.statusCode.set(status::UICSYS);
}

void installPictureCommandHandlers() {
  installCommandHandler(handlerSlot(commandCodeOf("TIFFREAD")), &tiffReadCommand);
}

}  // namespace engine
