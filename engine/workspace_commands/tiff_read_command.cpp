#include "engine/workspace_commands/tiff_read_command.h"

#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/images/tiff_codec.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

void tiffReadCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  if (!g.statusCode.isBlank()) return;
  if (name.empty()) return (void)g.statusCode.set(status::TIFFIL);
  ImageItem* image = readTiffFile(name, g.statusCode);
  if (!image) return;
  // Stores at ITEm / ITEMREF or the view's next number, notes the new item
  // for undo and draws it; on failure the image is freed with its status set.
  (void)storeNewItem(nullptr, false, image, 0, false);
}

void addPictureCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("TIFFREAD")), &tiffReadCommand);
}

}  // namespace engine
