#pragma once
// The parameter menus of the workspace's standard design, or of a stored
// design file: the menus of a file are read from its stored variables,
// whose "STDV." group is copied into the workspace as "STDVF." first.
#include <string>
#include <vector>

#include "engine/variables/std_menus.h"

namespace engine {

struct EngineContext;

// The first n menus (at most the menu count), stopping at the first missing
// menu group or title: the workspace's own without a file, else those of the
// stored design file. 0 when the file cannot be read or its "STDV." group
// cannot be copied.
int readStdMenuList(EngineContext* workspace, const std::string* designFile, int n,
                    std::vector<StdMenuEntry>& out);

}  // namespace engine
