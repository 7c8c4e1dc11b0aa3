#pragma once
// BDEfault: the dimension options of the command taken into the workspace's
// dimension settings (the default text block that new dimensions use): SIZe
// as the text size (times the unit scale), ANGle as the text angle, FORmat
// as the number format and SCAle as the measure scale.
// DIMension runs it before its copy, and the dispatcher puts the settings
// back afterwards, so a DIMension's own options apply to it alone.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void dimensionDefaultsCommand(const CommandCall& call);

}  // namespace engine
