#pragma once
// The reporting commands' place in the dispatcher: the file channels (OPEn,
// CLOse, GET and PROmpt, PUT), the item listing (LISt) and the measuring of
// items (LENgth). The front end's
// start-up (or a test) calls it once before commands run.

namespace engine {

void installReportCommandHandlers();

}  // namespace engine
