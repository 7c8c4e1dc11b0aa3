// Programs along the search list, and its library entries.
#include "engine/files/program_search.h"

#include <vector>

#include "engine/files/file_codes.h"
#include "engine/files/program_index.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// A file of that path exists on disk.
bool exists(const std::string& path) {
  std::string copy = path;
  return platform::localFileKind(copy) == platform::kTargetDiskFile;
}

// The file a T or I entry gives for the name, searched with the list set to
// that one entry (so that the entry's own rules apply); the list is put back.
bool findInEntry(const platform::SearchPathEntry& entry, const std::string& name, std::string& path) {
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({entry});
  const bool found = platform::findFileAlongSearchPath(name, entry.kind, path) && !path.empty();
  platform::setSearchPath(saved);
  return found;
}

// The program in a library entry's file: its table position with one more
// use of the code, or 0 with the status as it was.
std::int32_t findInLibrary(FileLayer& fl, int code, const std::string& name) {
  if (code <= 0 || code > kFileCodes || fl.codes[static_cast<size_t>(code)].useCount <= 0) return 0;
  const platform::StatusWord saved = fl.status;
  const std::int32_t position = findProgramInFile(fl, name, code);
  if (position == 0 || !fl.status.isBlank()) {
    // Not in this library (or a name no library can hold): the walk goes on.
    fl.status = saved;
    return 0;
  }
  useFileCode(fl, code);
  return position;
}

// The library file for a folder (empty: the name alone) and name.
std::string libraryCandidate(const std::string& folder, const std::string& name) {
  std::string base;
  if (folder.empty()) {
    base = name;
  } else {
    platform::joinSearchPath(folder, name, base);
  }
  if (exists(base + ".I")) return base + ".I";
  return exists(base) ? base : std::string();
}

// Opens a library file as a read code with its program index built; 0 with
// the status on failure (the code given back).
int openLibrary(FileLayer& fl, const std::string& path) {
  int code = findFileCode(fl, path, CFILEREAD);
  if (code > 0) {
    useFileCode(fl, code);
  } else {
    code = findOrOpenFileCode(fl, path, kOpenRaw, CFILEREAD);
    if (code <= 0 || !fl.status.isBlank()) {
      if (code > 0) releaseFileCode(fl, code);
      if (fl.status.isBlank()) fl.status.set(status::UFANEX);
      return 0;
    }
  }
  buildProgramIndex(fl, code);
  if (!fl.status.isBlank()) {
    if (fl.status == status::ATABLE) fl.status.set(status::NICODE);
    const platform::StatusWord failure = fl.status;
    fl.status.clear();
    releaseFileCode(fl, code);
    fl.status = failure;
    return 0;
  }
  return code;
}

}  // namespace

bool findProgramAlongSearchList(FileLayer& fl, const std::string& name, ProgramLocation& out) {
  out = ProgramLocation{};
  const std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  if (!platform::isSearchableName(name) || list.empty()) {
    if (platform::findFileAlongSearchPath(name, platform::kSearchText, out.path) && !out.path.empty()) return true;
  } else {
    for (const platform::SearchPathEntry& entry : list) {
      if (entry.kind == platform::kSearchLibrary) {
        out.start = findInLibrary(fl, entry.extra, name);
        if (out.start == 0) continue;
        out.libraryCode = entry.extra;
        return true;
      }
      if (entry.kind != platform::kSearchText && entry.kind != platform::kSearchProgram) continue;
      if (findInEntry(entry, name, out.path)) return true;
    }
  }
  out = ProgramLocation{};
  platform::setLastFileName(name);
  fl.status.set(status::UFANEX);
  return false;
}

bool addLibrarySearchEntry(FileLayer& fl, std::string_view text, bool atFront) {
  const std::string whole(text);
  const size_t cut = whole.find_last_of("\\/]:");
  // The folder without its final separator (joining puts one back), but a
  // device or repository prefix keeps its own.
  std::string folder;
  if (cut != std::string::npos) folder = whole.substr(0, whole[cut] == '/' || whole[cut] == '\\' ? cut : cut + 1);
  const std::string name = cut == std::string::npos ? whole : whole.substr(cut + 1);
  std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  // Where to look: the folder given, or (without one) each I entry in order.
  std::vector<std::string> folders;
  if (!folder.empty() || list.empty()) {
    folders.push_back(folder);
  } else {
    for (const platform::SearchPathEntry& e : list) {
      if (e.kind == platform::kSearchProgram) folders.push_back(e.folder);
    }
  }
  std::string path;
  std::string foundIn;
  for (const std::string& f : folders) {
    path = libraryCandidate(f, name);
    if (!path.empty()) {
      foundIn = f;
      break;
    }
  }
  if (path.empty()) {
    platform::setLastFileName(name);
    fl.status.set(status::UFANEX);
    return false;
  }
  const int code = openLibrary(fl, path);
  if (code <= 0) return false;
  platform::SearchPathEntry entry;
  platform::initSearchPathEntry(entry);
  if (foundIn.empty()) {
    entry.folder = name;
  } else {
    platform::joinSearchPath(foundIn, name, entry.folder);
  }
  entry.kind = platform::kSearchLibrary;
  entry.extra = code;
  list.insert(atFront ? list.begin() : list.end(), entry);
  platform::setSearchPath(list);
  return true;
}

}  // namespace engine
