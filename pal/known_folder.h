#pragma once
// Known folders of the user, as Windows names them, on the XDG base
// directories: roaming application data is $XDG_CONFIG_HOME (default
// ~/.config), local application data $XDG_DATA_HOME (default ~/.local/share).
#include <string>

namespace pal {

enum class KnownFolder { RoamingAppData, LocalAppData };

// The folder's native path (UTF-8, no trailing "/"). With create set, a missing
// folder is created first. Empty on failure: no home folder to start from, or
// the folder missing (or not creatable) when it must exist.
std::string getKnownFolder(KnownFolder folder, bool create);

}  // namespace pal
