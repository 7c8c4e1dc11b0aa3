/*
 * Fills the dispatcher's table with the front end's handlers: each command word becomes a code,
 * the code a slot, and the slot receives the handler's address.
 */
#include "frontend/front_end_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "frontend/menu_navigation.h"
#include "frontend/menu_run.h"

namespace engine {

void addFrontEndCommandHandlers(CommandHandlers& table) {
  // The word must be spelled as commandCodeOf expects, since the code derived from it selects the
  // slot.
  table.set(handlerSlot(commandCodeOf("NOW")), &nowCommand);
  table.set(handlerSlot(commandCodeOf("TUNe")), &tuneCommand);
  table.set(handlerSlot(commandCodeOf("LV")), &lvCommand);
  table.set(handlerSlot(commandCodeOf("WINdow")), &windowCommand);
  table.set(handlerSlot(commandCodeOf("WINTITLE")), &wintitleCommand);
  table.set(handlerSlot(commandCodeOf("ZOOm")), &zoomCommand);
  table.set(handlerSlot(commandCodeOf("GET")), &promptedInputCommand);
  table.set(handlerSlot(commandCodeOf("ENDMENu")), &endMenuCommand);
  table.set(handlerSlot(commandCodeOf("DRAGPROMPt")), &dragPromptCommand);
}

}  // namespace engine
