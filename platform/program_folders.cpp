#include "platform/program_folders.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "pal/module_file.h"
#include "platform/strings.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_versionName;          // the program's name once known
std::u16string g_resourceOverride;  // set by the application shell

std::u16string wide(const std::string& text) { return utf8StringToWide(text); }

std::string_view lastElement(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view parentOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return path.substr(0, 1);  // the root stays the root
  return path.substr(0, slash);
}

// Folder names of the bundle test are ASCII words, so lower-casing ASCII
// letters is enough: no other letter lower-cases into one of them.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string joinNative(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace

bool isBundleLayoutOf(std::string_view programFile) {
  std::string_view folder = parentOf(programFile);
  return lowerAscii(lastElement(folder)) == "windows" && lowerAscii(lastElement(parentOf(folder))) == "contents";
}

std::string modulePathOf(std::string_view programFile) {
  std::error_code ec;
  std::string_view folder = programFile;
  if (!std::filesystem::is_directory(std::string(programFile), ec)) folder = parentOf(programFile);
  if (isBundleLayoutOf(programFile)) folder = parentOf(parentOf(folder));
  return std::string(folder);
}

std::string originalNameOf(std::string_view programFile) {
  std::string name(lastElement(programFile));
  size_t exe = name.find(".exe");
  if (exe != std::string::npos) name.erase(exe);
  return name;
}

std::string resourceFolderOf(std::string_view programFile) {
  std::string folder = modulePathOf(programFile);
  if (isBundleLayoutOf(programFile)) folder = joinNative(joinNative(folder, "Contents"), "Resources");
  return folder;
}

std::u16string modulePath() { return wide(modulePathOf(pal::moduleFileName())); }

bool isBundleLayout() { return isBundleLayoutOf(pal::moduleFileName()); }

std::u16string resourceFolder() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_resourceOverride.empty()) return g_resourceOverride;
  }
  return wide(resourceFolderOf(pal::moduleFileName()));
}

void setResourceFolder(const std::u16string& folder) {
  std::lock_guard lock(g_mutex);
  g_resourceOverride = folder;
}

std::string moduleOriginalName() {
  std::lock_guard lock(g_mutex);
  // This platform keeps no version resources in its programs, so the name is
  // always the one the program file carries.
  if (g_versionName.empty()) g_versionName = originalNameOf(pal::moduleFileName());
  return g_versionName;
}

std::u16string knownFolderPath(pal::KnownFolder folder, bool create) {
  return wide(pal::getKnownFolder(folder, create));
}

std::u16string appDataFolder() {
  std::string roaming = pal::getKnownFolder(pal::KnownFolder::RoamingAppData, false);
  return wide(joinNative(joinNative(roaming, kMakerFolderName), moduleOriginalName()));
}

std::u16string logFilePath() {
  std::string roaming = pal::getKnownFolder(pal::KnownFolder::RoamingAppData, true);
  if (roaming.empty()) return {};
  return wide(joinNative(joinNative(joinNative(roaming, kMakerFolderName), "Logs"), moduleOriginalName() + ".log"));
}

}  // namespace platform
