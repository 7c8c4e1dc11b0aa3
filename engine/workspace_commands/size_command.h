#pragma once
// "SIZe": the extents of the selected items (the command's item references,
// else the whole target section through the item filter and WINdow) under
// the placement of the position options, printed as a small table of
// minimum, maximum and overall size per axis, or stored with "VARiable" in
// the command's variables (xmin, ymin, xmax, ymax, and with six names also
// the width and height). Nothing selected gives zeros.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void sizeCommand(const CommandCall& call);

}  // namespace engine
