#include "engine/report_commands/report_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/report_commands/channel_commands.h"
#include "engine/report_commands/length_command.h"
#include "engine/report_commands/list_command.h"

namespace engine {

void installReportCommandHandlers() {
  installCommandHandler(handlerSlot(commandCodeOf("OPEn")), &openCommand);
  installCommandHandler(handlerSlot(commandCodeOf("CLOse")), &closeCommand);
  installCommandHandler(handlerSlot(commandCodeOf("GET")), &getCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PUT")), &putCommand);
  installCommandHandler(handlerSlot(commandCodeOf("LISt")), &listItemsReport);
  installCommandHandler(handlerSlot(commandCodeOf("LENgth")), &measureItemsCommand);
}

}  // namespace engine
