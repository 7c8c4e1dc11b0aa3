#pragma once
// The reporting commands' place in the dispatcher: the file channels (OPEn,
// CLOse, GET and PROmpt, PUT) and the item listing (LISt). The front end's
// start-up (or a test) calls it once before commands run.

namespace engine {

void installReportCommandHandlers();

}  // namespace engine
