#pragma once
// The running program's own file, as Windows gives it to a module asking for
// its file name.
#include <string>

namespace pal {

// Native absolute path of the running program (UTF-8); empty when the system
// cannot tell.
std::string moduleFileName();

}  // namespace pal
