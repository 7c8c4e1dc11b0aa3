#pragma once
// The handler of LENgth: the total length of the line, arc and Bezier items
// of a section, or with LN the number of its items, printed or stored in the
// statement's variable (VARiable).
#include "engine/dispatch/dispatcher.h"

namespace engine {

void measureItemsCommand(const CommandCall& call);

}  // namespace engine
