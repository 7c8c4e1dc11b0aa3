#include "pal/shared_module.h"

#include <dlfcn.h>

namespace pal {

void* loadSharedModule(const std::string& path, std::string& error) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = why ? why : path;
  }
  return module;
}

void* sharedModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

std::string folderOfLoadedCode(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace pal
