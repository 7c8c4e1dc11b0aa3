/*
 * Thin wrappers over POSIX calls on raw file descriptors, which the caller owns and must close.
 * The open, lock, read and write loops start again when a signal interrupts them (EINTR), so the
 * caller sees only real failures. Neither open uses O_APPEND: reads and writes move one shared
 * position, so seekFileDescriptorEnd comes before an append.
 */
#include "pal/file_locks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pal {

int openLockedFileDescriptor(const std::string& path, unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool lockFileDescriptor(int fd, bool exclusive, bool wait) {
  // Without LOCK_NB, flock blocks until the conflicting lock is gone; with it, a conflict returns
  // at once and is reported as false like other failures.
  int op = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc < 0 && errno == EINTR);
  return rc == 0;
}

bool unlockFileDescriptor(int fd) { return ::flock(fd, LOCK_UN) == 0; }

bool appendToFileDescriptor(int fd, const void* data, std::size_t count) {
  const char* at = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = ::write(fd, at, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data, so the pointer and the remaining count move on
    // together until nothing is left.
    at += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

int64_t fileDescriptorSize(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool seekFileDescriptorEnd(int fd) { return ::lseek(fd, 0, SEEK_END) >= 0; }

void flushFileDescriptor(int fd) { (void)::fsync(fd); }

bool closeFileDescriptor(int fd) { return ::close(fd) == 0; }

bool setFileMode(const std::string& path, unsigned mode) {
  return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

unsigned fileMode(const std::string& path) {
  struct stat st;
  // lstat describes a link itself, not its target. 0 stands for a failure as well as for a mode
  // without bits.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_mode & 07777);
}

}  // namespace pal

namespace pal {

long long readFileDescriptor(int fd, void* buffer, std::size_t count) {
  std::size_t got = 0;
  char* at = static_cast<char*>(buffer);
  while (got < count) {
    ssize_t n = ::read(fd, at + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file: the result is then smaller than count, and 0 when nothing was left.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(got);
}

int createNewFileDescriptor(const std::string& path, unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace pal
