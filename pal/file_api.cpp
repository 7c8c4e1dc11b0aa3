/*
 * Implements Windows-style file, folder-listing and temporary-file calls on top of POSIX system
 * calls. Calls that take a path turn it into a native one with resolveNativePath, make the system
 * call and, on failure, translate errno into the thread's last error, mostly through failOnPath.
 * Open files and folder listings live in FileObject and FindObject behind handles: CreateFile and
 * FindFirstFile register them, later calls look them up again, and CloseHandle releases them.
 * Later system calls can overwrite errno, so it is saved before cleanup that runs between a
 * failure and its report.
 */
#include "pal/file_api.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pal/handles.h"
#include "pal/native_path.h"
#include "pal/win_error.h"

namespace pal {

namespace {

// Owns one open descriptor; fd is -1 while nothing is owned. The destructor closes a descriptor
// that was not closed explicitly once the last shared reference goes.
struct FileObject : HandleObject {
  int fd = -1;
  ~FileObject() override {
    if (fd >= 0) ::close(fd);
  }
  bool close() override {
    // fd is cleared before the system call so that the destructor cannot close the same number
    // again, which may by then belong to another file. EINTR counts as closed: Linux has already
    // released the descriptor, and a retry could hit a stranger's.
    int f = fd;
    fd = -1;
    if (::close(f) != 0 && errno != EINTR) {
      setLastErrorFromErrno(errno);
      return false;
    }
    return true;
  }
};

// "/data/x" gives "/data", "/x" gives "/", and a bare "x" gives ".", so the result can always be
// passed to stat.
std::string parentOf(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}

// Sets the last error for errno e met on native path p: a missing file in a
// missing folder is "path not found", as Windows reports it.
void failOnPath(int e, const std::string& p) {
  if (e == ENOENT) {
    // This stat overwrites errno, which is why the original error comes in as the parameter e. For
    // a missing /data/in/x.txt it checks /data/in: if that is a folder, the ordinary translation
    // of ENOENT below applies.
    struct stat st;
    if (::stat(parentOf(p).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return;
    }
  }
  setLastErrorFromErrno(e);
}

// The entries a folder listing found, handed out one by one.
struct FindObject : HandleObject {
  // Filled completely by listFolder before the handle exists, so files created or deleted between
  // two FindNextFile calls do not disturb the listing.
  std::vector<WIN32_FIND_DATA> entries;
  // Index of the entry FindNextFile hands out next, at most entries.size().
  size_t next = 0;
};

// A pattern without wildcards is compared as a whole name. Otherwise fnmatch decides, and since
// FNM_PERIOD is not given, a leading '*' also matches names that begin with a dot, "." and ".."
// among them.
bool nameMatches(const std::string& pattern, const std::string& name) {
  if (pattern.find_first_of("*?") == std::string::npos) return sameNameNoCase(pattern, name);
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The entries of a native folder that match the pattern element; false with
// the last error set when the folder cannot be listed.
bool listFolder(const std::string& folder, const std::string& element, std::vector<WIN32_FIND_DATA>& out) {
  // O_DIRECTORY makes the open fail with ENOTDIR on anything but a folder. The descriptor is kept
  // at hand because fstatat below looks the entries up relative to it.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    const int e = errno;
    // fdopendir takes the descriptor over only when it succeeds; after its failure the descriptor
    // is still ours to close. On success closedir closes both.
    if (fd >= 0) ::close(fd);
    // A folder that is not there is a path not found, as Windows reports it.
    if (e == ENOENT || e == ENOTDIR) SetLastError(ERROR_PATH_NOT_FOUND);
    else setLastErrorFromErrno(e);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!nameMatches(element, name)) continue;
    struct stat st {};
    WIN32_FIND_DATA data;
    data.cFileName = name;
    // Without AT_SYMLINK_NOFOLLOW a link would be described as its target and the S_ISLNK test
    // could never hold. When the call fails, the entry is still added with its default attributes
    // and size.
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(st.st_mode)) data.dwFileAttributes = FILE_ATTRIBUTE_REPARSE_POINT;
      else if (S_ISDIR(st.st_mode)) data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
      else if (S_ISREG(st.st_mode)) data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
      else data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
      data.size = S_ISREG(st.st_mode) ? static_cast<LONGLONG>(st.st_size) : 0;
    }
    out.push_back(std::move(data));
  }
  ::closedir(dir);
  return true;
}

// Sets the last error itself, so callers only test for null and return. The shared reference they
// hold keeps the object from being destroyed while their call runs.
std::shared_ptr<FileObject> fileOf(HANDLE h) {
  auto f = lookupHandleAs<FileObject>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

}  // namespace

// Translates access and disposition into open flags, turns folders away, opens the file and puts
// the descriptor behind a new handle. GENERIC_WRITE with CREATE_ALWAYS, for example, becomes
// O_WRONLY, O_CREAT and O_TRUNC; access with neither generic bit opens for reading.
HANDLE CreateFile(std::string_view path, DWORD access, DWORD /*share*/, DWORD disposition, DWORD flags) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string p = resolveNativePath(path);
  int oflags = O_CLOEXEC;
  if ((flags & FILE_FLAG_WRITE_THROUGH) != 0) oflags |= O_DSYNC;
  if ((flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0) oflags |= O_NOFOLLOW;
  bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
  oflags |= (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    // O_EXCL makes the existence test and the creation a single step; an existing name fails with
    // EEXIST, reported below as ERROR_FILE_EXISTS.
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING: oflags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // POSIX would let a folder be opened for reading, so it has to be refused before the open.
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // An open for reading never waits: a FIFO without a writer would hold the
  // open until one came. The descriptor blocks as usual once open.
  const bool readOnly = !w && (oflags & O_CREAT) == 0;
  if (readOnly) oflags |= O_NONBLOCK;
  // The mode matters only when the file is created, and the process's umask reduces it: with 022
  // the file gets 0644.
  int fd = ::open(p.c_str(), oflags, 0666);
  // Only O_NONBLOCK is taken away; other status flags stay. If it remained set, reading a pipe
  // that has a writer but no data yet would fail with EAGAIN instead of waiting.
  if (fd >= 0 && readOnly) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (fd < 0) {
    int e = errno;
    if (e == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      failOnPath(e, p);
    }
    return INVALID_HANDLE_VALUE;
  }
  auto obj = std::make_shared<FileObject>();
  obj->fd = fd;
  // Cleared on success too, so that a caller who looks at the last error after a good open does
  // not find an older failure.
  SetLastError(ERROR_SUCCESS);
  return registerHandle(std::move(obj));
}

// Reads until count bytes, the end of the file or an error; from the file
// position, or from *offset when one is given. *read gets what was read.
static BOOL readFully(int fd, char* out, DWORD count, const ULONGLONG* offset, DWORD* read) {
  DWORD done = 0;
  while (done < count) {
    // pread leaves the file position alone, so the offset must be advanced by hand: for 100 bytes
    // at offset 500, when 40 have arrived, the next call asks for 60 bytes at 540.
    ssize_t n = offset ? ::pread(fd, out + done, count - done, static_cast<off_t>(*offset + done))
                       : ::read(fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      setLastErrorFromErrno(errno);
      if (read) *read = done;
      return FALSE;
    }
    // The end of the file is not a failure: the result is TRUE with *read smaller than count.
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read) *read = done;
  return TRUE;
}

BOOL ReadFile(HANDLE h, void* buffer, DWORD count, DWORD* read) {
  // Zeroed before the handle is checked, so a refused handle does not leave an old count with the
  // caller.
  if (read) *read = 0;
  auto f = fileOf(h);
  if (!f) return FALSE;
  return readFully(f->fd, static_cast<char*>(buffer), count, nullptr, read);
}

BOOL ReadFileAt(HANDLE h, ULONGLONG offset, void* buffer, DWORD count, DWORD* read) {
  if (read) *read = 0;
  auto f = fileOf(h);
  if (!f) return FALSE;
  // off_t is signed: a larger offset would turn negative in readFully's cast.
  if (offset > static_cast<ULONGLONG>(LLONG_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return readFully(f->fd, static_cast<char*>(buffer), count, &offset, read);
}

BOOL writeFully(int fd, const void* data, DWORD count, DWORD* written) {
  const auto* in = static_cast<const char*>(data);
  DWORD done = 0;
  while (done < count) {
    // write may accept only part of the data. If it takes 4096 of 10000 bytes, the next round
    // offers the remaining 5904 from in + 4096.
    ssize_t n = ::write(fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      setLastErrorFromErrno(errno);
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

BOOL WriteFile(HANDLE h, const void* data, DWORD count, DWORD* written) {
  if (written) *written = 0;
  auto f = fileOf(h);
  if (!f) return FALSE;
  return writeFully(f->fd, data, count, written);
}

BOOL SetFilePointerEx(HANDLE h, LONGLONG distance, LONGLONG* newPosition, DWORD method) {
  auto f = fileOf(h);
  if (!f) return FALSE;
  // An unknown method becomes -1 and is refused before lseek is reached.
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  off_t pos = ::lseek(f->fd, static_cast<off_t>(distance), whence);
  if (pos < 0) {
    // Windows reports a move before the start as an invalid parameter ("negative seek").
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : winErrorFromErrno(errno));
    return FALSE;
  }
  if (newPosition) *newPosition = pos;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE h, LONGLONG* size) {
  auto f = fileOf(h);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd, &st) != 0) {
    setLastErrorFromErrno(errno);
    return FALSE;
  }
  if (size) *size = st.st_size;
  return TRUE;
}

DWORD GetFileType(HANDLE h) {
  auto f = fileOf(h);
  if (!f) return FILE_TYPE_UNKNOWN;
  struct stat st;
  // Asks the descriptor rather than a path, so the answer describes what was opened even if the
  // name has since been given to something else.
  if (::fstat(f->fd, &st) != 0) {
    setLastErrorFromErrno(errno);
    return FILE_TYPE_UNKNOWN;
  }
  if (S_ISREG(st.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

BOOL FlushFileBuffers(HANDLE h) {
  auto f = fileOf(h);
  if (!f) return FALSE;
  // fsync answers EINVAL for objects that cannot be synchronised, such as pipes; that counts as
  // success.
  if (::fsync(f->fd) != 0 && errno != EINVAL) {
    setLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE h) {
  auto obj = releaseHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // close is virtual, so each kind of object ends in its own way, and a failed close of a file
  // reaches the caller as FALSE with the last error set.
  return obj->close() ? TRUE : FALSE;
}

BOOL DeleteFile(std::string_view path) {
  std::string p = resolveNativePath(path);
  struct stat st;
  // lstat does not follow links, so a link to a folder passes this test and the link itself is
  // removed. A real folder is refused here because unlink's errno for folders differs between
  // systems.
  if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(p.c_str()) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteRegularFile(std::string_view path) {
  std::string p = resolveNativePath(path);
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  if (!S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // unlink removes the entry itself: should a link replace the file after
  // the check, the link goes, never its target.
  if (::unlink(p.c_str()) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(std::string_view path) {
  std::string p = resolveNativePath(path);
  // rmdir removes only an empty folder; a folder with contents makes it fail and stays untouched.
  if (::rmdir(p.c_str()) != 0) {
    int e = errno;
    if (e == ENOTDIR) {
      SetLastError(ERROR_DIRECTORY);
    } else {
      failOnPath(e, p);
    }
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(std::string_view path) {
  std::string p = resolveNativePath(path);
  // Only the last element is created. With a missing parent mkdir gives ENOENT, which failOnPath
  // turns into ERROR_PATH_NOT_FOUND.
  if (::mkdir(p.c_str(), 0777) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributes(std::string_view path) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string p = resolveNativePath(path);
  struct stat st;
  DWORD attrs = 0;
  if (::stat(p.c_str(), &st) != 0) {
    int e = errno;
    // stat follows links, so its failure may mean a missing name or a link without a target; lstat
    // tells them apart. The saved e reports stat's error, which lstat may have overwritten.
    if (::lstat(p.c_str(), &st) != 0) {
      failOnPath(e, p);
      return INVALID_FILE_ATTRIBUTES;
    }
    return FILE_ATTRIBUTE_REPARSE_POINT;  // a link whose target is missing
  }
  if (S_ISDIR(st.st_mode)) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only: no one may write it (what SetFileAttributes makes, and what
  // even the superuser sees), or this process may not.
  if ((st.st_mode & 0222) == 0 || (::access(p.c_str(), W_OK) != 0 && errno == EACCES))
    attrs |= FILE_ATTRIBUTE_READONLY;
  // NORMAL is given only when no other bit is set: a writable file yields 0x80, a write-protected
  // folder 0x10 | 0x1 = 0x11.
  return attrs == 0 ? FILE_ATTRIBUTE_NORMAL : attrs;
}

HANDLE FindFirstFile(std::string_view pattern, WIN32_FIND_DATA* found) {
  const std::string text(pattern);
  const size_t cut = text.find_last_of("/\\");
  const std::string element = cut == std::string::npos ? text : text.substr(cut + 1);
  std::string folder = cut == std::string::npos ? std::string(".") : text.substr(0, cut);
  if (folder.empty()) folder = "/";
  if (element.empty() || found == nullptr) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  auto object = std::make_shared<FindObject>();
  if (!listFolder(resolveNativePath(folder), element, object->entries)) return INVALID_HANDLE_VALUE;
  if (object->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *found = object->entries[0];
  // Entry 0 has just been handed out, so FindNextFile continues with entry 1.
  object->next = 1;
  return registerHandle(std::move(object));
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* found) {
  auto object = lookupHandleAs<FindObject>(find);
  if (!object || found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // next does not move past the end, so further calls keep giving the same answer.
  if (object->next >= object->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *found = object->entries[object->next++];
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // The type is checked before CloseHandle, which by itself would close other kinds of handle as
  // well.
  if (!lookupHandleAs<FindObject>(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(find);
}

BOOL GetFileStatus(std::string_view path, FileStatus& status) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string p = resolveNativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  status.directory = S_ISDIR(st.st_mode);
  // access tests the real user and group of the process and follows links, as the stat above does.
  // On the failure returns above, status keeps what the caller had in it.
  status.readable = ::access(p.c_str(), R_OK) == 0;
  status.writable = ::access(p.c_str(), W_OK) == 0;
  status.size = st.st_size;
  status.modified = st.st_mtime;
  status.accessed = st.st_atime;
  status.changed = st.st_ctime;
  return TRUE;
}

BOOL MoveFile(std::string_view from, std::string_view to) {
  std::string a = resolveNativePath(from), b = resolveNativePath(to);
  struct stat st;
  // rename would replace an existing file without a word, so the target is looked for first; lstat
  // also finds a link whose target is missing. Equal paths are let through, since renaming a file
  // to itself changes nothing.
  if (::lstat(b.c_str(), &st) == 0 && a != b) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(a.c_str(), b.c_str()) != 0) {
    setLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileEx(std::string_view from, std::string_view to, DWORD flags) {
  if ((flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string a = resolveNativePath(from), b = resolveNativePath(to);
  struct stat st;
  if (::lstat(b.c_str(), &st) == 0 && a != b) {
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (::rename(a.c_str(), b.c_str()) == 0) return TRUE;
  const int e = errno;
  // EXDEV is rename's answer when the target is on another file system. The copy refuses an
  // existing target unless replacing was asked for, and the source is deleted only after the copy
  // has succeeded.
  if (e == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0) {
    if (!CopyFile(a, b, (flags & MOVEFILE_REPLACE_EXISTING) == 0 ? TRUE : FALSE)) return FALSE;
    return DeleteFile(a);
  }
  failOnPath(e, a);
  return FALSE;
}

BOOL SetFileAttributes(std::string_view path, DWORD attributes) {
  std::string p = resolveNativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) {
    failOnPath(errno, p);
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  // 0222 covers the write bits of owner, group and others. Setting read-only turns 0666 into 0444;
  // clearing it then gives 0644, because only the owner's bit comes back.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  // chmod is skipped when the bits already fit, so a caller who does not own the file still
  // succeeds when there is nothing to change.
  if (mode != (st.st_mode & 07777) && ::chmod(p.c_str(), mode) != 0) {
    setLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// Opens both files, makes sure they are different, empties the target and then copies in blocks of
// 64 KiB. Each early return closes the descriptors opened so far.
BOOL CopyFile(std::string_view from, std::string_view to, BOOL failIfExists) {
  std::string a = resolveNativePath(from), b = resolveNativePath(to);
  int in = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    failOnPath(errno, a);
    return FALSE;
  }
  struct stat st;
  if (::fstat(in, &st) != 0) {
    int e = errno;
    ::close(in);
    setLastErrorFromErrno(e);
    return FALSE;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(in);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The target is opened without truncating it: only once it is known not to
  // be the source itself (another spelling of its name, a link to it) may it
  // be emptied.
  int out = ::open(b.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0666);
  if (out < 0) {
    int e = errno;
    ::close(in);
    if (e == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      failOnPath(e, b);
    }
    return FALSE;
  }
  struct stat target;
  // Device and inode number together identify a file whatever name led to it. Without this test
  // the ftruncate below would empty the source before a byte was read.
  if (::fstat(out, &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
    ::close(out);
    ::close(in);
    SetLastError(ERROR_SHARING_VIOLATION);  // what Windows answers: the source is open
    return FALSE;
  }
  if (::ftruncate(out, 0) != 0) {
    int e = errno;
    ::close(out);
    ::close(in);
    setLastErrorFromErrno(e);
    return FALSE;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  int err = 0;
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
    // A short write moves off forward by m, and the inner loop repeats until the whole block of n
    // bytes is out.
    for (ssize_t off = 0; off < n;) {
      ssize_t m = ::write(out, buf.data() + off, static_cast<size_t>(n - off));
      if (m < 0 && errno == EINTR) continue;
      if (m < 0) {
        ok = false;
        err = errno;
        break;
      }
      off += m;
    }
    if (!ok) break;
  }
  ::close(in);
  // close can report a write error that was delayed, as on network file systems, so the copy
  // succeeds only if this does. An error met earlier is kept, being the first cause.
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) setLastErrorFromErrno(err);
  return ok ? TRUE : FALSE;
}

std::string CreatePrivateTempFile(std::string_view prefix, std::string_view extension) {
  const std::string folder = GetTempPath();
  // GetTempPath has already set the last error.
  if (folder.empty()) return {};
  std::string pattern = folder + std::string(prefix) + "XXXXXX" + std::string(extension);
  const mode_t before = ::umask(077);
  // mkstemps replaces the six X in place, so pattern holds the real name afterwards. The length
  // tells it how much text follows them: 4 for the extension ".tmp".
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
  ::umask(before);
  if (fd < 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  ::close(fd);
  return pattern;
}

std::string GetTempPath() {
  std::string dir;
  // An empty TMPDIR is treated like one that is not set.
  if (const char* t = std::getenv("TMPDIR"); t && *t) {
    dir = t;
  } else {
    dir = "/tmp";
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  if (dir.back() != '/') dir += '/';
  return dir;
}

UINT GetTempFileName(std::string_view dir, std::string_view prefix, std::string& out) {
  // Shared by all threads, so that each call draws its own number. Starting from the process id
  // makes different processes tend to begin at different names.
  static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 2654435761u};
  std::string base(dir);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  base += prefix.substr(0, 3);
  for (int tries = 0; tries < 0x10000; ++tries) {
    // Only the low 16 bits are used: 0x1FFFF gives "FFFF", and the following 0x20000 gives 0,
    // which is skipped because a result of 0 means failure.
    UINT unique = (counter++ & 0xFFFFu);
    if (unique == 0) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", unique);
    std::string name = base + hex + ".tmp";
    std::string p = resolveNativePath(name);
    // O_EXCL reserves the name at the moment it is found free. EEXIST just leads to the next
    // number; other errors end the search.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      // The caller gets the name as composed from dir, not the resolved native path.
      out = name;
      return unique;
    }
    if (errno != EEXIST) {
      failOnPath(errno, p);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

std::string GetCurrentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    // ERANGE means the buffer is too small, so it is doubled from 4096 bytes on. The last attempt
    // uses 2 MiB; after that the error is reported.
    if (errno != ERANGE || buf.size() > (1u << 20)) {
      setLastErrorFromErrno(errno);
      return {};
    }
    buf.resize(buf.size() * 2);
  }
}

BOOL SetCurrentDirectory(std::string_view path) {
  std::string p = resolveNativePath(path);
  if (p.empty() || ::chdir(p.c_str()) != 0) {
    // An empty path never reaches chdir, so errno would be stale; ENOENT is supplied instead.
    failOnPath(p.empty() ? ENOENT : errno, p);
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

std::string GetComputerName() {
  char buf[256] = {};
  // One byte less than the zeroed buffer is offered, so a name that is cut off still ends in a
  // null.
  if (::gethostname(buf, sizeof buf - 1) != 0) {
    setLastErrorFromErrno(errno);
    return {};
  }
  return buf;
}

std::FILE* nullOutputStream() {
  // The static is initialised once even when several threads arrive together. The stream is shared
  // by all callers, so none of them may close it.
  static std::FILE* const stream = std::fopen("/dev/null", "w");
  return stream;
}

}  // namespace pal
