#pragma once
// Shared objects loaded while the program runs, as Windows loads a library by
// its path and finds its procedures by name.
#include <string>
#include <vector>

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

// The table of entries of one of the program's own modules: the module
// `file`, from the first of `folders` (empty ones skipped) where it loads,
// exports a function `symbol` answering its table, whose first member is the
// table's version (an int). Null, with the reason in `error` (the first
// folder's), when no folder holds the module, it answers no table, or the
// table is of another version than `version`.
const void* loadModuleEntries(const std::vector<std::string>& folders, const std::string& file, const char* symbol,
                              int version, std::string& error);
// The same from the folder of the library (or program) that holds the code
// at `code`, else from `buildFolder`, where the build made the module.
const void* loadModuleEntriesBeside(const void* code, const std::string& buildFolder, const std::string& file,
                                    const char* symbol, int version, std::string& error);

}  // namespace pal
