#pragma once
// The handler of LISt (without STYle): the item listing report of a section
// on the text output, or in a file with OUTput or APPend.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void listItemsReport(const CommandCall& call);

}  // namespace engine
