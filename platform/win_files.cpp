/*
 * Works on path text and on the files behind it, mostly through the pal calls, which follow the
 * Win32 file functions. The name helpers are pure text work: the extension is cut from the last
 * path element, and renaming cuts it off again to build new names. Creating a temporary file
 * chains three steps: find the temporary folder, let the system create a uniquely named file
 * there, then rename it to the wanted extension. The test for a writable target settles printers,
 * web addresses and new names before it touches an existing file. The temporary folder is the one
 * value kept between calls.
 */
#include "platform/win_files.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "pal/file_api.h"
#include "pal/native_path.h"
#include "pal/win_error.h"
#include "platform/os_file.h"
#include "platform/search_path.h"
#include "platform/strings.h"

namespace platform {

namespace {

// Where the last path element begins: after the last separator, or after a
// drive prefix "X:".
size_t lastElementStart(const std::string& path) {
  // A separator decides before the drive prefix does: "C:\a\b.txt" gives 5, "C:b.txt" gives 2. A
  // trailing separator gives the path's length, so the last element is then empty.
  size_t sep = path.find_last_of("\\/");
  if (sep != std::string::npos) return sep + 1;
  bool drive = path.size() >= 2 && path[1] == ':' &&
               ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive ? 2 : 0;
}

}  // namespace

bool wildcardMatch(const char16_t* pattern, const char16_t* subject) {
  if (!pattern || !subject) return false;
  const std::u16string p(pattern), s(subject);
  const size_t m = p.size(), n = s.size();
  // Bottom-up over (pattern position, subject position) so that runs of
  // stars cost time proportional to the sizes, never exponential backtracking.
  // next[j]: the rest of the pattern from i + 1 matches the subject from j.
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  next[n] = 1;  // i == m: only the end of the subject matches
  for (size_t i = m; i-- > 0;) {
    const char16_t pc = p[i];
    // Runs from the end of the subject backwards, because a star reads cur[j + 1], which must
    // already belong to this row.
    for (size_t j = n + 1; j-- > 0;) {
      bool r;
      if (pc == u'?') {
        r = j < n && next[j + 1];
      } else if (j < n && pc == s[j]) {
        r = next[j + 1];  // includes a '*' facing a '*'
      } else if (pc == u'*') {
        // So "a*" matches "a", but "a**" does not: its first star stands before the last position
        // and fails at the subject's end.
        if (j == n && i != m - 1) {
          r = false;
        } else {
          // The star either takes nothing (next[j]) or takes one more character and stays in force
          // (cur[j + 1]).
          r = next[j] || (j < n && cur[j + 1]);
        }
      } else {
        r = false;
      }
      cur[j] = r;
    }
    // The finished row becomes next for the pattern position before it; after the last swap
    // next[0] stands for the whole pattern against the whole subject.
    std::swap(next, cur);
  }
  return next[0];
}

bool matchesWildcard(const std::string& subject, const std::string& pattern) {
  std::u16string s = utf8StringToWide(toUpperUtf8(subject.c_str()));
  std::u16string p = utf8StringToWide(toUpperUtf8(pattern.c_str()));
  // Without wildcards "temp" matches "MyTemplate", and an empty pattern matches every subject,
  // since an empty string is found at position 0.
  if (p.find_first_of(u"*?") == std::u16string::npos) return s.find(p) != std::u16string::npos;
  return wildcardMatch(p.c_str(), s.c_str());
}

std::string toBackslashes(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string onCurrentDrive(std::string_view name) {
  std::string out(name);
  if (!name.empty() && name[0] == '\\') out.insert(0, std::string{pal::currentDriveLetter(), ':'});
  return out;
}

bool isHttpUrl(const std::string& text) {
  return compareNoCaseN(text.c_str(), "http://", 7) == 0 || compareNoCaseN(text.c_str(), "https://", 8) == 0;
}

bool isAtName(const std::string& text) { return !text.empty() && text[0] == '@'; }

// Clearing the top bit before the cast keeps the result non-negative: 0x80000001 becomes 1.
int processId() { return static_cast<int>(pal::GetCurrentProcessId() & 0x7FFFFFFFu); }

std::string currentDirectoryUtf8() { return pal::GetCurrentDirectory(); }

int setCurrentDirectoryUtf8(const std::string& path) {
  return pal::SetCurrentDirectory(toBackslashes(path)) ? 0 : 1;
}

std::u16string tempFolder() {
  static std::once_flag once;
  static std::u16string folder;
  std::call_once(once, [] {
    std::string dir = pal::GetTempPath();
    if (dir.empty()) {
      folder = u"C:\\temp\\";
      return;
    }
    if (dir.back() == '/') dir.back() = '\\';
    // Callers append file names directly, so "D:\t" must become "D:\t\"; a final "/" was already
    // turned above and is not doubled.
    if (dir.back() != '\\') dir += '\\';
    folder = utf8StringToWide(dir);
  });
  return folder;
}

std::string tempFolderUtf8() { return wstringToUtf8(tempFolder()); }

bool createTempFile(const std::string& extension, std::string& name) {
  name.clear();
  std::string made;
  if (pal::GetTempFileName(tempFolderUtf8(), "TMP", made) == 0) return false;
  return renameWithExtension(made, extension, name);
}

bool renameWithExtension(const std::string& path, const std::string& extension, std::string& newName) {
  newName = path;
  std::string base = path.substr(0, path.size() - fileExtension(path).size());
  std::string tail = (extension.empty() || extension[0] == '.') ? extension : "." + extension;
  for (int i = 0; i < 1000000; ++i) {
    // The number follows the base without a separator: "a\x.tmp" with "xml" tries "a\x.xml", then
    // "a\x1.xml", then "a\x2.xml". If the file already has the wanted extension, its own name
    // counts as taken and it gets a number.
    std::string candidate = base + (i > 0 ? std::to_string(i) : std::string()) + tail;
    if (pal::GetFileAttributes(candidate) != pal::INVALID_FILE_ATTRIBUTES) continue;
    pal::DWORD err = pal::GetLastError();
    // Only a not-found error shows that the name is free. With any other error the state of the
    // name is unknown, so the search ends.
    if (err != pal::ERROR_FILE_NOT_FOUND && err != pal::ERROR_PATH_NOT_FOUND) return false;
    if (!pal::MoveFile(path, candidate)) return false;
    newName = candidate;
    return true;
  }
  return false;
}

bool removeFile(const std::string& path) {
  if (path.empty()) return false;
  pal::DWORD attrs = pal::GetFileAttributes(path);
  if (attrs == pal::INVALID_FILE_ATTRIBUTES) return false;
  // A folder that RemoveDirectory refuses, for example because it is not empty, goes on to
  // DeleteFile, whose result is then the answer.
  if ((attrs & pal::FILE_ATTRIBUTE_DIRECTORY) && pal::RemoveDirectory(path)) return true;
  return pal::DeleteFile(path) != 0;
}

bool removeFileWide(const std::u16string& path) { return removeFile(wstringToUtf8(path)); }

bool pathExists(const std::string& path) {
  return !path.empty() && pal::GetFileAttributes(path) != pal::INVALID_FILE_ATTRIBUTES;
}

std::string fileExtension(const std::string& path) {
  std::string name = fileNamePart(path);
  if (name == "." || name == "..") return {};
  // Searching only the last element keeps dots in folder names out: "v1.2\readme" has no
  // extension, "a.tar.gz" has ".gz".
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot);
}

std::string fileNamePart(const std::string& path) { return path.substr(lastElementStart(path)); }

bool moveFile(const std::string& from, const std::string& to) {
  // The source is deleted only after a complete copy. If just that deletion fails, the result is
  // false and both files exist.
  if (!pal::CopyFile(from, to, pal::FALSE)) return false;
  return pal::DeleteFile(from) != 0;
}

bool isWritablePath(const std::string& path) {
  std::string p = toBackslashes(path);
  pal::DWORD attrs = pal::GetFileAttributes(p);
  if (attrs == pal::INVALID_FILE_ATTRIBUTES) return false;
  if (attrs & pal::FILE_ATTRIBUTE_DIRECTORY) {
    std::string folder = p;
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    for (long n = 0; n < 100000; ++n) {
      std::string probe = folder + "temp" + std::to_string(n);
      // CREATE_NEW fails on a name already in use, so the probe can never open or delete somebody
      // else's file; the loop then tries the next number.
      pal::HANDLE h = pal::CreateFile(probe, pal::GENERIC_WRITE, 0, pal::CREATE_NEW, pal::FILE_ATTRIBUTE_NORMAL);
      if (h != pal::INVALID_HANDLE_VALUE) {
        pal::CloseHandle(h);
        pal::DeleteFile(probe);
        return true;
      }
      pal::DWORD err = pal::GetLastError();
      if (err != pal::ERROR_FILE_EXISTS && err != pal::ERROR_ALREADY_EXISTS) return false;
    }
    return false;
  }
  // OPEN_EXISTING neither creates nor empties the file, and the sharing flags let the test succeed
  // while others have it open for reading or writing.
  pal::HANDLE h = pal::CreateFile(p, pal::GENERIC_WRITE, pal::FILE_SHARE_READ | pal::FILE_SHARE_WRITE, pal::OPEN_EXISTING,
                                  pal::FILE_ATTRIBUTE_NORMAL);
  if (h == pal::INVALID_HANDLE_VALUE) return false;
  pal::CloseHandle(h);
  return true;
}

bool isWritableTarget(const std::string& name) {
  // findPrinter gets its own copies through non-const arguments, so the later tests still see the
  // name as it was given.
  std::string printer = name, server;
  if (findPrinter(printer, server)) return true;
  if (isHttpUrl(name)) return false;
  std::string local = name;
  if (localFileKind(local) == 0) return true;
  return isWritablePath(name);
}

}  // namespace platform
