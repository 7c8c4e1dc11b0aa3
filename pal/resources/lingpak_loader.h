#pragma once
// Loading the resource library at start-up. The library is a shared object
// "libLingpak_<code>.so" (the language code from the settings, "en" when
// unset) with "libLingpak.so" as the fallback, looked for in the program's
// folder. Loading it links its resources into the chain (resource_chain.h);
// the program keeps no handle, never calls into it and never unloads it.
#include <string>

namespace pal::res {

// System error codes the loader reports in its message.
inline constexpr unsigned long LOAD_ERROR_MOD_NOT_FOUND = 126;  // the file is absent or not loadable
inline constexpr unsigned long LOAD_ERROR_DLL_INIT_FAILED = 1114;  // the library refused to link itself

struct LingpakLoad {
  bool loaded = false;
  std::string fileName;      // the file that loaded
  std::string firstName;     // the language's own file name, tried first
  unsigned long firstErrorCode = 0;  // of the language's own file, when it did not load
  unsigned long errorCode = 0;       // of the last attempt, when nothing loaded
  std::string detail;        // the loader's own reason, for logs
};

std::string lingpakFileName(const std::string& languageCode);  // "" gives the fallback name

// Tries "libLingpak_<code>.so" then "libLingpak.so" in the folder.
LingpakLoad loadResourceLibrary(const std::string& folder, const std::string& languageCode);

// The message the program ends with when neither file loads.
std::string lingpakFailureMessage(const LingpakLoad& load);

}  // namespace pal::res
