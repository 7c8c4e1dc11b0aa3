#pragma once
// Names of native design files: the design extension ".XRQ" and the
// manufacturing extension ".MFG" (either case), which a workspace's title
// drops where it names a design.
#include <string>
#include <string_view>

namespace engine {

// Whether the name ends with ".XRQ" or ".MFG" (either case).
bool hasNativeExtension(std::string_view name);
// The name without that extension; other names as they are.
std::string stripNativeExtension(std::string_view name);

}  // namespace engine
