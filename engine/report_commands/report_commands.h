#pragma once
// The reporting commands' place in the dispatcher: the file channels (OPEn,
// CLOse, PUT; GET and PROmpt are the front end's), the item listing (LISt) and the measuring of
// items (LENgth). The start-up
// routine adds them to the services record it builds.

namespace engine {

struct CommandHandlers;

void addReportCommandHandlers(CommandHandlers& table);

}  // namespace engine
