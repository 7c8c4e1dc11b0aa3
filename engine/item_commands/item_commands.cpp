#include "engine/item_commands/item_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/item_commands/copy_commands.h"
#include "engine/item_commands/delete_commands.h"
#include "engine/item_commands/panel_update_command.h"
#include "engine/item_commands/part_moves.h"
#include "engine/item_commands/paste_commands.h"
#include "engine/item_commands/sibling_repeats.h"
#include "engine/item_commands/tack_command.h"

namespace engine {

void installItemCommandHandlers() {
  installCommandHandler(handlerSlot(commandCodeOf("DL")), &deleteCommand);
  installCutCommandHandlers();
  installCommandHandler(handlerSlot(commandCodeOf("DS")), &deleteSectionCommand);
  installCommandHandler(handlerSlot(commandCodeOf("COPy")), &copyCommand);
  installCommandHandler(handlerSlot(commandCodeOf("TRAnsform")), &transformCommand);
  installCommandHandler(handlerSlot(commandCodeOf("GROUP")), &groupCommand);
  installCommandHandler(handlerSlot(commandCodeOf("TACK")), &tackCommand);
  installCommandHandler(handlerSlot(commandCodeOf("MOVELAYER")), &moveLayerCommand);
  installCommandHandler(handlerSlot(commandCodeOf("MOVEPART")), &movePartCommand);
  installCommandHandler(handlerSlot(commandCodeOf("COPYC")), &copyIntoPasteEntryCommand);
  installCommandHandler(handlerSlot(commandCodeOf("COPYD")), &copyLayersIntoPasteEntryCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PASTE")), &pasteCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PASTED")), &pasteSectionCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PANELUPD")), &panelUpdateCommand);
  installCommandHandler(handlerSlot(commandCodeOf("FILEWIN")), &fileWindowCommand);
}

}  // namespace engine
