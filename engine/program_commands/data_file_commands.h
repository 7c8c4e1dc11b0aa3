#pragma once

#include "engine/dispatch/dispatcher.h"

namespace engine {

// SCANDDES text VARiable G: reads the text data file into the record G.
void scanDataFileCommand(const CommandCall& call);
// SCANCFF2 text VARiable G [QNLAYOUT]: lists the parts of a die-layout file
// into the record G.
void scanCf2Command(const CommandCall& call);
// FIXplot: keeps the view's display settings in use as its second record.
void fixPlotCommand(const CommandCall& call);

}  // namespace engine
