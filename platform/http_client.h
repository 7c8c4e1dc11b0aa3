#pragma once
// The process's HTTP client, shared by everyone who takes a share of it:
// the first share sets libcurl up globally and keeps the user agent, the
// last one given back tears it down. Shares are taken and given back on the
// user-interface thread (and by document records while they exist); the
// count is not locked, so two threads must not change it at once.
//
// libcurl itself is loaded (through its module) at the first request: a run
// that makes none never loads it; the global set-ups asked for before are
// made when it loads.
//
// There is no proxy configuration of the user's to read on this platform:
// requests go direct, with libcurl's own reading of the proxy environment.
#include <string>

#include "platform/http_module/http_library_entries.h"

namespace platform {

// Takes a share. Only the first share (count 0 to 1) initialises libcurl and
// stores the user agent; a later user agent is ignored.
void InitHttpClient(const char* userAgent);
// Gives a share back; the call that brings the count from 1 to 0 runs
// libcurl's global clean-up. Nothing when no share is held.
void ShutdownHttpClient();

// The shares held, and the user agent the first share stored.
int HttpClientUserCount();
const std::string& HttpClientUserAgent();

// libcurl's own global set-up with all its features, and its clean-up; the
// application brackets its run with them (libcurl counts them itself).
void HttpLibraryGlobalInit();
void HttpLibraryGlobalCleanup();

// libcurl's calls, its module loaded by the first call (for the rest of the
// process); null when it cannot be loaded, with the reason in
// HttpLibraryFailure ("the HTTP library could not be loaded: " and the
// system's reason). HttpLibraryLoaded asks without loading it.
const http_module::HttpLibraryEntries* HttpLibraryCalls();
std::string HttpLibraryFailure();
bool HttpLibraryLoaded();

}  // namespace platform
