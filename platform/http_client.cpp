#include "platform/http_client.h"

#include <mutex>

#include "pal/shared_module.h"

namespace platform {

namespace {

using http_module::HttpLibraryEntries;

int userCount = 0;

std::string& userAgent() {
  static std::string agent;
  return agent;
}

// libcurl is loaded (its module) at the first request, not when the program
// or a share asks for the library's global set-up: the set-ups asked for
// before are counted and made when it loads, and a clean-up asked for
// before it loaded gives one of them back.
struct HttpLibrary {
  std::mutex mutex;
  bool tried = false;
  const HttpLibraryEntries* entries = nullptr;
  std::string failure;
  int globalUses = 0;  // set-ups asked for and not yet cleaned up
};

HttpLibrary& library() {
  static HttpLibrary* const state = new HttpLibrary;  // used during the program's exit
  return *state;
}

const HttpLibraryEntries* loadedEntries(HttpLibrary& lib) {
  if (lib.tried) return lib.entries;
  lib.tried = true;
  // Beside the library that holds this code (or the program it is linked
  // into), else where the build made it.
  std::string error;
  lib.entries = static_cast<const HttpLibraryEntries*>(pal::loadModuleEntriesBeside(
      reinterpret_cast<const void*>(&InitHttpClient), ZOREZA_HTTP_MODULE_DIR, http_module::kModuleFile,
      http_module::kEntriesSymbol, http_module::kEntriesVersion, error));
  if (lib.entries == nullptr) {
    lib.failure = "the HTTP library could not be loaded: " + error;
    return nullptr;
  }
  for (int i = 0; i < lib.globalUses; ++i) (void)lib.entries->globalInit(CURL_GLOBAL_ALL);
  return lib.entries;
}

void globalSetUp() {
  HttpLibrary& lib = library();
  const std::lock_guard<std::mutex> lock(lib.mutex);
  ++lib.globalUses;
  if (lib.entries != nullptr) (void)lib.entries->globalInit(CURL_GLOBAL_ALL);
}

void globalCleanUp() {
  HttpLibrary& lib = library();
  const std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.globalUses == 0) return;
  --lib.globalUses;
  if (lib.entries != nullptr) lib.entries->globalCleanup();
}

}  // namespace

const HttpLibraryEntries* HttpLibraryCalls() {
  HttpLibrary& lib = library();
  const std::lock_guard<std::mutex> lock(lib.mutex);
  return loadedEntries(lib);
}

std::string HttpLibraryFailure() {
  HttpLibrary& lib = library();
  const std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.failure;
}

bool HttpLibraryLoaded() {
  HttpLibrary& lib = library();
  const std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.entries != nullptr;
}

void InitHttpClient(const char* agent) {
  if (userCount++ != 0) return;
  globalSetUp();
  userAgent() = agent != nullptr ? agent : "";
}

void ShutdownHttpClient() {
  if (userCount == 0) return;
  if (--userCount == 0) globalCleanUp();
}

int HttpClientUserCount() { return userCount; }

const std::string& HttpClientUserAgent() { return userAgent(); }

void HttpLibraryGlobalInit() { globalSetUp(); }

void HttpLibraryGlobalCleanup() { globalCleanUp(); }

}  // namespace platform
