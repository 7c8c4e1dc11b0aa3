#include "platform/search_path.h"

#include "platform/cloud_docs.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "platform/win_files.h"

namespace platform {

namespace {

std::vector<SearchPathEntry> g_searchPath;

}  // namespace

void initSearchPathEntry(SearchPathEntry& entry) { entry = SearchPathEntry{}; }

void addSearchPathEntry(std::int32_t kind, std::string_view folder) {
  SearchPathEntry entry;
  entry.folder = folder;
  entry.kind = kind;
  g_searchPath.push_back(std::move(entry));
}

std::vector<std::string> searchFoldersFromSetting(std::string_view settingName) {
  std::string value = configValue(settingName.empty() ? kSettingSearchPath : std::string(settingName).c_str());
  if (value.empty()) value = kDefaultSearchPath;
  std::vector<std::string> folders;
  size_t start = 0;
  for (;;) {
    size_t semi = value.find(';', start);
    folders.push_back(value.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return folders;
}

void buildSearchPath(std::string_view settingName) {
  std::vector<std::string> folders = searchFoldersFromSetting(settingName);
  g_searchPath.clear();
  auto addThrice = [](const std::string& folder) {
    addSearchPathEntry(kSearchProgram, folder);
    addSearchPathEntry(kSearchText, folder);
    addSearchPathEntry(kSearchWorkspace, folder);
  };
  addThrice(".\\");
  for (const std::string& folder : folders) {
    if (folder.empty() || isHttpUrl(folder)) continue;
    // The backslash is added even after one the setting already has.
    addThrice(folder + "\\");
  }
}

std::vector<SearchPathEntry> getSearchPath() { return g_searchPath; }

void setSearchPath(const std::vector<SearchPathEntry>& entries) { g_searchPath = entries; }

void joinSearchPath(std::string_view folder, std::string_view name, std::string& out) {
  out = folder;
  bool device = isAtName(std::string(folder));
  if (!folder.empty()) {
    char separator = device ? ':' : IsRepoDocument(std::string(folder)) ? '/' : '\\';
    if (out.back() != separator) out += separator;
  }
  if (device) {
    size_t backslash = name.find_last_of('\\');
    if (backslash != std::string_view::npos) name = name.substr(backslash + 1);
  }
  out += name;
}

bool isSearchableName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  std::string_view text(name);
  if (isHttpUrl(name) || IsRepoPath(name)) return false;
  if (std::string_view("*/:=@[\\^").find(text[0]) != std::string_view::npos) return false;
  return !(text.size() >= 2 && text[1] == ':');
}

std::int32_t localFileKind(std::string& path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  if (!path.empty() && path.back() == '\\') path.pop_back();
  FileStatus status;
  return statUtf8(path.c_str(), status) == 0 ? kTargetDiskFile : kTargetNone;
}

std::int32_t walkSearchPath(std::string_view name, std::int32_t kind, bool forWriting, std::string& out) {
  std::string candidate;
  for (const SearchPathEntry& entry : getSearchPath()) {
    if (entry.kind != kind) continue;
    joinSearchPath(entry.folder, name, candidate);
    if (IsRepoDocument(candidate)) {
      if (!RepoDocumentExists(candidate)) continue;
      out = candidate;
      return kTargetRepoDocument;
    }
    if (localFileKind(candidate) != kTargetDiskFile) continue;
    if (forWriting && entry.folder != ".\\") continue;
    out = candidate;
    return kTargetDiskFile;
  }
  return kTargetNone;
}

bool findFileAlongSearchPath(std::string_view name, std::int32_t kind, std::string& out) {
  out.clear();
  std::string text(name);
  if (!isSearchableName(text) || g_searchPath.empty()) {
    bool exists;
    if (IsRepoDocument(text)) {
      exists = RepoDocumentExists(text);
    } else {
      std::string copy = text;
      exists = localFileKind(copy) == kTargetDiskFile;
    }
    if (exists) out = text;
    return exists;
  }
  return walkSearchPath(text, kind, false, out) != kTargetNone;
}

}  // namespace platform
