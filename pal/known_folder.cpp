#include "pal/known_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pal {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string xdgBase(const char* variable, const char* homeRelative) {
  const char* v = std::getenv(variable);
  if (v != nullptr && v[0] == '/') return v;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  std::string path = home;
  if (path.back() != '/') path += '/';
  return path + homeRelative;
}

}  // namespace

std::string getKnownFolder(KnownFolder folder, bool create) {
  std::string path = folder == KnownFolder::RoamingAppData ? xdgBase("XDG_CONFIG_HOME", ".config")
                                                           : xdgBase("XDG_DATA_HOME", ".local/share");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return {};
  std::error_code ec;
  if (create) std::filesystem::create_directories(path, ec);
  // Windows answers only for a folder that exists (or was just created).
  if (!std::filesystem::is_directory(path, ec)) return {};
  return path;
}

}  // namespace pal
