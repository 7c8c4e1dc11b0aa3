#pragma once
// The entries of the HTTP library's module (libzoreza_http_library.so), the
// one part of the program linked to libcurl. platform/http_client.cpp loads
// the module at the first request, so a run that makes none never loads
// libcurl (nor the TLS, name and directory libraries it brings).
//
// Each entry is the libcurl call of the same name; curl_easy_setopt is
// given one entry per kind of value it takes.
#include <curl/curl.h>

#include <cstdint>

namespace platform::http_module {

struct HttpLibraryEntries {
  int version = 0;  // kEntriesVersion of the module
  CURLcode (*globalInit)(long flags) = nullptr;
  void (*globalCleanup)() = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL* handle) = nullptr;
  CURLcode (*setLong)(CURL* handle, CURLoption option, long value) = nullptr;
  CURLcode (*setOffset)(CURL* handle, CURLoption option, curl_off_t value) = nullptr;
  // Texts (copied by libcurl), data and streams.
  CURLcode (*setPointer)(CURL* handle, CURLoption option, void* value) = nullptr;
  // Callbacks, of the type the option names (called back as that type).
  CURLcode (*setFunction)(CURL* handle, CURLoption option, void (*value)()) = nullptr;
  CURLcode (*perform)(CURL* handle) = nullptr;
  CURLcode (*responseCode)(CURL* handle, long* code) = nullptr;
  const char* (*errorText)(CURLcode code) = nullptr;
};

inline constexpr int kEntriesVersion = 1;
// The module's one exported function and its file, found beside the library
// that loads it.
inline constexpr const char* kEntriesSymbol = "zorezaHttpLibraryEntries";
inline constexpr const char* kModuleFile = "libzoreza_http_library.so";

}  // namespace platform::http_module
