#pragma once
// Small file, path and list services that the engine's commands, built-in
// functions, drivers and the 3D workspace call: finding a file along the
// engine's search path or beside a workspace, splitting paths, file times
// as text, copying a file over another, the process number, a directory
// change with its status code, and the lists of fold-state entries. Paths
// are engine texts in UTF-8 with either slash.
#include <cstdint>
#include <string>

#include "engine/context/workspace.h"

namespace platform {
struct FileUnit;
}
namespace fold {
struct Fold;
struct FoldState;
}  // namespace fold

namespace engine {

// A file's last change in local time and its attributes.
struct FileTimeRecord {
  int32_t seconds = 0;
  int32_t minutes = 0;
  int32_t hours = 0;
  int32_t day = 0;     // of the month, from 1
  int32_t month = 0;   // from 0
  int32_t year = 0;    // full
  uint32_t attributes = 0;
  int32_t reserved = 0;  // always 0
};

// Fills the record; every field 0 when the file cannot be examined.
void fileTimeAndAttributes(const std::string& path, FileTimeRecord& out);
// Copies the file, replacing an existing target: 0 on success, 2 on failure.
int copyFileOver(const std::string& source, const std::string& target);

// Tries the name joined to each search-path entry of that kind in order: 1
// at the first that exists, else 0. out holds the last name tried (empty
// when none was tried).
int findFileOnPath(const std::string& name, int32_t kind, std::string& out);
// The same, passing over an entry that is exactly ".\".
int findFileOnPathSkippingCurrent(const std::string& name, int32_t kind, std::string& out);
// A file a workspace refers to: a name with a folder as it is, then beside
// the workspace's file (or, without one, beside the channel's file); a bare
// name along the text entries of the search path, ".\" being the current
// folder. 1 when found; out holds the last name tried.
int findWorkspaceFile(const EngineContext* workspace, const std::string& name, const platform::FileUnit* channel,
                      std::string& out);

// The text after the last "/", "\" or ":"; the whole path without one.
void fileNamePart(const std::string& path, std::string& out);
// The text up to and including the last "/", "\" or ":"; empty without one.
void directoryPart(const std::string& path, std::string& out);
// The current folder as a NUL-terminated text in buffer (capacity bytes at
// most) and its length; length 0 and an empty buffer on failure.
void currentDirectoryText(char* buffer, size_t capacity, int16_t& length);

// The last change in seconds since 1970 as "%lld": 0, or non-zero with an
// empty text when the file cannot be examined.
int fileTimeText(const std::string& path, std::string& out);
// form > 0: as fileTimeText. Else 14 characters "DDDDD:HH:MM:SS" of days
// since 1970 (a leading blank below 10000) and the time of day; empty when
// the file cannot be examined. 0 on success.
int fileTimeStamp(const std::string& path, int form, std::string& out);
// The text fileTimeStamp gives for form 0 and that many seconds since 1970.
std::string dayTimeStampText(long long secondsSince1970);

// Changes the current folder; status is "UFAVOL" when that fails, else blank.
void changeDirectoryStatus(const std::string& path, std::string& status);
// The process number modulo 100000.
void processNumber(int32_t& out);

// Fold-state lists, linked through their next field and keyed by the fold.
void appendFoldStateEntry(fold::FoldState* entry, fold::FoldState*& head);
// A new entry for that fold at the front, unless one for it is there already.
void addFoldStateFor(fold::Fold* key, fold::FoldState*& head);
// Appends the source entries to the target one by one, releasing each whose
// fold is already in the target; source becomes null.
void mergeFoldStateLists(fold::FoldState*& source, fold::FoldState*& target);

}  // namespace engine
