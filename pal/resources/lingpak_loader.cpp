#include "pal/resources/lingpak_loader.h"

#include <dlfcn.h>

#include "pal/resources/resource_chain.h"

namespace pal::res {

std::string lingpakFileName(const std::string& languageCode) {
  return languageCode.empty() ? "libLingpak.so" : "libLingpak_" + languageCode + ".so";
}

namespace {

// One attempt: the library must load and link itself into the chain.
bool tryLoad(const std::string& folder, const std::string& file, LingpakLoad& load) {
  // A language code is a plain name; anything that would reach another folder is refused.
  if (file.find('/') != std::string::npos) {
    load.errorCode = LOAD_ERROR_MOD_NOT_FOUND;
    load.detail = "bad library name " + file;
    return false;
  }
  std::string path = (folder.empty() ? std::string(".") : folder) + "/" + file;
  auto& chain = resourceChain();
  chain.lastRegistrationError.clear();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    load.errorCode = LOAD_ERROR_MOD_NOT_FOUND;
    load.detail = why ? why : path;
    return false;
  }
  bool linked = false;
  for (const auto& lib : chain.libraries) linked = linked || lib->name == file;
  if (!linked) {
    // The library refused its own resources or is not a resource library.
    load.errorCode = LOAD_ERROR_DLL_INIT_FAILED;
    load.detail = chain.lastRegistrationError.empty() ? file + " linked no resources" : chain.lastRegistrationError;
    dlclose(handle);
    return false;
  }
  load.loaded = true;
  load.fileName = file;
  load.errorCode = 0;
  return true;  // the handle stays open for the life of the process
}

}  // namespace

LingpakLoad loadResourceLibrary(const std::string& folder, const std::string& languageCode) {
  LingpakLoad load;
  load.firstName = lingpakFileName(languageCode.empty() ? "en" : languageCode);
  if (tryLoad(folder, load.firstName, load)) return load;
  load.firstErrorCode = load.errorCode;
  tryLoad(folder, lingpakFileName(""), load);
  return load;
}

std::string lingpakFailureMessage(const LingpakLoad& load) {
  return "Unable to load the language library (" + load.firstName + ", GetLastError=" +
         std::to_string(load.errorCode) + "). Please repair your Trevalnix installation.";
}

}  // namespace pal::res
