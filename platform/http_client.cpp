#include "platform/http_client.h"

#include <curl/curl.h>

namespace platform {

namespace {

int userCount = 0;

std::string& userAgent() {
  static std::string agent;
  return agent;
}

}  // namespace

void InitHttpClient(const char* agent) {
  if (userCount++ != 0) return;
  curl_global_init(CURL_GLOBAL_ALL);
  userAgent() = agent != nullptr ? agent : "";
}

void ShutdownHttpClient() {
  if (userCount == 0) return;
  if (--userCount == 0) curl_global_cleanup();
}

int HttpClientUserCount() { return userCount; }

const std::string& HttpClientUserAgent() { return userAgent(); }

void HttpLibraryGlobalInit() { curl_global_init(CURL_GLOBAL_ALL); }

void HttpLibraryGlobalCleanup() { curl_global_cleanup(); }

}  // namespace platform
