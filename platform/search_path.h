#pragma once
// The engine's file search path: an ordered list of folders in which short,
// relative file names (programs, menu and table files, designs, libraries) are
// looked up. Each entry serves one kind of file, so a folder usually stands in
// the list several times, once per kind. The list is process-wide; readers
// work on copies so that a replacement during a walk does not disturb it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Kinds of file an entry serves; shown as T, I, W and L in the engine's listing.
inline constexpr std::int32_t kSearchText = 0;     // T: text files, opened through file units
inline constexpr std::int32_t kSearchProgram = 1;  // I: compiled programs
inline constexpr std::int32_t kSearchWorkspace = 2;  // W: workspaces
inline constexpr std::int32_t kSearchLibrary = 3;  // L: libraries (never made here)

// Target kinds of a name found on disk (the file units' kind numbers).
inline constexpr std::int32_t kTargetNone = 0;
inline constexpr std::int32_t kTargetDiskFile = 4;
inline constexpr std::int32_t kTargetRepoDocument = 21;

struct SearchPathEntry {
  std::string folder;  // normally ends in a separator; may be a repository folder or an "@" device name
  std::string label;   // kept for the variable store; empty for entries made here
  std::int32_t kind = kSearchText;
  std::int32_t extra = 0;  // an L entry's open library file code; else kept for the variable store

  bool operator==(const SearchPathEntry&) const = default;
};

void initSearchPathEntry(SearchPathEntry& entry);

// Appends an entry with that folder and kind.
void addSearchPathEntry(std::int32_t kind, std::string_view folder);

// Rebuilds the whole list from the setting (empty name: "CRVSEARCH"): ".\"
// then every usable folder, each three times with the kinds I, T and W.
void buildSearchPath(std::string_view settingName);

// The folders the setting names (its default folder when it is set nowhere),
// split at ";" with empty entries kept.
std::vector<std::string> searchFoldersFromSetting(std::string_view settingName);

std::vector<SearchPathEntry> getSearchPath();
void setSearchPath(const std::vector<SearchPathEntry>& entries);

// folder + separator + name; the separator is ":" after an "@" folder (which
// takes only the name's last "\" element), "/" after a repository folder and
// "\" otherwise, and is not doubled when the folder already ends with it.
void joinSearchPath(std::string_view folder, std::string_view name, std::string& out);

// Whether a name is looked up along the path: a plain relative name, not a
// URL, repository path, drive-letter path or a name with a special first character.
bool isSearchableName(const char* name);
inline bool isSearchableName(const std::string& name) { return isSearchableName(name.c_str()); }

// kTargetDiskFile when a file or folder of that name exists, else kTargetNone.
// Normalises the caller's text: "/" becomes "\" and one trailing "\" is dropped.
std::int32_t localFileKind(std::string& path);

// Finds an existing file among the entries of one kind; names that are not
// searchable, or an empty list, test the name itself. out is empty when
// nothing is found.
bool findFileAlongSearchPath(std::string_view name, std::int32_t kind, std::string& out);

// The walk behind findFileAlongSearchPath and the file units' resolution: the
// first candidate of the entries of one kind that exists, as its target kind
// (kTargetDiskFile or kTargetRepoDocument) with the candidate in out; 0 with
// out unchanged when none exists. For writing, a local file found in any
// folder but ".\" is passed over, so that a new file is made in the current
// folder rather than an existing one in a shared folder overwritten.
std::int32_t walkSearchPath(std::string_view name, std::int32_t kind, bool forWriting, std::string& out);

}  // namespace platform
