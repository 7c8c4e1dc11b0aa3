/*
 * Enters the handlers for the file channels, the item listing and the measuring of items in the
 * dispatcher's table, each at the slot computed from its command keyword, so no slot number is
 * written here.
 */
#include "engine/report_commands/report_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/report_commands/channel_commands.h"
#include "engine/report_commands/length_command.h"
#include "engine/report_commands/list_command.h"

namespace engine {

void addReportCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("OPEn")), &openCommand);
  table.set(handlerSlot(commandCodeOf("CLOse")), &closeCommand);
  table.set(handlerSlot(commandCodeOf("PUT")), &putCommand);
  table.set(handlerSlot(commandCodeOf("LISt")), &listItemsReport);
  table.set(handlerSlot(commandCodeOf("LENgth")), &measureItemsCommand);
}

}  // namespace engine
