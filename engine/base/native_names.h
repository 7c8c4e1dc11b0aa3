#pragma once
// Names of native design files: the design extension ".XRQ" and the
// manufacturing extension ".MFG" (either case), which a workspace's title
// drops where it names a design; the document extensions add ".X3Q", ".CTL"
// and ".XCQ". Paths are UTF-8 and are scanned by whole sequences, so a "."
// or a separator is never taken from inside a character.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Whether the name ends with ".XRQ" or ".MFG" (either case).
bool hasNativeExtension(std::string_view name);
// The name without that extension; other names as they are.
std::string stripNativeExtension(std::string_view name);

// The extension of the path (from its last "." on) into out, empty when
// none; the position of that "." (from 0), -1 when there is none, and 0 when
// the only "." is the path's first character (out then empty).
int extensionOf(const char* path, std::string& out);
// Erases the extension of the path.
void stripExtension(std::string& path);
// The path without ".XRQ", ".MFG", ".X3Q", ".CTL" or ".XCQ" (either case).
std::string stripDocumentExtension(std::string_view path);
// Keeps the text after the last backslash or "/" (also ":" for a path beginning
// with "@"); whether anything was removed.
bool stripDirectory(std::string& path);

// The engine's version text, its build date, and the version numbers made
// from them.
inline constexpr const char* kEngineVersionText = "\"@(#) CORVANTA Version 10020 Microsoft Windows NT\"";
inline constexpr const char* kEngineBuildDate = "Jun 1 2004";
// Copies the build date (10 characters, no terminator) and answers the
// first number of the version text.
int engineBuildVersion(char (&date)[10]);
// The program's version code (100 x major + minor) x 10 + 4000.
int16_t engineVersionNumber(int programVersionCode);

}  // namespace engine
