#pragma once
// Reads the resource-script subset the resource libraries are written in:
// STRINGTABLE, MENU, ACCELERATORS, TOOLBAR, DIALOGEX, DLGINIT and VERSIONINFO
// blocks keyed by number (or by name where a resource is named). Pictures are
// not in the script; they are PNG files beside it (see resource_blob.h).
#include <string>

#include "pal/resources/resource_module.h"

namespace pal::res {

// Parses the script text into the module (adding to what it holds). On a
// syntax error answers false and leaves "file:line: what" in error.
[[nodiscard]] bool parseResourceScript(const std::string& text, const std::string& fileName, ResourceModule& module,
                                       std::string& error);

}  // namespace pal::res
