#pragma once
// Shared objects loaded while the program runs, as Windows loads a library by
// its path and finds its procedures by name.
#include <string>

namespace pal {

// Loads the shared object at `path` for the rest of the process (it is never
// unloaded), its symbols kept to itself; null, with the system's reason in
// `error`, when it does not load.
void* loadSharedModule(const std::string& path, std::string& error);
// The address of a symbol the module exports, or null.
void* sharedModuleSymbol(void* module, const char* name);
// The folder of the loaded file (the program or a library) that holds the
// code or data at `address`; empty when the system cannot tell.
std::string folderOfLoadedCode(const void* address);

}  // namespace pal
