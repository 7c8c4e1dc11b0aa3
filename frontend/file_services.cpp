/*
 * Puts the platform's file calls into the result codes and fixed texts that its callers expect.
 * Splitting paths rests on one separator test, searching on one walk along the search path, and
 * the time texts on one query for the modification time, so a change to one of those helpers
 * reaches all functions built on it. The fold-state functions at the end edit singly linked lists
 * in place, through a reference to the head pointer.
 */
#include "frontend/file_services.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "fold/model/snapshot.h"
#include "pal/file_api.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/win_files.h"

namespace engine {

namespace {

// The colon counts too, so "C:plan.txt" splits into "C:" and "plan.txt".
bool isPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

size_t lastSeparator(const std::string& path) {
  // i stays one above the index it tests, because an unsigned counter could not go below 0 to end
  // the loop.
  for (size_t i = path.size(); i > 0; --i)
    if (isPathSeparator(path[i - 1])) return i - 1;
  return std::string::npos;
}

// On failure seconds keeps its old value, so callers must look at the result first.
bool modifiedTime(const std::string& path, long long& seconds) {
  pal::FileStatus status;
  if (path.empty() || !pal::GetFileStatus(path, status)) return false;
  seconds = status.modified;
  return true;
}

int findAlongPath(const std::string& name, int32_t kind, bool skipCurrent, std::string& out) {
  out.clear();
  for (const platform::SearchPathEntry& entry : platform::getSearchPath()) {
    if (entry.kind != kind) continue;
    // The test compares text, so the current folder under another spelling, such as its full path,
    // is still searched.
    if (skipCurrent && entry.folder == ".\\") continue;
    platform::joinSearchPath(entry.folder, name, out);
    if (platform::pathExists(out)) return 1;
  }
  return 0;
}

}  // namespace

void fileTimeAndAttributes(const std::string& path, FileTimeRecord& out) {
  // Reset first, so that both early returns leave a record of zeros.
  out = FileTimeRecord{};
  long long seconds = 0;
  if (!modifiedTime(path, seconds)) return;
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return;
  out.seconds = local.tm_sec;
  out.minutes = local.tm_min;
  out.hours = local.tm_hour;
  out.day = local.tm_mday;
  // The month keeps counting from 0 while the year gets its 1900 added: March 2024 becomes 2 and
  // 2024.
  out.month = local.tm_mon;
  out.year = local.tm_year + 1900;
  const pal::DWORD attributes = pal::GetFileAttributes(path);
  // The failure value becomes 0 so that nobody reads it as a set of attribute bits; the times
  // filled in above stay.
  out.attributes = attributes == pal::INVALID_FILE_ATTRIBUTES ? 0 : attributes;
}

int copyFileOver(const std::string& source, const std::string& target) {
  return pal::CopyFile(source, target, 0) ? 0 : 2;
}

int findFileOnPath(const std::string& name, int32_t kind, std::string& out) {
  return findAlongPath(name, kind, false, out);
}

int findFileOnPathSkippingCurrent(const std::string& name, int32_t kind, std::string& out) {
  return findAlongPath(name, kind, true, out);
}

int findWorkspaceFile(const EngineContext* workspace, const std::string& name, const platform::FileUnit* channel,
                      std::string& out) {
  // out is cleared before name is read, so the two must not be the same string.
  out.clear();
  std::string bare;
  fileNamePart(name, bare);
  // A difference in length means that name contains a folder. Such a name never reaches the search
  // path below.
  if (bare.size() != name.size()) {
    out = name;
    if (platform::pathExists(out)) return 1;
    std::string folder;
    if (workspace != nullptr && !workspace->filePath.empty()) {
      directoryPart(workspace->filePath, folder);
    } else if (channel != nullptr && !channel->name.empty()) {
      directoryPart(channel->name, folder);
    } else {
      return 0;
    }
    // The folder ends in its separator, so plain joining works. The name's own folder is dropped:
    // "old/part.txt" with a workspace file "/jobs/a/main.dat" is tried as "/jobs/a/part.txt".
    out = folder + bare;
    return platform::pathExists(out) ? 1 : 0;
  }
  return findAlongPath(bare, platform::kSearchText, false, out);
}

void fileNamePart(const std::string& path, std::string& out) {
  const size_t at = lastSeparator(path);
  out = at == std::string::npos ? path : path.substr(at + 1);
}

// Keeping the separator means that this part followed by fileNamePart's gives the path again.
void directoryPart(const std::string& path, std::string& out) {
  const size_t at = lastSeparator(path);
  out = at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

void currentDirectoryText(char* buffer, size_t capacity, int16_t& length) {
  length = 0;
  if (buffer == nullptr || capacity == 0) return;
  buffer[0] = '\0';
  const std::string folder = platform::currentDirectoryUtf8();
  // A folder that does not fit is refused, not cut short. The NUL needs one byte, so a capacity of
  // 260 takes up to 259, and 0x7FFF is the most that length can hold.
  if (folder.empty() || folder.size() >= capacity || folder.size() > 0x7FFF) return;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  length = static_cast<int16_t>(folder.size());
}

int fileTimeText(const std::string& path, std::string& out) {
  out.clear();
  long long seconds = 0;
  if (!modifiedTime(path, seconds)) return 1;
  out = std::to_string(seconds);
  return 0;
}

std::string dayTimeStampText(long long secondsSince1970) {
  // 1000000000 seconds are 11574 days and 6400 seconds, which gives "11574:01:46:40". The blank
  // gives four-digit day counts the same width.
  const long long days = secondsSince1970 / 86400;
  const long long rest = secondsSince1970 % 86400;
  char text[48];
  std::snprintf(text, sizeof text, days < 10000 ? " %lld:%02lld:%02lld:%02lld" : "%lld:%02lld:%02lld:%02lld", days,
                rest / 3600, rest / 60 % 60, rest % 60);
  return text;
}

int fileTimeStamp(const std::string& path, int form, std::string& out) {
  if (form > 0) return fileTimeText(path, out);
  out.clear();
  long long seconds = 0;
  // Times before 1970 are refused here because division and remainder would give negative parts;
  // the plain seconds of form > 0 allow them.
  if (!modifiedTime(path, seconds) || seconds < 0) return 1;
  out = dayTimeStampText(seconds);
  return 0;
}

void changeDirectoryStatus(const std::string& path, std::string& status) {
  // Six blanks match the width of the error code.
  status = platform::setCurrentDirectoryUtf8(path) == 0 ? std::string(6, ' ') : std::string("UFAVOL");
}

void processNumber(int32_t& out) { out = platform::processId() % 100000; }

// The entry's own next is left alone, so whatever hangs on it is appended too. Clear it first to
// add a single entry.
void appendFoldStateEntry(fold::FoldState* entry, fold::FoldState*& head) {
  if (entry == nullptr) return;
  if (head == nullptr) {
    head = entry;
    return;
  }
  fold::FoldState* last = head;
  while (last->next != nullptr) last = last->next;
  last->next = entry;
}

void addFoldStateFor(fold::Fold* key, fold::FoldState*& head) {
  for (fold::FoldState* at = head; at != nullptr; at = at->next)
    if (at->fold == key) return;
  fold::FoldState* entry = fold::newFoldState();
  // When no entry can be made the list stays as it was.
  if (entry == nullptr) return;
  entry->fold = key;
  entry->next = head;
  head = entry;
}

void mergeFoldStateLists(fold::FoldState*& source, fold::FoldState*& target) {
  fold::FoldState* entry = source;
  source = nullptr;
  while (entry != nullptr) {
    // Taken before the entry is freed or relinked, since either would lose the rest of the source.
    fold::FoldState* next = entry->next;
    entry->next = nullptr;
    bool known = false;
    // The search also sees entries moved earlier in this call, so duplicates within the source go
    // too: source A, B, A and target B end as B, A.
    for (fold::FoldState* at = target; at != nullptr && !known; at = at->next) known = at->fold == entry->fold;
    if (known) {
      fold::freeFoldState(&entry);
    } else {
      appendFoldStateEntry(entry, target);
    }
    entry = next;
  }
}

}  // namespace engine
