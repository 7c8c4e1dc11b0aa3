#pragma once
// Where the program lives, where its resources are, where the user's
// per-program folder and the log file are, and the program's own name.
// Paths are native paths in UTF-16; the program's name is UTF-8.
//
// Two layouts: the normal one, where the resources are in the program's
// folder (or in an override the application shell installs), and the bundle
// layout, where the program lies in "<top>/Contents/Windows/" (names compared
// in lower case) and the resources in "<top>/Contents/Resources".
#include <string>
#include <string_view>

#include "pal/known_folder.h"

namespace platform {

// The folder under the roaming application data that holds the maker's
// per-program folders and the "Logs" folder.
inline constexpr std::string_view kMakerFolderName = "Ovra";

// The program's folder; in the bundle layout the bundle's top folder.
std::u16string modulePath();
bool isBundleLayout();
// The override when set; else "<top>/Contents/Resources" in the bundle layout;
// else the program's folder.
std::u16string resourceFolder();
void setResourceFolder(const std::u16string& folder);
// <roaming application data>/Ovra/<program name>; relative ("Ovra/...") when
// the roaming folder cannot be had.
std::u16string appDataFolder();
// <roaming application data>/Ovra/Logs/<program name>.log, creating the
// roaming folder when missing; empty when it cannot be had.
std::u16string logFilePath();
// The program's file name without its folder and without ".exe".
std::string moduleOriginalName();
// A known folder's path; empty on failure.
std::u16string knownFolderPath(pal::KnownFolder folder, bool create);

// The rules above for a given program file name (native path, UTF-8).
bool isBundleLayoutOf(std::string_view programFile);
std::string modulePathOf(std::string_view programFile);
std::string resourceFolderOf(std::string_view programFile);
std::string originalNameOf(std::string_view programFile);

}  // namespace platform
