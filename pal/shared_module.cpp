/*
 * Loads shared objects at run time and fetches version-checked tables from them.
 * loadModuleEntriesBeside makes a folder list for loadModuleEntries, which tries the folders
 * through entriesIn until one yields a table. A module stays loaded even when its table is
 * refused.
 */
#include "pal/shared_module.h"

#include <dlfcn.h>

namespace pal {

void* loadSharedModule(const std::string& path, std::string& error) {
  // RTLD_NOW resolves the functions at once, so a missing one fails the load here rather than a
  // call later.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = why ? why : path;
  }
  return module;
}

// On Linux a null handle means RTLD_DEFAULT to dlsym, which would search the whole program, hence
// the test.
void* sharedModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

std::string folderOfLoadedCode(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

namespace {

const void* entriesIn(const std::string& folder, const std::string& file, const char* symbol, int version,
                      std::string& error) {
  void* module = loadSharedModule(folder + "/" + file, error);
  if (module == nullptr) return nullptr;
  auto* entry = reinterpret_cast<const void* (*)()>(sharedModuleSymbol(module, symbol));
  const void* entries = entry != nullptr ? entry() : nullptr;
  if (entries == nullptr) {
    error = file + " has no table of entries";
    return nullptr;
  }
  // Only the leading int may be read until the version matches, since the rest of the layout
  // depends on it.
  if (*static_cast<const int*>(entries) != version) {
    error = file + " is of another version";
    return nullptr;
  }
  return entries;
}

}  // namespace

const void* loadModuleEntries(const std::vector<std::string>& folders, const std::string& file, const char* symbol,
                              int version, std::string& error) {
  error.clear();
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string why;
    if (const void* entries = entriesIn(folder, file, symbol, version, why)) return entries;
    // The first failure is kept even if a later folder succeeds, so callers must test the pointer,
    // not error.
    if (error.empty()) error = why;
  }
  if (error.empty()) error = file + " was looked for in no folder";
  return nullptr;
}

const void* loadModuleEntriesBeside(const void* code, const std::string& buildFolder, const std::string& file,
                                    const char* symbol, int version, std::string& error) {
  return loadModuleEntries({folderOfLoadedCode(code), buildFolder}, file, symbol, version, error);
}

}  // namespace pal
