#pragma once
// The compiler's reset at engine start: the expression node pool emptied,
// the I-code record cursor of the paged files put back, and the compiler's
// pages, tables, switches and counters (the expression check state and the
// reference recording included) set to their start values.
//
// Translation dictionaries are not kept by this edition, so there are none to
// forget here.
#include "engine/files/file_layer.h"

namespace engine {

void resetCompilerState(FileLayer& files);

}  // namespace engine
