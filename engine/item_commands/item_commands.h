#pragma once
// The item commands' place in the dispatcher: copying ("COPy", "DUPlicate",
// and through them "KERf" and "DIMension"), transforming in place
// ("TRAnsform"), grouping by reference ("GROUP" with "ITEMREF") and
// deleting ("DL", "DELete", "DELETEH", "DS"). The front end's start-up (or a
// test) installs them once before commands run.

namespace engine {

void installItemCommandHandlers();

}  // namespace engine
