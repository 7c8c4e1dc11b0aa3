// The HTTP library's module: the libcurl calls that platform/http_client.cpp
// and platform/cloud_transfer.cpp make through HttpLibraryEntries once the
// module is loaded.
#include "platform/http_module/http_library_entries.h"

namespace platform::http_module {

namespace {

CURLcode setLong(CURL* handle, CURLoption option, long value) { return curl_easy_setopt(handle, option, value); }
CURLcode setOffset(CURL* handle, CURLoption option, curl_off_t value) { return curl_easy_setopt(handle, option, value); }
CURLcode setPointer(CURL* handle, CURLoption option, void* value) { return curl_easy_setopt(handle, option, value); }
CURLcode setFunction(CURL* handle, CURLoption option, void (*value)()) {
  return curl_easy_setopt(handle, option, value);
}
CURLcode responseCode(CURL* handle, long* code) { return curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, code); }

constexpr HttpLibraryEntries kEntries{
    kEntriesVersion, &curl_global_init, &curl_global_cleanup, &curl_easy_init, &curl_easy_cleanup, &setLong,
    &setOffset,      &setPointer,       &setFunction,         &curl_easy_perform, &responseCode,  &curl_easy_strerror,
};

}  // namespace

}  // namespace platform::http_module

extern "C" __attribute__((visibility("default"))) const platform::http_module::HttpLibraryEntries*
zorezaHttpLibraryEntries() {
  return &platform::http_module::kEntries;
}
