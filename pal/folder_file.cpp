#include "pal/folder_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "pal/file_api.h"
#include "pal/native_path.h"
#include "pal/win_error.h"

namespace pal {

namespace {

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// The entry of the open folder that the name reaches: the name itself when
// it exists, else the first (in byte order) entry equal to it without regard
// to case, else the name as given (a new file).
std::string entryFor(int folder, const std::string& name) {
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  int fd = ::dup(folder);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return name;
  }
  ::rewinddir(d);
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (sameNameNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best.empty() ? name : best;
}

// Refuses an existing entry that is not a plain file (a symbolic link above
// all); gives the permissions of one that is, or -1 when there is none.
bool checkTarget(int folder, const std::string& name, int& mode) {
  mode = -1;
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    setLastErrorFromErrno(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  mode = static_cast<int>(st.st_mode & 07777);
  return true;
}

// Creates a new temporary file in the folder, never through a link.
int createTemporary(int folder, std::string& tempName) {
  static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 2654435761u};
  for (int tries = 0; tries < 1000; ++tries) {
    char buf[40];
    std::snprintf(buf, sizeof buf, ".zrz%08X.tmp", counter++);
    int fd = ::openat(folder, buf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tempName = buf;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  setLastErrorFromErrno(errno);
  return -1;
}

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

FolderFileWrite::~FolderFileWrite() { abandonFolderFile(*this); }

BOOL beginFolderFile(FolderFileWrite& w, std::string_view folder, std::string_view name) {
  abandonFolderFile(w);
  if (!isPlainName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::string dir = resolveNativePath(folder);
  w.folder = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (w.folder < 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winErrorFromErrno(errno));
    return FALSE;
  }
  w.name = entryFor(w.folder, std::string(name));
  int mode = -1;
  if (!checkTarget(w.folder, w.name, mode) || (w.file = createTemporary(w.folder, w.tempName)) < 0) {
    DWORD err = GetLastError();
    abandonFolderFile(w);
    SetLastError(err);
    return FALSE;
  }
  if (mode >= 0) ::fchmod(w.file, static_cast<mode_t>(mode));
  return TRUE;
}

BOOL writeFolderFile(FolderFileWrite& w, const void* data, DWORD count) {
  if (w.file < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!writeFully(w.file, data, count, nullptr)) {
    w.failed = true;
    return FALSE;
  }
  return TRUE;
}

BOOL commitFolderFile(FolderFileWrite& w) {
  if (w.file < 0 || w.failed) {
    DWORD err = w.file < 0 ? ERROR_INVALID_HANDLE : ERROR_WRITE_FAULT;
    abandonFolderFile(w);
    SetLastError(err);
    return FALSE;
  }
  int mode = -1;
  bool ok = ::fsync(w.file) == 0;
  if (!ok) setLastErrorFromErrno(errno);
  int f = w.file;
  w.file = -1;
  if (::close(f) != 0 && ok && errno != EINTR) {
    ok = false;
    setLastErrorFromErrno(errno);
  }
  // Looked at again: whatever stands under the name now is replaced, never
  // followed, by the rename; a link or folder there is still refused.
  ok = ok && checkTarget(w.folder, w.name, mode);
  if (ok && ::renameat(w.folder, w.tempName.c_str(), w.folder, w.name.c_str()) != 0) {
    ok = false;
    setLastErrorFromErrno(errno);
  }
  if (ok) {
    w.tempName.clear();
    ::fsync(w.folder);  // the rename itself reaches the disk; some file systems cannot
  }
  DWORD err = GetLastError();
  abandonFolderFile(w);
  if (!ok) SetLastError(err);
  return ok ? TRUE : FALSE;
}

void abandonFolderFile(FolderFileWrite& w) {
  closeQuietly(w.file);
  if (w.folder >= 0 && !w.tempName.empty()) ::unlinkat(w.folder, w.tempName.c_str(), 0);
  closeQuietly(w.folder);
  w.name.clear();
  w.tempName.clear();
  w.failed = false;
}

BOOL writeFileInFolder(std::string_view folder, std::string_view name, const void* data, DWORD count) {
  FolderFileWrite w;
  if (!beginFolderFile(w, folder, name)) return FALSE;
  if (!writeFolderFile(w, data, count)) {
    DWORD err = GetLastError();
    abandonFolderFile(w);
    SetLastError(err);
    return FALSE;
  }
  return commitFolderFile(w);
}

}  // namespace pal
