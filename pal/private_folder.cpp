/*
 * Makes, inspects and removes a working folder, and checks who owns folders and files that stand
 * among other users' entries. createPrivateFolder records the new folder's device and inode, and
 * the listing and removal calls compare them through openSameFolder before they read any entry.
 * The ownership checks keep no state: they look at the path with lstat, so a symbolic link is
 * judged as a link and refused.
 */
#include "pal/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pal/win_error.h"

namespace pal {

namespace {

// The folder opened without following a link, or -1 when what stands at the
// path now is not the folder that was made.
int openSameFolder(const PrivateFolder& folder) {
  if (folder.path.empty()) return -1;
  const int fd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    setLastErrorFromErrno(errno);
    return -1;
  }
  // Asked of the open descriptor, not the path, so the answer holds for the very folder whose
  // entries are read next.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != folder.device ||
      static_cast<std::uint64_t>(st.st_ino) != folder.inode) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return fd;
}

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

bool createPrivateFolder(const std::string& path, PrivateFolder& out) {
  out = PrivateFolder{};
  if (path.empty() || ::mkdir(path.c_str(), 0700) != 0) {
    // With an empty path mkdir was never called and errno means nothing, so ENOENT is given
    // instead.
    setLastErrorFromErrno(path.empty() ? ENOENT : errno);
    return false;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    setLastErrorFromErrno(errno);
    return false;
  }
  out.path = path;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool privateFolderHasEntries(const PrivateFolder& folder) {
  const int fd = openSameFolder(folder);
  if (fd < 0) return false;
  // On success the stream owns the descriptor and closedir closes it; only a failure leaves it to
  // be closed by hand.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  bool any = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isDotEntry(entry->d_name)) {
      any = true;
      break;
    }
  }
  ::closedir(dir);
  return any;
}

bool removePrivateFolder(const PrivateFolder& folder) {
  const int fd = openSameFolder(folder);
  if (fd < 0) return false;
  // closedir will close the descriptor it was given, so the stream gets a duplicate and fd stays
  // open for fstatat and unlinkat, which work relative to the checked folder.
  const int listFd = ::dup(fd);
  DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(fd);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (isDotEntry(entry->d_name)) continue;
    struct stat st {};
    // Skipped entries stay in place, and rmdir below then fails because the folder is not empty.
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
    ::unlinkat(fd, entry->d_name, 0);
  }
  ::closedir(dir);
  ::close(fd);
  if (::rmdir(folder.path.c_str()) != 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

}  // namespace pal

namespace pal {

namespace {

// "/tmp/a" gives "/tmp", "/a" gives "/", and "a" gives ".".
std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool isCallersOwnFolder(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  // Mode 0755 passes; 0775 does not, because its group write bit is set.
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makeCallersOwnFolder(const std::string& path) {
  if (path.empty()) return false;
  // An existing entry is no failure yet, but it may be a link or another user's folder, so the
  // check below decides.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    setLastErrorFromErrno(errno);
    return false;
  }
  if (!isCallersOwnFolder(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

bool isCallersOwnFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && isCallersOwnFolder(parentOf(path));
}

bool isMissingOrCallersFile(const std::string& path) {
  struct stat st {};
  if (path.empty()) return false;
  // Only ENOENT counts as missing; after any other error, such as a folder that may not be
  // searched, the answer is false.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace pal
