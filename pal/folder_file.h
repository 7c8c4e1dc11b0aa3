#pragma once
// Writing a named file into a folder whose entries the program does not
// control, such as the files a design carries, written out beside it:
//   - the name must be one plain element inside the folder; an existing entry
//     that matches it without regard to case is the one replaced, as the
//     engine's case-insensitive paths would find it;
//   - a symbolic link (or a folder or other non-file) standing under that
//     name is refused, never followed;
//   - the new contents go into a temporary file in the same folder, which
//     replaces the old file only once it is complete and flushed to disk, so
//     a failed or abandoned write leaves the old file whole. A replaced file's
//     permissions are kept.
// Failures set the thread's last error (pal/win_error.h):
//   ERROR_INVALID_NAME   the name is empty, "." or "..", or holds '/', '\' or NUL;
//   ERROR_ACCESS_DENIED  the name is a symbolic link, a folder or another non-file;
//   ERROR_PATH_NOT_FOUND the folder does not exist;
//   others as the system calls report them.
// Order: beginFolderFile, writeFolderFile any number of times, then
// commitFolderFile or abandonFolderFile. A record that is neither committed
// nor abandoned abandons its write when it is destroyed.
#include <string>
#include <string_view>

#include "pal/win_types.h"

namespace pal {

struct FolderFileWrite {
  int folder = -1;        // the open target folder
  int file = -1;          // the open temporary file
  std::string name;       // the entry that is replaced at the end
  std::string tempName;   // the temporary entry beside it
  bool failed = false;    // a write failed: the commit is refused

  FolderFileWrite() = default;
  ~FolderFileWrite();
  FolderFileWrite(const FolderFileWrite&) = delete;
  FolderFileWrite& operator=(const FolderFileWrite&) = delete;
};

// Opens folder (an engine path) and a temporary file in it for the file name.
[[nodiscard]] BOOL beginFolderFile(FolderFileWrite& w, std::string_view folder, std::string_view name);
// Appends all count bytes to the new contents.
[[nodiscard]] BOOL writeFolderFile(FolderFileWrite& w, const void* data, DWORD count);
// Flushes the new contents and puts them in place of the named file. The
// record is finished either way.
[[nodiscard]] BOOL commitFolderFile(FolderFileWrite& w);
// Drops the new contents; the named file stays as it was.
void abandonFolderFile(FolderFileWrite& w);

// The three steps above for contents held in memory.
[[nodiscard]] BOOL writeFileInFolder(std::string_view folder, std::string_view name, const void* data, DWORD count);

}  // namespace pal
