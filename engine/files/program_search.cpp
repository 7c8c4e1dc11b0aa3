// Programs along the search list, and its library entries.
#include "engine/files/program_search.h"

#include <vector>

#include "engine/files/file_codes.h"
#include "engine/files/program_index.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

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
      // A compiled program is the name with ".I" appended (or, written so,
      // the name itself).
      if (entry.kind == platform::kSearchProgram && findInEntry(entry, name + ".I", out.path)) return true;
      if (findInEntry(entry, name, out.path)) return true;
    }
  }
  out = ProgramLocation{};
  platform::setLastFileName(name);
  fl.status.set(status::UFANEX);
  return false;
}

namespace {

// Opens the library an L entry names and fills the entry; false with the status.
bool openLibraryEntry(FileLayer& fl, const std::string& whole, platform::SearchPathEntry& entry) {
  const size_t cut = whole.find_last_of("\\/]:");
  // The folder without its final separator (joining puts one back), but a
  // device or repository prefix keeps its own.
  std::string folder;
  if (cut != std::string::npos) folder = whole.substr(0, whole[cut] == '/' || whole[cut] == '\\' ? cut : cut + 1);
  const std::string name = cut == std::string::npos ? whole : whole.substr(cut + 1);
  // Where to look: the folder given, or (without one) each I entry in order.
  std::vector<std::string> folders;
  const std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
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
  if (foundIn.empty()) {
    entry.folder = name;
  } else {
    platform::joinSearchPath(foundIn, name, entry.folder);
  }
  entry.extra = code;
  return true;
}

bool sameFolder(std::string_view a, std::string_view b) {
  return platform::compareUtf8NoCase(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

}  // namespace

bool addSearchPathEntry(FileLayer& fl, const std::string& folder, const std::string& text, std::int32_t kind,
                        std::vector<platform::SearchPathEntry>& list, bool atFront) {
  platform::SearchPathEntry entry;
  platform::initSearchPathEntry(entry);
  entry.folder = folder;
  entry.label = text;
  entry.kind = kind;
  if (kind == platform::kSearchLibrary && !openLibraryEntry(fl, folder, entry)) return false;
  list.insert(atFront ? list.begin() : list.end(), entry);
  return true;
}

bool addSearchPathEntryOnce(FileLayer& fl, const std::string& folder, const std::string& text, std::int32_t kind,
                            bool atFront) {
  if (hasSearchPathEntry(folder, kind)) return true;
  std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  if (!addSearchPathEntry(fl, folder, text, kind, list, atFront)) return false;
  platform::setSearchPath(list);
  return true;
}

bool hasSearchPathEntry(std::string_view folder, std::int32_t kind) {
  for (const platform::SearchPathEntry& e : platform::getSearchPath())
    if (e.kind == kind && sameFolder(e.folder, folder)) return true;
  return false;
}

bool removeSearchPathEntry(FileLayer& fl, std::string_view folder, std::int32_t kind) {
  std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->kind != kind || !sameFolder(it->folder, folder)) continue;
    const int code = it->kind == platform::kSearchLibrary ? it->extra : 0;
    list.erase(it);
    platform::setSearchPath(list);
    if (code > 0) releaseFileCode(fl, code);
    return true;
  }
  return false;
}

bool splitFolderAndName(std::string& path, std::string& name) {
  const size_t cut = path.find_last_of("\\/]:");
  const bool folder = cut != std::string::npos;
  const size_t start = folder ? cut + 1 : 0;
  if (start < path.size()) {
    std::string rest = path.substr(start);
    if (const size_t nul = rest.find('\0'); nul != std::string::npos) rest.resize(nul);
    if (folder) {
      name = rest;
      path.resize(start);
    }
  }
  return folder || platform::getSearchPath().empty();
}

char searchKindLetter(std::int32_t kind) {
  switch (kind) {
    case platform::kSearchText: return 'T';
    case platform::kSearchProgram: return 'I';
    case platform::kSearchWorkspace: return 'W';
    default: return 'L';
  }
}

std::string searchPathText(const std::vector<platform::SearchPathEntry>& list) {
  std::string text;
  bool hadFolder = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& folder = list[i].folder;
    if (i == 0 || folder != list[i - 1].folder) {
      if (i > 0) text += ';';
      text += folder.empty() && hadFolder ? std::string("=") : folder;
      text += ',';
      hadFolder = hadFolder || !folder.empty();
    }
    text += searchKindLetter(list[i].kind);
  }
  return text;
}

std::string searchPathFolders(std::int32_t kind) {
  std::string folders;
  for (const platform::SearchPathEntry& entry : platform::getSearchPath()) {
    if (entry.kind != kind) continue;
    if (!folders.empty()) folders += ", ";
    folders += entry.folder;
  }
  return folders;
}

bool findMenuProgram(FileLayer& fl, const std::string& programFile, const std::string& name, int& code,
                     std::int32_t& position) {
  code = 0;
  position = 0;
  std::string path;
  const std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  if (platform::isSearchableName(programFile) && !list.empty()) {
    for (const platform::SearchPathEntry& entry : list) {
      if (entry.kind != platform::kSearchProgram) continue;
      if (findInEntry(entry, programFile + ".I", path) || findInEntry(entry, programFile, path)) break;
    }
  } else if (exists(programFile + ".I")) {
    path = programFile + ".I";
  } else if (exists(programFile)) {
    path = programFile;
  }
  if (path.empty()) {
    platform::setLastFileName(programFile);
    fl.status.set(status::UFANEX);
    return false;
  }
  code = findOrOpenFileCode(fl, path, kOpenRaw, CFILEREAD);
  if (code <= 0 || !fl.status.isBlank()) {
    if (code > 0) releaseFileCode(fl, code);
    code = 0;
    if (fl.status.isBlank()) fl.status.set(status::UFANEX);
    return false;
  }
  position = findProgramInFile(fl, name, code);
  if (position != 0 && fl.status.isBlank()) return true;
  const platform::StatusWord failure = fl.status;
  fl.status.clear();
  releaseFileCode(fl, code);
  fl.status = failure;
  code = 0;
  position = 0;
  return false;
}

}  // namespace engine
