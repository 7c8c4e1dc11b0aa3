#pragma once
// The process's HTTP client, shared by everyone who takes a share of it:
// the first share sets libcurl up globally and keeps the user agent, the
// last one given back tears it down. Shares are taken and given back on the
// user-interface thread (and by document records while they exist); the
// count is not locked, so two threads must not change it at once.
//
// There is no proxy configuration of the user's to read on this platform:
// requests go direct, with libcurl's own reading of the proxy environment.
#include <string>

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

}  // namespace platform
